/*
 * Grabs Ctrl+Shift+F12 on the X root window and turns each press into the activated signal.
 * registerKey finds the key's code and grabs it under four lock combinations while a temporary
 * error handler watches for BadAccess. Only when the grab succeeds does it install the object as a
 * native event filter, and nativeEventFilter then matches raw xcb key presses against the stored
 * code. unregisterKey undoes both steps, and the destructor calls it. Without X11 support,
 * registering returns false and the filter lets everything through.
 */
#include "GlobalHotKey.h"

#include <QGuiApplication>

#ifdef VERITOR_HAVE_X11
#include <X11/keysym.h>
#include <X11/Xlib.h>
#include <xcb/xcb.h>
#endif

namespace {

#ifdef VERITOR_HAVE_X11
Display *x11Display()
{
    // qGuiApp is null before the application object exists, and nativeInterface gives null on a
    // platform other than xcb; either way there is no display.
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

// Another program may hold the key already: the grab then fails with BadAccess, which must
// not reach Xlib's default handler (it ends the program).
bool g_grabFailed = false;
// Returning 0 swallows every error reported while it is installed; only BadAccess is recorded.
int recordError(Display *, XErrorEvent *error)
{
    if (error->error_code == BadAccess)
        g_grabFailed = true;
    return 0;
}

constexpr unsigned kModifiers = ControlMask | ShiftMask;
// The key must work with Num Lock (Mod2) and Caps Lock (Lock) on or off.
constexpr unsigned kIgnored[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};
#endif

} // namespace

GlobalHotKey::GlobalHotKey(QObject *parent)
    : QObject(parent)
{ }

GlobalHotKey::~GlobalHotKey() { unregisterKey(); }

bool GlobalHotKey::registerKey()
{
    if (m_registered)
        return true;
#ifdef VERITOR_HAVE_X11
    Display *display = x11Display();
    if (!display)
        return false;
    m_keycode = XKeysymToKeycode(display, XK_F12);
    if (m_keycode == 0)
        return false;
    const Window root = DefaultRootWindow(display);
    // Flushes the errors of earlier requests, so they reach the previous handler and not
    // recordError.
    XSync(display, False);
    g_grabFailed = false;
    const auto previous = XSetErrorHandler(recordError);
    for (unsigned extra : kIgnored)
        XGrabKey(display, int(m_keycode), kModifiers | extra, root, True, GrabModeAsync, GrabModeAsync);
    // XGrabKey errors arrive asynchronously, so this waits for the server before the old handler
    // is restored.
    XSync(display, False);
    XSetErrorHandler(previous);
    if (g_grabFailed) {
        // Some of the four grabs may have succeeded, so all four are released.
        for (unsigned extra : kIgnored)
            XUngrabKey(display, int(m_keycode), kModifiers | extra, root);
        XSync(display, False);
        return false;
    }
    qApp->installNativeEventFilter(this);
    m_registered = true;
    return true;
#else
    return false;
#endif
}

void GlobalHotKey::unregisterKey()
{
    if (!m_registered)
        return;
    // Cleared first, so a second call (the destructor after an explicit unregister) returns at
    // once.
    m_registered = false;
    if (qApp)
        qApp->removeNativeEventFilter(this);
#ifdef VERITOR_HAVE_X11
    if (Display *display = x11Display()) {
        const Window root = DefaultRootWindow(display);
        for (unsigned extra : kIgnored)
            XUngrabKey(display, int(m_keycode), kModifiers | extra, root);
        XSync(display, False);
    }
#endif
}

bool GlobalHotKey::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
#ifdef VERITOR_HAVE_X11
    if (!m_registered || eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The high bit marks events sent by another client; masking it lets those presses count too.
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS)
        return false;
    const auto *key = static_cast<const xcb_key_press_event_t *>(message);
    // Ctrl and Shift must be held, and Alt (Mod1) or Super (Mod4) must not be. Lock and Num Lock
    // bits are ignored, so Control|Shift|Mod2 matches but Control|Shift|Mod1 does not.
    if (key->detail == m_keycode && (key->state & kModifiers) == kModifiers
        && (key->state & (Mod1Mask | Mod4Mask)) == 0) {
        emit activated();
        // Returning true consumes the press, so Qt does not deliver it as an ordinary key event.
        return true;
    }
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
#endif
    return false;
}
