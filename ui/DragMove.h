#pragma once
// @short Lets a window be dragged by pressing the left mouse button on its panels and labels.

#include <QObject>
#include <QPoint>

class QWidget;

// Installed on the widgets that act as handles; a left-button drag on any of them moves their
// top-level window. Double clicks and the other buttons pass through untouched.
class DragMove : public QObject
{
    Q_OBJECT
public:
    // Makes each handle drag its window; the filter lives as long as the first handle's window.
    static void install(std::initializer_list<QWidget *> handles);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
    QPoint m_offset;
    bool m_dragging = false;
};
