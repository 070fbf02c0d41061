/*
 * Converts between Moodle category paths and plain names, reading doubled slashes as a slash
 * inside a name and mapping Moodle's root categories to an empty name.
 */
#include "banks/Bank.h"

namespace bank {

QString categoryName(const QString &path)
{
    // Split on single slashes; "//" stands for a slash inside a name.
    QStringList parts;
    QString part;
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (path[i] == u'/') {
            // A doubled slash adds one literal slash and skips the second character, so "A//B"
            // stays one part, "A/B".
            if (i + 1 < path.size() && path[i + 1] == u'/') {
                part += u'/';
                ++i;
                continue;
            }
            parts << part.trimmed();
            part.clear();
        } else {
            part += path[i];
        }
    }
    parts << part.trimmed();
    // Trailing empty parts are skipped, so "$course$/Оптика/" gives "Оптика".
    while (!parts.isEmpty()) {
        const QString last = parts.takeLast();
        if (last.isEmpty())
            continue;
        // A root as the last real part means the question has no category of its own, so the
        // result is empty.
        if (last == u"$course$" || last == u"$system$" || last == u"$module$" || last == u"$cat1$" || last == u"top"
            || last.startsWith(u"Default for "))
            return QString();
        return last;
    }
    return QString();
}

QString categoryPart(const QString &name)
{
    // Doubles each slash, so categoryName reads "A/B" back as a single part.
    QString part = name;
    return part.replace(u'/', QStringLiteral("//"));
}

} // namespace bank
