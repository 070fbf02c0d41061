/*
 * Holds one folder's file list for the viewer. fill splits a path into folder and name, lists the
 * matching files, sorts them and selects that name; select, step and removeSelected then move or
 * drop the selection, which stays either -1 or a valid index. The static helpers classify names by
 * extension through upperSuffix and turn sizes and delete checks into display texts.
 */
#include "viewer/ReportFolder.h"

#include <algorithm>
#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace {

QString upperSuffix(const QString &name)
{
    const qsizetype slash = name.lastIndexOf(u'/');
    const qsizetype dot = name.lastIndexOf(u'.');
    // The dot must come after the last slash: "a.b/c" has no suffix, "c.rtf" gives ".RTF" and "c."
    // gives ".".
    return dot > slash ? name.mid(dot).toUpper() : QString();
}

} // namespace

int ReportFolder::typeOf(const QString &path)
{
    const QString ext = upperSuffix(path);
    if (ext == u".RTF")
        return RtfFiles;
    if (ext == u".TXT")
        return TxtFiles;
    if (ext == u".LOG")
        return LogFiles;
    return AnyFiles;
}

QString ReportFolder::maskOf(int type)
{
    switch (type) {
    case RtfFiles: return QStringLiteral("*.RTF");
    case TxtFiles: return QStringLiteral("*.TXT");
    case LogFiles: return QStringLiteral("*.LOG");
    default: return QStringLiteral("*");
    }
}

ReportFolder::Format ReportFolder::formatOf(const QString &name)
{
    const QString ext = upperSuffix(name);
    if (ext.isEmpty())
        return Format::None;
    // Any other suffix, ".LOG" or a lone "." included, counts as plain text.
    return ext == u".RTF" ? Format::Rtf : Format::Txt;
}

QString ReportFolder::formatText(Format f)
{
    switch (f) {
    case Format::Rtf: return QStringLiteral("RTF");
    case Format::Txt: return QStringLiteral("TXT");
    case Format::None: break;
    }
    return QString();
}

QString ReportFolder::sizeText(qint64 bytes)
{
    // Integer division truncates: 2047 bytes show as "1 KB".
    if (bytes >= 1024)
        return QString::number(bytes / 1024) + u" KB"_qs;
    return QString::number(bytes) + u"  B"_qs;
}

ReportFolder::DeleteCheck ReportFolder::deleteCheck(const QString &name, Format shown)
{
    // The file's own suffix is checked first, so a non-RTF file is refused as NotRtfFile whatever
    // mode is shown.
    if (upperSuffix(name) != u".RTF")
        return DeleteCheck::NotRtfFile;
    return shown == Format::Rtf ? DeleteCheck::Allowed : DeleteCheck::NotRtfMode;
}

QString ReportFolder::deleteRefusal(DeleteCheck check)
{
    if (check == DeleteCheck::Allowed)
        return QString();
    QString text = u"Разрешено удаление только файлов формата RTF\r\n(см. расширение в списке \"файлы в папке\"),"
                   u"\r\nи только при формате текста RTF (см. строку состояния слева)"_qs;
    // Only the mode refusal adds the hint, since switching the format cannot help a non-RTF file.
    if (check == DeleteCheck::NotRtfMode)
        text += u"\r\rСмените в контекстном меню формат текста с TXT на RTF"_qs;
    return text;
}

QString ReportFolder::deleteFromDiskQuestion(const QString &path)
{
    return u"Файл:\r"_qs + path + u"\rбудет удален. Продолжить?"_qs;
}

bool ReportFolder::fill(const QString &path, int type, QString *error)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    // Only '/' separates the folder; without it the list is cleared so no earlier folder's names
    // remain.
    if (slash < 0) {
        clear();
        if (error)
            *error = u"Ошибка определения папки"_qs;
        return false;
    }
    // The folder keeps its trailing slash so that currentPath can append a name directly.
    m_folder = path.left(slash + 1);
    const QString ownName = path.mid(slash + 1);

    QDir dir(m_folder);
    dir.setNameFilters({maskOf(type)}); // matched without regard to case
    // Hidden and system files are listed; folders are not, as QDir::Dirs is left out.
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    dir.setSorting(QDir::Unsorted);
    m_names = dir.entryList();

    // Case-insensitive, locale-aware order of the names; names that differ only in case
    // (possible on this platform) keep a fixed order among themselves.
    QCollator collator{QLocale(QLocale::Russian, QLocale::Russia)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Each name's sort key is computed once and paired with its index, so the tie-break and the
    // final reorder can reach the original name.
    std::vector<std::pair<QCollatorSortKey, qsizetype>> keys;
    keys.reserve(m_names.size());
    for (qsizetype i = 0; i < m_names.size(); ++i)
        keys.emplace_back(collator.sortKey(m_names.at(i)), i);
    std::sort(keys.begin(), keys.end(), [this](const auto &a, const auto &b) {
        const int c = a.first.compare(b.first);
        // Equal keys fall back to QString's code-unit order, which puts "Abc" before "abc".
        return c != 0 ? c < 0 : m_names.at(a.second) < m_names.at(b.second);
    });
    QStringList sorted;
    sorted.reserve(m_names.size());
    for (const auto &k : keys)
        sorted << m_names.at(k.second);
    m_names = std::move(sorted);

    // indexOf is exact, so a name that differs in case from the listed one leaves the selection at
    // -1.
    m_selected = int(m_names.indexOf(ownName));
    return true;
}

void ReportFolder::clear()
{
    m_folder.clear();
    m_names.clear();
    m_selected = -1;
}

QString ReportFolder::selectedName() const
{
    return m_selected >= 0 && m_selected < m_names.size() ? m_names.at(m_selected) : QString();
}

bool ReportFolder::currentExists() const
{
    // Without a selection currentPath is the folder itself, which exists but must not count as a
    // file.
    if (m_selected < 0)
        return false;
    const QFileInfo fi(currentPath());
    return fi.exists() && !fi.isDir();
}

void ReportFolder::select(int index) { m_selected = index >= 0 && index < m_names.size() ? index : -1; }

ReportFolder::StepResult ReportFolder::step(Step s)
{
    const int n = count();
    const int i = m_selected;
    // From no selection (-1), First, Next and Last select the first, first and last name, while
    // Previous beeps.
    if (n == 0)
        return StepResult::Nothing;
    int target = i;
    switch (s) {
    case Step::First:
        if (i == 0)
            return StepResult::Beep;
        target = 0;
        break;
    case Step::Previous:
        if (i < 1)
            return StepResult::Beep;
        target = i - 1;
        break;
    case Step::Next:
        if (i >= n - 1)
            return StepResult::Beep;
        target = i + 1;
        break;
    case Step::Last:
        if (i == n - 1)
            return StepResult::Beep;
        target = n - 1;
        break;
    }
    m_selected = target;
    return StepResult::Selected;
}

void ReportFolder::removeSelected()
{
    if (m_selected >= 0 && m_selected < m_names.size())
        m_names.removeAt(m_selected);
    m_selected = -1;
}
