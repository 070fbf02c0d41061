/*
 * Builds folder names. transliterate() maps a test description letter by letter to Latin text, and
 * cleanFolderName() removes the characters that cannot stand in a folder name, trims the result
 * and caps its length.
 */
#include "files/Translit.h"

#include <QRegularExpression>

namespace Translit {

static const char *const kCyrillic[32] = {
    "a", "b", "v", "g", "d", "e",  "zh", "z",  "i",  "j",    "k", "l", "m", "n", "o",  "p",
    "r", "s", "t", "u", "f", "kh", "c",  "ch", "sh", "shch", "",  "y", "",  "e", "ju", "ja",
};

QString transliterate(const QString &description)
{
    QString out;
    out.reserve(description.size() * 2);
    for (QChar c : description) {
        c = c.toLower();
        const char16_t u = c.unicode();
        if (u == u' ') {
            out += u'_';
        } else if (QStringView(u"\"*/:<>?\\|").contains(c)) {
            // dropped
        } else if (u >= u'а' && u <= u'я') {
            // The index is the offset from 'а', so 'ж' (offset 6) gives "zh"; ъ and ь map to empty
            // strings and vanish.
            out += QLatin1String(kCyrillic[u - u'а']);
        } else if (u == u'ё') {
            out += QLatin1String("jo");
        } else if (u == u'№') {
            out += u'-';
        } else {
            // Anything else outside printable ASCII would make an awkward folder name.
            out += u > 126 ? QChar(u'_') : c;
        }
    }
    return out;
}

QString cleanFolderName(const QString &text)
{
    QString name = text.trimmed();
    // Also removes the dot, which transliterate() keeps.
    name.remove(QRegularExpression(QStringLiteral("[\"*./:<>?\\\\|]")));
    name = name.trimmed();
    if (name.size() > 40)
        name = name.left(40).trimmed();
    return name;
}

} // namespace Translit
