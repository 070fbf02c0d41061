#pragma once
// @short Exam mode's hold on the session: the keyboard and pointer kept by the window of a run.

#include "run/ExamLog.h"

#include <functional>
#include <QDateTime>
#include <QObject>
#include <QPointer>

class QTimer;
class QWidget;
class QWindow;

// While a run is held, the tester's own window keeps the keyboard and the pointer (X11 active
// grabs), so that the window manager's keys (Alt+Tab, Super, Ctrl+Alt+arrows, Alt+F-keys, Print
// Screen) and clicks on other windows reach no other program; the held window's own keys work
// as before. A modal box of the tester takes the hold over while it is open and gives it back.
// When the focus goes to another program all the same (a window activated from outside, a
// screen locker), or another program breaks the grab, the attempt is recorded with its time
// and the held window takes the focus and the grab back at once.
//
// Where the session cannot be held (not an X11 session, no window manager, the grab refused)
// unavailableReason() says why in Russian; the run then goes on without the hold.
class ExamLock : public QObject
{
    Q_OBJECT
public:
    explicit ExamLock(std::function<QDateTime()> now, QObject *parent = nullptr);
    ~ExamLock() override;

    // Why the session cannot be held on this desktop, or "" when it can.
    static QString unavailableReason();

    // Starts holding for `window` (shown, or about to be shown); the log records the attempts.
    void hold(QWidget *window, ExamLog *log);
    // Lets the session go (the run has ended).
    void release();

    // Empties the clipboard and the selection, at the start and the end of a run.
    static void clearClipboard();

signals:
    // An attempt to leave was recorded.
    void attempted(ExamLog::Attempt kind);

private slots:
    // The desktop's screen saver (or locker) turned on or off.
    void screenSaverChanged(bool active);

private:
    void record(ExamLog::Attempt kind);
    // Follows the desktop's screen saver over the session bus, where there is one.
    void watchScreenSaver(bool on);
    void focusChanged(QWindow *focus);
    void check();
    bool grabOn(QWindow *window);
    void ungrab();
    void takeBack();
    QWindow *heldWindow() const;

    std::function<QDateTime()> m_now;
    QPointer<QWidget> m_window;
    ExamLog *m_log = nullptr;
    QPointer<QWindow> m_grabWindow; // the window that has the grab: the held one or its modal box
    QTimer *m_timer = nullptr;
    bool m_grabbed = false;
    bool m_everGrabbed = false;
    bool m_focusLost = false;
    int m_tries = 0;
};
