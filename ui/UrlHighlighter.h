#pragma once
// @short Shows web and mail addresses in a text as links, without changing the document.

#include <QRegularExpression>
#include <QSyntaxHighlighter>

// Automatic hyperlink detection of the rich-text box: addresses are drawn blue and
// underlined by the highlighter, so detection never enters the undo history, the modified
// flag or a saved file.
class UrlHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit UrlHighlighter(QObject *parent = nullptr);

    // The address that covers position `at` of a block's text, or an empty string.
    static QString urlAt(const QString &blockText, int at);

protected:
    void highlightBlock(const QString &text) override;

private:
    static const QRegularExpression &pattern();
    static QRegularExpressionMatchIterator matches(const QString &text);
};
