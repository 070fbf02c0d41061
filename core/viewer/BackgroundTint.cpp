/*
 * Turns the tint clicks into colours: m_step cycles 0..3 over three palette colours and white,
 * m_ownActive says the own colour m_own is on screen, and m_own survives between clicks.
 */
#include "viewer/BackgroundTint.h"

QColor BackgroundTint::paletteColor(int step)
{
    switch (step) {
    case 1: return QColor(228, 228, 202);
    case 2: return QColor(224, 224, 220);
    case 3: return QColor(188, 192, 171);
    default: return QColor(Qt::white);
    }
}

QColor BackgroundTint::plainClick(const QColor &current)
{
    if (m_ownActive) {
        m_ownActive = false;
        m_own = current;
    } else {
        // Step 3 wraps to 0, which paletteColor answers with white.
        m_step = (m_step + 1) % 4;
    }
    return paletteColor(m_step);
}

QColor BackgroundTint::shiftClick(const Random &random)
{
    if (m_ownActive) {
        // One call per component, in the order red, green, blue.
        const int r = 128 + random(128);
        const int g = 128 + random(128);
        const int b = 128 + random(128);
        return QColor(r, g, b);
    }
    m_ownActive = true;
    return m_own;
}
