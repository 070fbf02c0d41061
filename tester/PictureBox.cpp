/*
 * Draws its pixmap scaled to fit with the aspect ratio kept, centred, and emits clicked on any
 * mouse press.
 */
#include "PictureBox.h"

#include <QPainter>

void PictureBox::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize size = m_picture.size().scaled(this->size(), Qt::KeepAspectRatio);
    // For example, a 400×200 picture in a 300×300 box becomes 300×150 and is placed at (0, 75).
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    p.drawPixmap(target, m_picture);
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    emit clicked();
}
