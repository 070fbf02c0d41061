/*
 * Keeps the numbered bookmark sections of book.ini in the settings folder and builds the texts the
 * viewer asks and shows around them. Each read, write or erase opens its own IniFile on m_path, so
 * nothing is cached between calls; write and erase change that copy and return the result of its
 * save, with the message in error. A section is named by the bookmark number alone, 1 to 9 for
 * favourites and 10 for the auto-bookmark.
 */
#include "viewer/Bookmarks.h"

#include "files/DateText.h"
#include "files/IniFile.h"
#include "settings/TesterSettings.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kPath = QStringLiteral("PATH");
const QString kPos = QStringLiteral("POS");
const QString kDate = QStringLiteral("DATE");

bool fileExists(const QString &path)
{
    const QFileInfo fi(path);
    // A folder at the stored path does not count as an existing file.
    return fi.exists() && !fi.isDir();
}

} // namespace

Bookmarks::Bookmarks(const QString &programDir)
    : m_path(SettingsPaths::dirPath(programDir) + QLatin1StringView(kFileName))
{ }

BookmarkEntry Bookmarks::read(int n) const
{
    const IniFile ini(m_path);
    const QString section = QString::number(n);
    BookmarkEntry e;
    e.path = ini.readString(section, kPath);
    // A missing key gives 0, and a negative stored value is raised to 0.
    e.pos = qMax(0, ini.readInt(section, kPos, 0));
    e.date = ini.readString(section, kDate, QStringLiteral("No Date"));
    return e;
}

bool Bookmarks::write(int n, const QString &path, int pos, const QDateTime &when, QString *error) const
{
    IniFile ini(m_path);
    const QString section = QString::number(n);
    ini.writeString(section, kPath, path);
    ini.writeInt(section, kPos, pos);
    ini.writeString(section, kDate, DateText::dateTime(when));
    return ini.save(error);
}

bool Bookmarks::erase(int n, QString *error) const
{
    IniFile ini(m_path);
    ini.eraseSection(QString::number(n));
    return ini.save(error);
}

QString Bookmarks::saveQuestion(int n, const QString &currentPath) const
{
    QString warning;
    const QString stored = read(n).path;
    // No warning when the section is empty or names a file that no longer exists, so a stale
    // bookmark is overwritten without comment.
    if (!stored.isEmpty() && fileExists(stored)) {
        warning = u"\r\rВнимание! На этой закладке уже сохранен путь к файлу:\r"_qs + stored;
        // The paths are compared without regard to case, as names are on Windows; a path
        // through a symbolic link to the same file counts as the same too.
        if (QDir::cleanPath(stored).compare(QDir::cleanPath(currentPath), Qt::CaseInsensitive) == 0
            || QFileInfo(stored).canonicalFilePath() == QFileInfo(currentPath).canonicalFilePath())
            warning += u"\r<путь к файлу старой закладки и путь текущего файла - совпадают>"_qs;
    }
    return u"Сохранить данный файл/позицию курсора как закладку номер "_qs + QString::number(n) + u'?' + warning;
}

QString Bookmarks::restoreQuestion(int n, const BookmarkEntry &e, bool erase, bool fileMissing)
{
    QString head;
    // The auto-bookmark's question ignores erase and fileMissing.
    if (n == kAuto) {
        head = u"Восстановить авто-закладку"_qs;
    } else {
        if (fileMissing)
            head = u"<Файл не найден> "_qs;
        head += (erase ? u"УДАЛИТЬ"_qs : u"Восстановить"_qs) + u" закладку номер "_qs + QString::number(n);
    }
    return head + u"?\rФайл: "_qs + e.path + u"\rПозиция: "_qs + QString::number(e.pos) + u"\rДата сохранения: "_qs
           + e.date;
}

QString Bookmarks::infoText() const
{
    const IniFile ini(m_path);
    QStringList blocks;
    // Ten blocks: 1 to 9 headed by their number, 10 as the auto-bookmark.
    for (int n = 1; n <= kAuto; ++n) {
        const QString section = QString::number(n);
        QString b = n < kAuto ? u"Закладка: "_qs + section + u"\r\n"_qs : u"Авто-закладка:\r\n"_qs;
        const QString path = ini.readString(section, kPath);
        if (path.isEmpty()) {
            b += u"Нет закладки"_qs;
        } else {
            if (!fileExists(path))
                b += u"<файл не найден> "_qs;
            // Same defaults as read, but all ten come from the one IniFile loaded above rather
            // than one load per bookmark through read.
            b += path + u"\r\nПозиция: "_qs + QString::number(qMax(0, ini.readInt(section, kPos, 0)))
                 + u"; Дата сохранения: "_qs + ini.readString(section, kDate, QStringLiteral("No Date"));
        }
        blocks << b;
    }
    // A blank line separates the blocks.
    return blocks.join(u"\r\n\r\n"_qs);
}

QString Bookmarks::quoteData(const QString &path, int pos, const QDateTime &when)
{
    return path + u"\r\nPos: "_qs + QString::number(pos) + u"; Date: "_qs + DateText::dateTime(when);
}

QString Bookmarks::quoteQuestion(int selectionLength, const QString &data)
{
    return u"Копировать выделенный текст (длина = "_qs + QString::number(selectionLength)
           + u") в буфер обмена с добавлением информации для закладки?\r\n\r\n"_qs + data;
}
