/*
 * Builds the Russian plural endings and the hour, minute and second duration texts that run
 * messages use.
 */
#include "run/RunTexts.h"

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace RunTexts {

QString pluralEnding(int n)
{
    const bool teen = n >= 5 && n <= 20;
    const int last = std::abs(n % 10);
    if (!teen && last == 1)
        return QString();
    if (!teen && last >= 2 && last <= 4)
        return QStringLiteral("а");
    return QStringLiteral("ов");
}

QString durationText(int s)
{
    int m = s / 60;
    int h = 0;
    // Hours are split off only from 3600 s up: 3725 s gives m 62, then m 2 and h 1.
    if (m >= 60) {
        m %= 60;
        h = s / 3600;
    }
    QString text = QString::number(s % 60) + u" сек "_qs;
    if (h != 0 || m != 0) {
        text.prepend(QString::number(m) + u" мин  "_qs);
        if (h > 0)
            text.prepend(QString::number(h) + u" час  "_qs);
    }
    return text;
}

} // namespace RunTexts
