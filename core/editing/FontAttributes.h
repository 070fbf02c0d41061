#pragma once
// @short The font-attribute store of the rich-text editors: face, size, styles and colour.
//
// One store lasts for the program run. A rich-text editor remembers the attributes of its
// selection into it and applies them back to a selection, and the main window's "Шрифт" makes
// it the default font of the editors' text boxes. The editors' labels show it.

#include <QColor>
#include <QFont>
#include <QTextCharFormat>

struct FontAttributes
{
    QFont font; // face, size, bold, italic, underline
    QColor color = Qt::black;

    // Takes the attributes of a character format (the selection's); a format without a size or
    // a face keeps the store's own.
    void take(const QTextCharFormat &format);
    // What applying the store merges into a selection: face, size, bold, italic, underline and
    // colour; strike-out and the character set are left as they are.
    QTextCharFormat toFormat() const;
};
