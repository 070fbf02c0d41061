/*
 * Wires the real ticker's QTimer timeout to tick(), and lets the manual one count elapsed
 * milliseconds into ticks.
 */
#include "clock/Ticker.h"

TimerTicker::TimerTicker(int intervalMs, QObject *parent)
    : Ticker(parent)
{
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &Ticker::tick);
}

void ManualTicker::fire(int times)
{
    for (int i = 0; i < times && m_active; ++i)
        emit tick();
}

void ManualTicker::elapse(int ms)
{
    if (!m_active || m_interval <= 0)
        return;
    m_pending += ms;
    // m_active is checked on every pass, so a receiver that stops the ticker ends the burst.
    while (m_active && m_pending >= m_interval) {
        m_pending -= m_interval;
        emit tick();
    }
}
