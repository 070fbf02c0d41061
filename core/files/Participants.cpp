/*
 * Lists the groups of a groups folder as the names of its .txt files, reads the names in a group's
 * file, and checks names typed in. groups() and names() find files whatever the case of their
 * names through CaselessPath, and both end in sortCaseless, so the two lists share one order. A
 * name typed by hand carries handGroup(), which display() leaves out.
 */
#include "files/Participants.h"

#include "files/CaselessPath.h"
#include "files/Cp1251.h"

#include <QCollator>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace Participants {

QString handGroup() { return QStringLiteral("<ручн>"); }

static void sortCaseless(QStringList &list)
{
    // Russian collation, so Cyrillic names sort alphabetically rather than by code point.
    QCollator collator{QLocale(QLocale::Russian, QLocale::Russia)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(list.begin(), list.end(), [&](const QString &a, const QString &b) {
        const int c = collator.compare(a, b);
        // Names the collator finds equal, such as "Иван" and "иван", fall back to a plain
        // comparison, so the order is the same on every run.
        return c != 0 ? c < 0 : a < b;
    });
}

QStringList groups(const QString &groupsFolder)
{
    QStringList out;
    QDirIterator it(CaselessPath::resolve(groupsFolder), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QString file = it.fileName();
        // The size check skips a file named just ".txt", which would give an empty group name.
        if (file.size() > 4 && file.endsWith(u".txt", Qt::CaseInsensitive))
            out.append(file.left(file.size() - 4));
    }
    sortCaseless(out);
    return out;
}

QString groupFile(const QString &groupsFolder, const QString &group)
{
    return CaselessPath::find(groupsFolder, group + u".txt"_qs);
}

QStringList names(const QString &groupsFolder, const QString &group, bool *ok)
{
    QStringList out;
    // The group was listed from a file named "*.txt" in any case ("9а.TXT" as Windows saves it).
    QFile f(groupFile(groupsFolder, group));
    const bool opened = f.open(QIODevice::ReadOnly);
    if (ok)
        *ok = opened;
    if (!opened)
        return out;
    // At most 4 MiB is read, so a longer file is cut there, possibly in the middle of a line.
    const QString text = cp1251::decode(f.read(4 * 1024 * 1024));
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (!line.isEmpty())
            out.append(line.toString());
    }
    sortCaseless(out);
    return out;
}

QString Participant::display() const { return group == handGroup() ? name : name + u", "_qs + group; }

Check check(const QString &candidate)
{
    if (candidate.contains(QChar(0x2022)))
        return Check::ForbiddenCharacter;
    return candidate.trimmed().isEmpty() ? Check::Empty : Check::Ok;
}

QString forbiddenMessage() { return QStringLiteral("Запрещенный символ в имени!"); }

} // namespace Participants
