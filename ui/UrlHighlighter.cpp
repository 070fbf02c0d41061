/*
 * Finds addresses with one shared, case-insensitive pattern and cuts trailing punctuation off each
 * match. highlightBlock colours those spans, and urlAt uses the same matching to find the address
 * at a position, so what is drawn and what is clicked agree.
 */
#include "UrlHighlighter.h"

#include <QTextCharFormat>

namespace {

// Punctuation that ends a sentence rather than an address.
qsizetype trimmedLength(const QString &text, qsizetype start, qsizetype length)
{
    while (length > 0 && QStringLiteral(".,;:!?)]}'\"»").contains(text.at(start + length - 1)))
        --length;
    return length;
}

} // namespace

UrlHighlighter::UrlHighlighter(QObject *parent)
    : QSyntaxHighlighter(parent)
{ }

const QRegularExpression &UrlHighlighter::pattern()
{
    static const QRegularExpression re(QStringLiteral(R"((?:(?:https?|ftp|file)://|www\.|mailto:)[^\s<>"]+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

QRegularExpressionMatchIterator UrlHighlighter::matches(const QString &text) { return pattern().globalMatch(text); }

QString UrlHighlighter::urlAt(const QString &blockText, int at)
{
    auto it = matches(blockText);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const qsizetype length = trimmedLength(blockText, match.capturedStart(), match.capturedLength());
        // A position inside the cut-off punctuation belongs to no address.
        if (at >= match.capturedStart() && at < match.capturedStart() + length) {
            QString url = blockText.mid(match.capturedStart(), length);
            if (url.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
                url.prepend(QLatin1String("http://"));
            return url;
        }
    }
    return QString();
}

void UrlHighlighter::highlightBlock(const QString &text)
{
    QTextCharFormat link;
    link.setForeground(QColor(0, 0, 255));
    link.setFontUnderline(true);
    auto it = matches(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        setFormat(int(match.capturedStart()), int(trimmedLength(text, match.capturedStart(), match.capturedLength())),
                  link);
    }
}
