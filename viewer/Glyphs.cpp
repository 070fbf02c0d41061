/*
 * Paints 20 by 20 pixel icons on a transparent, antialiased pixmap, one picture per Kind. The two
 * find kinds share the magnifier drawing.
 */
#include "Glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace Glyphs {

namespace {

// Draws a light lens circle at the top left and a thick round-capped handle running diagonally to
// the bottom right.
void magnifier(QPainter &p)
{
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.setBrush(QColor(200, 225, 250));
    p.drawEllipse(QRectF(3, 3, 10, 10));
    p.setPen(QPen(QColor(90, 60, 20), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 12), QPointF(17, 17));
}

} // namespace

QIcon icon(Kind kind)
{
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (kind) {
    case Kind::Find: magnifier(p); break;
    case Kind::FindNext: {
        magnifier(p);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 140, 0));
        const QPointF tri[] = {{13, 1}, {19, 5}, {13, 9}};
        // Adds a green triangle in the top right corner, pointing right, over the lens.
        p.drawPolygon(tri, 3);
        break;
    }
    case Kind::FindCursor:
        p.setPen(QPen(QColor(20, 20, 20), 2));
        p.drawLine(QPointF(10, 3), QPointF(10, 17));
        p.drawLine(QPointF(6, 3), QPointF(14, 3));
        p.drawLine(QPointF(6, 17), QPointF(14, 17));
        break;
    case Kind::Font: {
        QFont f(QStringLiteral("Serif"));
        f.setPixelSize(17);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(20, 20, 120));
        p.drawText(QRect(0, 0, 20, 20), Qt::AlignCenter, QStringLiteral("A"));
        break;
    }
    case Kind::Fade:
        p.setPen(QPen(QColor(80, 80, 80), 1));
        p.setBrush(QColor(228, 228, 202));
        // Half-pixel corners with a one-pixel pen put each edge on a single pixel column. The
        // second square, 6 pixels further down and right, overlaps the first.
        p.drawRect(QRectF(2.5, 2.5, 9, 9));
        p.setBrush(QColor(188, 192, 171));
        p.drawRect(QRectF(8.5, 8.5, 9, 9));
        break;
    case Kind::Top:
    case Kind::Bottom: {
        const bool top = kind == Kind::Top;
        p.setPen(QPen(QColor(20, 20, 20), 2));
        p.drawLine(QPointF(4, top ? 3 : 17), QPointF(16, top ? 3 : 17));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 80, 160));
        // Each triangle points toward the bar. For Top the apex at y 6 lies just under the bar at
        // y 3; for Bottom the apex at y 14 lies just above the bar at y 17.
        const QPointF up[] = {{10, 6}, {16, 13}, {4, 13}};
        const QPointF down[] = {{10, 14}, {16, 7}, {4, 7}};
        p.drawPolygon(top ? up : down, 3);
        break;
    }
    }
    // Painting is ended before the pixmap becomes the icon. A Kind not listed in the switch leaves
    // the icon blank.
    p.end();
    return QIcon(pm);
}

} // namespace Glyphs
