#pragma once
// @short Placing windows on the screen: centring, the designed size within the screen, the size toggle.

#include <functional>
#include <QRect>

class QScreen;
class QWidget;

namespace WindowPlace {

// The screen the window is on, or the primary screen; null when there is none.
QScreen *screenOf(const QWidget *window);
// The work area (the screen less its panels) of the window's screen; empty without a screen.
QRect workArea(const QWidget *window);

enum class Centre {
    WorkArea, // in the middle of the work area
    ScreenAcross, // across: the middle of the whole screen; down: the middle of the work area, top not above 0
};

// The bounds of a window of `size` centred on the window's screen; at 0, 0 without a screen.
QRect centred(const QWidget *window, QSize size, Centre how = Centre::WorkArea);
// `size`, made smaller where the work area is smaller: a designed size that does not fit
// would hide the window's bottom below the screen's edge.
QSize fitted(const QWidget *window, QSize size);

// Moves the window so that its frame is centred in the work area of its screen.
void centre(QWidget *window);
// Moves the window so that it is centred on `over` (another window).
void centreOn(QWidget *window, const QWidget *over);

// The size toggle of a window (its size button and F11): between the normal bounds the window
// remembers and a large state, which is the whole work area or the whole screen as a
// full-screen window. apply() puts the window back into its state (F5, double clicks). The
// window changes state only through the toggle; it never leaves a maximised or full-screen
// state behind when it returns to its normal bounds.
class SizeToggle
{
public:
    enum class Large {
        WorkArea, // the bounds of the work area
        FullScreen, // the window's full-screen state
    };

    SizeToggle(QWidget *window, Large large);

    QRect normal() const { return m_normal; }
    void setNormal(const QRect &bounds) { m_normal = bounds; }
    bool isLarge() const { return m_large; }

    void toggle() { setLarge(!m_large); }
    // Sets the state and applies it.
    void setLarge(bool large);
    void apply();

    // How bounds are given to the window; setGeometry() unless set.
    std::function<void(const QRect &bounds)> place;

private:
    QWidget *m_window;
    Large m_largeKind;
    QRect m_normal;
    bool m_large = false;
};

} // namespace WindowPlace
