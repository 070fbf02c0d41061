#pragma once
// @short Gives the keyboard back to the window that opened a modal window once it closes.

#include <QObject>
#include <QPointer>
#include <QWidget>

// When a modal window (a dialog, a message box, an editor window shown modally) closes, the
// window that opened it is activated again and its focus widget takes the keyboard. Without
// this the return is left to the window manager, which may give the focus to nothing when two
// modal windows close in quick succession (a question box answered with the mouse and then
// the editor window that asked it): the window's keys did nothing until it was clicked.
//
// One object per program, made after the application object; it watches every window of the
// application through an application-wide event filter.
class ModalReturn : public QObject
{
public:
    ModalReturn();
    ~ModalReturn() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Opened
    {
        QPointer<QWidget> modal;
        QPointer<QWidget> opener; // the window that was active when the modal one was shown
        QPointer<QWidget> focus; // the opener's focus widget at that moment
    };
    void shown(QWidget *modal);
    void hidden(QWidget *modal);
    static void giveBack(const Opened &opened);

    QList<Opened> m_open;
};
