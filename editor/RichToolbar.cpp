/*
 * Builds the small widgets of a rich-text command panel: flat tool buttons, enlarged style
 * letters, a triangle mark pixmap, a three-bar colour icon and sunken vertical separators. letter
 * is built on tool, so each letter button gets the same flat, focusless setup as any tool button.
 */
#include "RichToolbar.h"

#include "Dialogs.h"

#include <QFrame>
#include <QPainter>
#include <QToolButton>

namespace RichToolbar {

QToolButton *tool(QWidget *parent, const char *name, const QString &hint, const QString &text)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(Dialogs::screenText(hint));
    // NoFocus keeps the caret and the selection in the text box when a button is clicked.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(true);
    b->setIconSize(QSize(18, 18));
    b->setMinimumSize(26, 26);
    // With an empty text the button keeps its default style, so an icon set later is what it
    // shows.
    if (!text.isEmpty()) {
        b->setText(text);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    return b;
}

QToolButton *letter(QWidget *parent, const char *name, const QString &text, const QString &hint,
                    void (QFont::*style)(bool))
{
    QToolButton *b = tool(parent, name, hint, text);
    QFont f = b->font();
    f.setPointSize(f.pointSize() + 2);
    (f.*style)(true);
    b->setFont(f);
    return b;
}

QPixmap markPicture()
{
    QPixmap pm(10, 10);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 90, 200));
    const QPointF tri[] = {{1, 1}, {9, 5}, {1, 9}};
    p.drawPolygon(tri, 3);
    return pm;
}

QIcon colourIcon()
{
    QPixmap pm(18, 18);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    const QColor colours[] = {QColor(220, 0, 0), QColor(0, 150, 0), QColor(0, 0, 220)};
    for (int i = 0; i < 3; ++i)
        p.fillRect(2 + i * 5, 3, 4, 12, colours[i]);
    return QIcon(pm);
}

QFrame *separator(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace RichToolbar
