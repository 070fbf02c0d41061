#include "ExamLock.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#ifdef VERITOR_HAVE_DBUS
#include <QDBusConnection>
#endif
#ifdef VERITOR_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace {

// The grab is checked (and taken again when another program broke it) this often.
constexpr int kCheckMs = 200;
// A grab that cannot be taken this many times in a row after the window is shown means the
// session cannot be held (another program keeps the keyboard).
constexpr int kGiveUpTries = 15;
// The focus may leave the tester for a moment when one of its own boxes closes; it is an
// attempt only when no window of the tester has it after this long.
constexpr int kFocusGraceMs = 150;

#ifdef VERITOR_HAVE_X11
Display *x11Display()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

// A window manager that follows the freedesktop rules names its check window on the root.
bool windowManagerRuns(Display *display)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &data);
    const bool found = status == Success && type == XA_WINDOW && count == 1;
    if (data)
        XFree(data);
    return found;
}
#endif

} // namespace

ExamLock::ExamLock(std::function<QDateTime()> now, QObject *parent)
    : QObject(parent)
    , m_now(std::move(now))
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(kCheckMs);
    connect(m_timer, &QTimer::timeout, this, &ExamLock::check);
}

ExamLock::~ExamLock() { release(); }

QString ExamLock::unavailableReason()
{
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(u"wayland"_qs) || qEnvironmentVariable("XDG_SESSION_TYPE") == u"wayland"_qs)
        return u"сеанс Wayland не позволяет программе удерживать клавиатуру и мышь; "
               "выберите при входе сеанс X11 или сеанс \"Veritor — экзамен\""_qs;
    if (platform != u"xcb"_qs)
        return u"платформа \""_qs + platform + u"\" не позволяет удерживать клавиатуру и мышь"_qs;
#ifdef VERITOR_HAVE_X11
    Display *display = x11Display();
    if (!display)
        return u"нет соединения с X-сервером"_qs;
    if (!windowManagerRuns(display))
        return u"не запущен оконный менеджер: окна теста нельзя удержать поверх других"_qs;
    return QString();
#else
    return u"программа собрана без поддержки X11"_qs;
#endif
}

void ExamLock::clearClipboard()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear(QClipboard::Clipboard);
    if (clipboard->supportsSelection())
        clipboard->clear(QClipboard::Selection);
}

void ExamLock::hold(QWidget *window, ExamLog *log)
{
    release();
    m_window = window;
    m_log = log;
    m_grabbed = m_everGrabbed = m_focusLost = false;
    m_tries = 0;
    m_grabWindow = nullptr;
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &ExamLock::focusChanged);
    watchScreenSaver(true);
    m_timer->start();
    check();
}

void ExamLock::release()
{
    if (!m_timer)
        return;
    m_timer->stop();
    disconnect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &ExamLock::focusChanged);
    watchScreenSaver(false);
    ungrab();
    m_window = nullptr;
    m_log = nullptr;
}

void ExamLock::watchScreenSaver([[maybe_unused]] bool on)
{
#ifdef VERITOR_HAVE_DBUS
    const QString name = u"org.freedesktop.ScreenSaver"_qs, path = u"/org/freedesktop/ScreenSaver"_qs;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (on)
        bus.connect(name, path, name, u"ActiveChanged"_qs, this, SLOT(screenSaverChanged(bool)));
    else
        bus.disconnect(name, path, name, u"ActiveChanged"_qs, this, SLOT(screenSaverChanged(bool)));
#endif
}

QWindow *ExamLock::heldWindow() const { return m_window ? m_window->windowHandle() : nullptr; }

bool ExamLock::grabOn(QWindow *window)
{
    if (!window || !window->isExposed())
        return false;
    const bool keyboard = window->setKeyboardGrabEnabled(true);
    const bool pointer = keyboard && window->setMouseGrabEnabled(true);
    if (!pointer) {
        if (keyboard)
            window->setKeyboardGrabEnabled(false);
        return false;
    }
    m_grabWindow = window;
    return true;
}

void ExamLock::ungrab()
{
    if (m_grabWindow) {
        m_grabWindow->setMouseGrabEnabled(false);
        m_grabWindow->setKeyboardGrabEnabled(false);
    }
    m_grabWindow = nullptr;
    m_grabbed = false;
}

void ExamLock::record(ExamLog::Attempt kind)
{
    if (m_log)
        m_log->record(kind, m_now());
    emit attempted(kind);
}

void ExamLock::check()
{
    if (!m_window)
        return;
    // A popup of the tester's own (a list opened in an answer) holds the pointer while it is
    // open; the hold is taken back when it closes.
    if (QApplication::activePopupWidget())
        return;
    QWindow *target = m_grabWindow ? m_grabWindow.data() : heldWindow();
    QWindow *focus = QGuiApplication::focusWindow();
    // A modal box of the tester has the focus: the hold follows it.
    if (focus && focus != target && QGuiApplication::modalWindow() == focus)
        target = focus;
    if (target != m_grabWindow)
        ungrab();
    // Taking the grab again is harmless while it is held, and fails when another program has
    // taken it meanwhile.
    if (grabOn(target)) {
        m_grabbed = m_everGrabbed = true;
        m_tries = 0;
        return;
    }
    if (!target || !target->isExposed())
        return; // not on screen yet, or hidden for a moment
    if (m_grabbed) {
        m_grabbed = false;
        record(ExamLog::Attempt::GrabBroken);
        takeBack();
    } else if (!m_everGrabbed && ++m_tries == kGiveUpTries && m_log && m_log->unavailable.isEmpty()) {
        m_log->unavailable = u"клавиатуру или мышь удерживает другая программа"_qs;
    }
}

void ExamLock::focusChanged(QWindow *focus)
{
    if (!m_window)
        return;
    if (focus) {
        m_focusLost = false;
        check(); // the hold follows the tester's own boxes
        return;
    }
    // No window of the tester has the focus: another program took it, unless one of the
    // tester's boxes is closing and its owner gets it back at once.
    QTimer::singleShot(kFocusGraceMs, this, [this] {
        if (!m_window || QGuiApplication::focusWindow() || m_focusLost)
            return;
        m_focusLost = true;
        record(ExamLog::Attempt::FocusLost);
        takeBack();
    });
}

void ExamLock::screenSaverChanged(bool active)
{
    if (active && m_window)
        record(ExamLog::Attempt::ScreenLocked);
}

void ExamLock::takeBack()
{
    if (!m_window)
        return;
    QWidget *box = QApplication::activeModalWidget();
    QWidget *front = box ? box : m_window.data();
    front->raise();
    front->activateWindow();
    if (QWindow *w = front->windowHandle())
        w->requestActivate();
    check();
}
