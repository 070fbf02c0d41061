#include "DragMove.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

void DragMove::install(std::initializer_list<QWidget *> handles)
{
    if (handles.size() == 0)
        return;
    auto *filter = new DragMove((*handles.begin())->window());
    for (QWidget *w : handles)
        if (w)
            w->installEventFilter(filter);
}

bool DragMove::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return false;
    QWidget *window = widget->window();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() != Qt::LeftButton)
            return false;
        // The window manager moves the window best where it can; else we follow the mouse.
        if (window->windowHandle() && window->windowHandle()->startSystemMove())
            return true;
        m_dragging = true;
        m_offset = me->globalPosition().toPoint() - window->frameGeometry().topLeft();
        return true;
    }
    case QEvent::MouseMove:
        if (m_dragging) {
            window->move(static_cast<QMouseEvent *>(event)->globalPosition().toPoint() - m_offset);
            return true;
        }
        return false;
    case QEvent::MouseButtonRelease:
        if (m_dragging && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            m_dragging = false;
            return true;
        }
        return false;
    default:
        return false;
    }
}
