/*
 * Creates a category folder under the tests folder, or a test folder with its starting test.ini,
 * from the user's cleaned entry. Both refuse a name already present in any letter case and make
 * the folder with a single mkdir. An empty cleaned name returns the default Result: ok false and
 * no message.
 */
#include "editing/TestCreation.h"

#include "files/IniFile.h"
#include "files/TestFolder.h"
#include "files/Translit.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace TestCreation {

static QString withSeparator(QString folder)
{
    // The trailing separator marks the path as a folder in the stored path and the messages.
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

// A name that differs only in letter case names the same folder for a teacher used to Windows:
// "Физика" exists when "физика" does.
static bool existsIgnoringCase(const QString &parent, const QString &name)
{
    // Files as well as folders are listed, hidden and system entries too, so a file of the same
    // name also blocks the name.
    const QStringList entries =
        QDir(parent).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString &entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString cleanDescription(const QString &entry)
{
    QString text = entry.trimmed();
    // Trimming again after the cut removes blanks the cut left at the end, e.g. when the 80th
    // character is a space.
    if (text.size() > 80)
        text = text.left(80).trimmed();
    return text;
}

QString proposedFolderName(const QString &description) { return Translit::transliterate(description); }

QString cleanFolderName(const QString &entry)
{
    QString text = entry;
    // Control characters (below 0x20, and DEL) are removed before the Translit cleaning.
    text.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    QString name = Translit::cleanFolderName(text);
    // A whole name equal to a Windows device name in any case gets "_": "com1" becomes "com1_",
    // while "com10" and "console" stay as they are.
    static const QRegularExpression reserved(QStringLiteral("^(con|prn|aux|nul|com[1-9]|lpt[1-9])$"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (reserved.match(name).hasMatch())
        name += u'_';
    return name;
}

Result createCategory(const QString &testsDir, const QString &entry)
{
    Result r;
    const QString name = cleanFolderName(entry);
    if (name.isEmpty())
        return r;
    const QString folder = withSeparator(QDir(testsDir).filePath(name));
    // Here the path is set before the checks and is the folder. createTest sets it only on
    // success, and then it is the test.ini file.
    r.path = folder;
    if (existsIgnoringCase(testsDir, name)) {
        r.message = u"Ошибка! Такая папка существует: \r\n"_qs + folder;
        return r;
    }
    // QDir::mkdir makes one level only, so it fails when the parent folder is missing.
    if (!QDir().mkdir(folder)) {
        r.message = u"Ошибка создания папки: \r\n"_qs + folder;
        return r;
    }
    r.ok = true;
    r.message = u"Категория создана. Имя папки:\r\n"_qs + folder + u"\r\n\r\nТаблица будет обновлена!"_qs;
    return r;
}

Result createTest(const QString &categoryFolder, const QString &description, const QString &entry)
{
    Result r;
    const QString name = cleanFolderName(entry);
    if (name.isEmpty())
        return r;
    const QString folder = withSeparator(QDir(categoryFolder).filePath(name));
    if (existsIgnoringCase(categoryFolder, name)) {
        r.message = u"Ошибка! Такая папка существует: \r\n"_qs + folder;
        return r;
    }
    if (!QDir().mkdir(folder)) {
        r.message = u"Ошибка создания папки: \r\n"_qs + folder;
        return r;
    }
    const QString file = TestFolder::filePath(folder, TestFolder::kTestIni);
    if (QFileInfo::exists(file)) {
        r.message = u"Ошибка! Такой файл существует: \r\n"_qs + file;
        return r;
    }
    // The AAA section gets the description, an empty comment, IMG and RAZB 0, and DOPINF false. A
    // failed save returns ok false without a message.
    IniFile ini(file);
    ini.writeString(u"AAA", u"DESC", description);
    ini.writeString(u"AAA", u"COMM", QString());
    ini.writeInt(u"AAA", u"IMG", 0);
    ini.writeInt(u"AAA", u"RAZB", 0);
    ini.writeBool(u"AAA", u"DOPINF", false);
    if (!ini.save())
        return r;
    r.ok = true;
    r.path = file;
    return r;
}

} // namespace TestCreation
