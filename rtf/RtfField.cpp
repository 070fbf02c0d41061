/*
 * Extracts a link target from a field instruction by splitting it into arguments and skipping
 * switches.
 */
#include "RtfField.h"

#include <QStringList>

QString rtfHyperlinkTarget(const QString &instruction)
{
    const QString text = instruction.trimmed();
    if (!text.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive))
        return QString();
    QStringList args;
    // Scanning starts after the 9 letters of "HYPERLINK"; a quote that never closes takes the rest
    // of the text.
    qsizetype i = 9;
    while (i < text.size()) {
        while (i < text.size() && text.at(i).isSpace())
            ++i;
        if (i >= text.size())
            break;
        QString arg;
        if (text.at(i) == u'"') {
            ++i;
            while (i < text.size() && text.at(i) != u'"')
                arg += text.at(i++);
            ++i;
        } else {
            while (i < text.size() && !text.at(i).isSpace())
                arg += text.at(i++);
        }
        args.append(arg);
    }
    QString target;
    // Only the first plain argument becomes the address, placed before any fragment already built:
    // HYPERLINK \l "top" "a.htm" gives "#top", then "a.htm#top".
    for (qsizetype a = 0; a < args.size(); ++a) {
        if (args.at(a) == QLatin1String("\\l") && a + 1 < args.size()) {
            target += u'#' + args.at(++a);
        } else if (args.at(a).startsWith(u'\\')) {
            if (args.at(a).size() == 2 && a + 1 < args.size() && args.at(a) != QLatin1String("\\h")
                && args.at(a) != QLatin1String("\\n"))
                ++a; // a switch with an argument (\o "tip", \t "frame")
        } else if (target.isEmpty() || target.startsWith(u'#')) {
            target.prepend(args.at(a));
        }
    }
    return target;
}
