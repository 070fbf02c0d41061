#pragma once
// @short Lets a window be dragged by pressing the left mouse button on its panels and labels.

#include <QObject>
#include <QPoint>

#include <functional>

class QWidget;
class QWindow;

// Installed on the widgets that act as handles; a left-button drag on any of them moves their
// top-level window. The move starts only once the pointer has moved with the button held: a
// click, a double click or a touchpad tap (press and release at once) never starts one, so the
// window manager is not left moving a window whose button is already up. The other buttons pass
// through untouched.
class DragMove : public QObject
{
    Q_OBJECT
public:
    // Makes each handle drag its window; the filter lives as long as the first handle's window.
    static void install(std::initializer_list<QWidget *> handles);

    // How a move is handed to the window manager (QWindow::startSystemMove); false when it
    // cannot take it, and the window then follows the pointer itself. Tests put a recorder here.
    using SystemMove = std::function<bool(QWindow *)>;
    static void setSystemMove(SystemMove move);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
    QPoint m_pressed; // where the left button went down on a handle
    QPoint m_offset; // from the window's top left corner to the pointer
    bool m_armed = false; // pressed on a handle, not moved far enough yet
    bool m_following = false; // moving the window by hand where the window manager does not
};
