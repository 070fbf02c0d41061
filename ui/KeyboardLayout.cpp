/*
 * Switches the X keyboard to the group that holds the "us" or "ru" layout. activate opens its own
 * display connection and reads the keyboard's symbols name. It hands that name to groupOf, which
 * finds the zero-based group by string work alone, and then locks that group.
 */
#include "KeyboardLayout.h"

#include <QStringList>

#ifdef VERITOR_HAVE_X11
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#endif

namespace KeyboardLayout {

int groupOf(const QString &symbols, const QString &layout)
{
    // The first layout part is group 1 unless it says otherwise; each later one names its
    // group after a colon ("ru:2"). Parts such as "pc", "inet(evdev)" or "group(alt_shift)"
    // carry no layout of their own.
    int nextGroup = 1;
    const QStringList parts = symbols.split(u'+', Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        QString name = part;
        int group = 0;
        const qsizetype colon = name.indexOf(u':');
        if (colon >= 0) {
            // A suffix that is not a number gives 0 here, which then falls back to the counted
            // group below.
            group = name.mid(colon + 1).toInt();
            name.truncate(colon);
        }
        const qsizetype paren = name.indexOf(u'(');
        const QString base = paren >= 0 ? name.left(paren) : name;
        if (base == u"pc" || base == u"inet" || base == u"group" || base == u"compose" || base == u"level3"
            || base == u"terminate" || base == u"ctrl" || base == u"altwin" || base == u"capslock")
            continue;
        if (group == 0)
            group = nextGroup;
        // Explicit and counted groups both advance the counter. In "pc+us+ru:2+de", us is group 1,
        // ru 2 and de 3, so asking for "ru" returns 1.
        nextGroup = group + 1;
        if (base == layout)
            return group >= 1 && group <= 4 ? group - 1 : -1;
    }
    return -1;
}

bool activate(Layout layout)
{
#ifdef VERITOR_HAVE_X11
    // A connection separate from Qt's, closed before returning on every path once it has opened.
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    bool done = false;
    if (XkbDescPtr kb = XkbAllocKeyboard()) {
        if (XkbGetNames(display, XkbSymbolsNameMask, kb) == Success && kb->names && kb->names->symbols) {
            char *name = XGetAtomName(display, kb->names->symbols);
            const int group = groupOf(QString::fromLatin1(name), layout == English ? u"us"_qs : u"ru"_qs);
            XFree(name);
            if (group >= 0)
                done = XkbLockGroup(display, XkbUseCoreKbd, unsigned(group));
            // Makes sure the lock request reaches the server before the connection is closed.
            XSync(display, False);
        }
        XkbFreeKeyboard(kb, 0, True);
    }
    XCloseDisplay(display);
    return done;
#else
    Q_UNUSED(layout);
    return false;
#endif
}

} // namespace KeyboardLayout
