/*
 * Drags a top-level window by its handle widgets. A left press arms the filter; a move past the
 * start-drag distance hands the move to the window manager through a replaceable function, or else
 * the filter moves the window itself. The release ends the drag.
 */
#include "DragMove.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace {

DragMove::SystemMove &systemMove()
{
    // This static default calls startSystemMove; setSystemMove replaces it for every filter at
    // once.
    static DragMove::SystemMove move = [](QWindow *window) { return window->startSystemMove(); };
    return move;
}

} // namespace

void DragMove::setSystemMove(SystemMove move) { systemMove() = std::move(move); }

void DragMove::install(std::initializer_list<QWidget *> handles)
{
    if (handles.size() == 0)
        return;
    // The filter is parented to the first handle's window, so it is deleted with that window.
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
        m_armed = true;
        m_following = false;
        m_pressed = me->globalPosition().toPoint();
        // The offset keeps the window's corner at the same distance from the pointer while the
        // filter follows it.
        m_offset = m_pressed - window->frameGeometry().topLeft();
        return true;
    }
    case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (!me->buttons().testFlag(Qt::LeftButton)) {
            // The release went to another widget (a label inside a handle): nothing is held.
            m_armed = m_following = false;
            return false;
        }
        if (m_following) {
            window->move(me->globalPosition().toPoint() - m_offset);
            return true;
        }
        if (!m_armed)
            return false;
        // Example: with a distance of 10, a move 3 right and 4 down has a Manhattan length of 7,
        // so it is eaten and nothing starts.
        if ((me->globalPosition().toPoint() - m_pressed).manhattanLength() < QApplication::startDragDistance())
            return true;
        // Disarmed first, so later moves do nothing unless the window is being followed.
        m_armed = false;
        // The window manager moves the window best where it can; else we follow the mouse.
        if (window->windowHandle() && systemMove()(window->windowHandle()))
            return true;
        m_following = true;
        window->move(me->globalPosition().toPoint() - m_offset);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            return false;
        const bool moved = m_following;
        m_armed = m_following = false;
        // The release is eaten only after a move by hand; otherwise the handle still receives it.
        return moved;
    }
    default: return false;
    }
}
