#pragma once
// @short The controls of the rich-text editors' command panels: flat tool buttons, the style
// letters, the style mark's picture, the colour button's icon and the panel's separators.

#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QString>

class QFrame;
class QToolButton;
class QWidget;

namespace RichToolbar {

// A flat button that never takes the focus from the text box; with `text`, shown as text only.
QToolButton *tool(QWidget *parent, const char *name, const QString &hint, const QString &text = {});
// A style letter ("Ж", "К", "Ч"): two points larger than the window's font, in its own style.
QToolButton *letter(QWidget *parent, const char *name, const QString &text, const QString &hint,
                    void (QFont::*style)(bool));
// The style mark: a small blue triangle pointing at the text.
QPixmap markPicture();
// The colour button: three bars, red, green and blue.
QIcon colourIcon();
QFrame *separator(QWidget *parent);

} // namespace RichToolbar
