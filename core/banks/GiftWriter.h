#pragma once
// @short Writes a bank as GIFT text, UTF-8, in the form GiftReader and Moodle read.
//
// Every special character of a text is escaped and line breaks become \n, so a question
// never holds a blank line or a line that starts like a comment. Plain texts are written as
// they are; formatted ones as [html]. GIFT cannot hold files: pictures must come as data:
// addresses inside the HTML.

#include "banks/Bank.h"

#include <QByteArray>
#include <QStringList>

class GiftWriter
{
public:
    // `comments` go first, one "// " line each.
    static QByteArray write(const bank::Bank &bank, const QStringList &comments = {});

    // The text with \ ~ = # { } : escaped and line breaks as \n.
    static QString escape(const QString &text);
};
