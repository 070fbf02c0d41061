/*
 * Holds the settings window's checks and texts, with no window involved. Chosen folders are
 * normalised with SettingsPaths::dirPath and accepted only when their last path part has the
 * expected name. Grade percentages and spin values are kept in range, and the layout and export
 * codes are parsed and captioned. Only selectedFolderValid looks at the disk.
 */
#include "settings/SettingsRules.h"

#include "settings/TesterSettings.h"

#include <algorithm>
#include <QFileInfo>

namespace SettingsRules {

QString folderName(Folder f)
{
    switch (f) {
    case Folder::Tests: return QStringLiteral("Testes");
    case Folder::Results: return QStringLiteral("Results");
    case Folder::Groups: return QStringLiteral("Groups");
    }
    return {};
}

QString folderWhat(Folder f)
{
    switch (f) {
    case Folder::Tests: return QStringLiteral("тестов (Testes)");
    case Folder::Results: return QStringLiteral("результатов (Results)");
    case Folder::Groups: return QStringLiteral("списков имен (Groups)");
    }
    return {};
}

QString normalisedDir(const QString &chosen) { return SettingsPaths::dirPath(chosen); }

QString ownName(const QString &path)
{
    // Example: "C:\Tests\Testes\" becomes "C:/Tests/Testes", and the part after the last slash,
    // "Testes", is returned. With no slash, lastIndexOf gives -1 and the whole string comes back.
    QString p = QString(path).replace(u'\\', u'/');
    while (p.endsWith(u'/'))
        p.chop(1);
    return p.mid(p.lastIndexOf(u'/') + 1);
}

std::optional<QString> acceptChoice(Folder f, const QString &chosen)
{
    const QString p = normalisedDir(chosen);
    // The size counts the trailing slash that dirPath adds. "C:/Testes/" has 10 characters and
    // passes, while a bare "Testes/" has 7 and is refused.
    if (p.size() <= 8 || ownName(p).compare(folderName(f), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return p;
}

bool selectedFolderValid(Folder f, const QString &path)
{
    const QString p = normalisedDir(path);
    return p.size() >= 9 && QFileInfo(p).isDir() && ownName(p).compare(folderName(f), Qt::CaseInsensitive) == 0;
}

bool percentsRise(int ots1, int ots2, int ots3, int ots4)
{
    for (int v : {ots1, ots2, ots3, ots4})
        if (v < 1 || v > 99)
            return false;
    return ots1 < ots2 && ots2 < ots3 && ots3 < ots4;
}

void clampMain(TesterSettings &s)
{
    s.capt = s.capt.trimmed();
    s.cntTime = std::clamp(s.cntTime, 1, 99);
    s.limVpr = std::clamp(s.limVpr, 1, 99);
    s.bgTime = std::clamp(s.bgTime, 3, 1800);
    // The bounds 1..96 up to 4..99 leave room for four strictly rising values, but clamping alone
    // does not order them; percentsRise checks the order.
    s.ots1 = std::clamp(s.ots1, 1, 96);
    s.ots2 = std::clamp(s.ots2, 2, 97);
    s.ots3 = std::clamp(s.ots3, 3, 98);
    s.ots4 = std::clamp(s.ots4, 4, 99);
}

QString exportWarning(bool exportMode)
{
    return exportMode ? QStringLiteral("\rВнимание! Включен режим экспорта в ОБЩИЕ настройки") : QString();
}

bool exportWish(int ownExp, bool shiftAtStart) { return ownExp == 2 || (ownExp == 1 && shiftAtStart); }

std::optional<int> parseCode(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v < 0 || v > 2)
        return std::nullopt;
    return v;
}

QString layCaption(int lay)
{
    static const char *const names[] = {"Default", "English", "Русская"};
    // The code is clamped before indexing, so 5 shows "Русская" instead of reading past the table.
    return QStringLiteral(" Раскладка при старте - <") + QString::fromUtf8(names[std::clamp(lay, 0, 2)]) + u'>';
}

QString expCaption(int ownExp)
{
    static const char *const names[] = {"Никогда", "Shift", "Всегда"};
    return QStringLiteral(" Вход в режим экспорта - <") + QString::fromUtf8(names[std::clamp(ownExp, 0, 2)]) + u'>';
}

ShareResult chooseShareOpt(const QString &chosen, bool importMode, const QString &known)
{
    const QString p = normalisedDir(chosen);
    // "/ShareOpt/" alone has 10 characters, so anything shorter cannot name that folder.
    if (p.size() < 10)
        return {ShareChoice::TooShort, p};
    if (ownName(p).compare(QStringLiteral("ShareOpt"), Qt::CaseInsensitive) != 0)
        return {ShareChoice::NotShareOpt, p};
    if (importMode && p.compare(normalisedDir(known), Qt::CaseInsensitive) == 0)
        return {ShareChoice::Unchanged, p};
    return {ShareChoice::Ok, p};
}

} // namespace SettingsRules
