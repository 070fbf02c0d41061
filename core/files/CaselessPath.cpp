/*
 * Resolves paths as Windows would, whatever the case of their letters, by walking the path one
 * part at a time. Each part that exists as written is kept; otherwise its folder is listed for an
 * entry that matches without regard to case. resolve does the walk, find joins a folder and a name
 * before resolving, and exists checks the resolved path.
 */
#include "files/CaselessPath.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace CaselessPath {

// The entry of `folder` whose name equals `name` without regard to case; empty when none.
static QString caselessEntry(const QString &folder, const QString &name)
{
    // An empty folder means a relative path with no part done yet, so the current folder is
    // listed.
    QDirIterator it(folder.isEmpty() ? QStringLiteral(".") : folder,
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QString entry = it.fileName();
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return QString();
}

QString resolve(const QString &path)
{
    // A path that exists as written is returned untouched; an empty path stays empty.
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const QString clean = QDir::fromNativeSeparators(path);
    // A lone "/" is the root, not a trailing separator.
    const bool trailing = clean.endsWith(u'/') && clean.size() > 1;
    const QStringList parts = clean.split(u'/');
    // Walk from the root (or the current folder) while every part is found.
    QString done = clean.startsWith(u'/') ? QStringLiteral("/") : QString();
    int i = 0;
    for (; i < parts.size(); ++i) {
        const QString &part = parts[i];
        // Empty parts from doubled, leading or trailing separators are skipped; a trailing
        // separator is restored after the walk.
        if (part.isEmpty())
            continue;
        const QString next = done.isEmpty() || done.endsWith(u'/') ? done + part : done + u'/' + part;
        // "." and ".." are kept as written and never looked up.
        if (part == u"." || part == u".." || QFileInfo::exists(next)) {
            done = next;
            continue;
        }
        const QString entry = caselessEntry(done, part);
        // The walk stops at the first part that matches nothing: "/data/Tests/x/Test.ini" with
        // only "tests" on disk gives "/data/tests/x/Test.ini".
        if (entry.isEmpty())
            break;
        done = done.isEmpty() || done.endsWith(u'/') ? done + entry : done + u'/' + entry;
    }
    if (i == parts.size())
        return trailing && !done.endsWith(u'/') ? done + u'/' : done;
    // Not found: the rest as written.
    QStringList rest = parts.mid(i);
    QString out = done.isEmpty() || done.endsWith(u'/') ? done + rest.join(u'/') : done + u'/' + rest.join(u'/');
    return out;
}

QString find(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return resolve(name);
    const bool sep = folder.endsWith(u'/') || folder.endsWith(QDir::separator());
    return resolve(sep ? folder + name : folder + u'/' + name);
}

bool exists(const QString &path) { return QFileInfo::exists(resolve(path)); }

} // namespace CaselessPath
