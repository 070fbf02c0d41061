#pragma once
// @short The viewer's background tints: a palette of three light colours, white and an own colour.
//
// A plain click steps through the palette (or, while the own colour is shown, keeps the
// colour on screen as the new own colour and returns to the palette step); a Shift+click
// shows the own colour, and while it is shown rolls a random light colour.

#include <functional>
#include <QColor>

class BackgroundTint
{
public:
    // random(n) gives an integer in 0..n-1.
    using Random = std::function<int(int)>;

    static QColor paletteColor(int step);

    int step() const { return m_step; }
    bool ownActive() const { return m_ownActive; }
    QColor ownColor() const { return m_own; }

    // Each returns the colour to paint; current is the colour on screen now.
    QColor plainClick(const QColor &current);
    QColor shiftClick(const Random &random);

private:
    int m_step = 0;
    bool m_ownActive = false;
    QColor m_own{202, 206, 207};
};
