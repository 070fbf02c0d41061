/*
 * Converts between the store and a QTextCharFormat in both directions: take() reads a selection's
 * format into the store, and toFormat() produces the format to merge back.
 */
#include "editing/FontAttributes.h"

void FontAttributes::take(const QTextCharFormat &format)
{
    FontAttributes &a = *this;
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        a.font.setFamilies(families);
    if (format.fontPointSize() > 0)
        a.font.setPointSizeF(format.fontPointSize());
    // Any weight above Normal counts as bold, so a demi-bold run is stored and later applied as
    // Bold.
    a.font.setBold(format.fontWeight() > QFont::Normal);
    a.font.setItalic(format.fontItalic());
    a.font.setUnderline(format.fontUnderline());
    a.font.setStrikeOut(false);
    const QBrush brush = format.foreground();
    // A format with no foreground brush is taken as black text.
    a.color = brush.style() == Qt::NoBrush ? QColor(Qt::black) : brush.color();
}

QTextCharFormat FontAttributes::toFormat() const
{
    QTextCharFormat f;
    f.setFontFamilies(font.families().isEmpty() ? QStringList{font.family()} : font.families());
    if (font.pointSizeF() > 0)
        f.setFontPointSize(font.pointSizeF());
    f.setFontWeight(font.bold() ? QFont::Bold : QFont::Normal);
    f.setFontItalic(font.italic());
    f.setFontUnderline(font.underline());
    f.setForeground(color);
    return f;
}
