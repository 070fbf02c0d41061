/*
 * Works out window places from the window's screen, falling back to the primary screen, and moves
 * windows there. SizeToggle remembers a window's normal bounds and switches it between them and a
 * large state: either the work area given as plain geometry, or the full-screen window state.
 */
#include "WindowPlace.h"

#include <algorithm>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace WindowPlace {

QScreen *screenOf(const QWidget *window)
{
    if (window && window->screen())
        return window->screen();
    return QGuiApplication::primaryScreen();
}

QRect workArea(const QWidget *window)
{
    const QScreen *screen = screenOf(window);
    return screen ? screen->availableGeometry() : QRect();
}

QRect centred(const QWidget *window, QSize size, Centre how)
{
    const QScreen *screen = screenOf(window);
    if (!screen)
        return QRect(QPoint(0, 0), size);
    const QRect work = screen->availableGeometry();
    if (how == Centre::WorkArea) {
        QRect r(QPoint(0, 0), size);
        r.moveCenter(work.center());
        return r;
    }
    const QRect whole = screen->geometry();
    // For a 1920x1080 screen with a work area at y 40 and height 1040, size 800x600 gives x =
    // (1920-800)/2 = 560 and y = 40 + (1040-600)/2 = 260.
    return QRect(whole.x() + (whole.width() - size.width()) / 2,
                 std::max(0, work.y() + (work.height() - size.height()) / 2), size.width(), size.height());
}

QSize fitted(const QWidget *window, QSize size)
{
    const QRect work = workArea(window);
    // Without a screen, the size is returned unchanged.
    return work.isEmpty() ? size : size.boundedTo(work.size());
}

void centre(QWidget *window)
{
    const QScreen *screen = screenOf(window);
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void centreOn(QWidget *window, const QWidget *over)
{
    // The window's own rect centre is subtracted so that the two centres meet.
    window->move(over->geometry().center() - window->rect().center());
}

SizeToggle::SizeToggle(QWidget *window, Large large)
    : m_window(window)
    , m_largeKind(large)
    , m_normal(window->geometry())
{ }

void SizeToggle::setLarge(bool large)
{
    m_large = large;
    apply();
}

void SizeToggle::apply()
{
    constexpr Qt::WindowStates kSized = Qt::WindowFullScreen | Qt::WindowMaximized;
    const Qt::WindowStates state = m_window->windowState();
    if (m_large && m_largeKind == Large::FullScreen) {
        // Full screen replaces maximised; other state flags are kept.
        m_window->setWindowState((state & ~Qt::WindowMaximized) | Qt::WindowFullScreen);
        return;
    }
    // Maximised or full-screen state is cleared first, so that it does not override the geometry
    // set below.
    if (state & kSized)
        m_window->setWindowState(state & ~kSized);
    QRect bounds = m_normal;
    if (m_large) {
        const QRect work = workArea(m_window);
        // Without a work area, the large state falls back to the normal bounds.
        if (!work.isEmpty())
            bounds = work;
    }
    if (place)
        place(bounds);
    else
        m_window->setGeometry(bounds);
}

} // namespace WindowPlace
