/*
 * The system clock reads the real time, draws from a generator seeded with the current
 * milliseconds, and makes timer-driven tickers. The test clock keeps a time that only moves when
 * set or advanced, serves scripted values before falling back to its fixed-seed generator, and
 * tracks its tickers so advance() can tick them one second at a time.
 */
#include "clock/Clock.h"

#include "clock/Ticker.h"

namespace {

int draw(std::mt19937 &engine, int n)
{
    if (n < 1)
        return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(engine);
}

} // namespace

SystemClock::SystemClock()
    : m_engine(static_cast<std::mt19937::result_type>(QDateTime::currentMSecsSinceEpoch()))
{ }

QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }

int SystemClock::random(int n) { return draw(m_engine, n); }

std::unique_ptr<Ticker> SystemClock::makeTicker(int intervalMs, QObject *parent)
{
    return std::make_unique<TimerTicker>(intervalMs, parent);
}

FixedClock::FixedClock(const QDateTime &start)
    : m_now(start)
{ }

FixedClock::~FixedClock() = default;

int FixedClock::random(int n)
{
    if (n < 1)
        return 0;
    if (!m_queued.isEmpty()) {
        // Negative scripted values wrap into range: -1 with n = 4 gives -1 % 4 = -1, and adding n
        // gives 3.
        const int v = m_queued.takeFirst() % n;
        return v < 0 ? v + n : v;
    }
    return draw(m_engine, n);
}

std::unique_ptr<Ticker> FixedClock::makeTicker(int intervalMs, QObject *parent)
{
    auto ticker = std::make_unique<ManualTicker>(intervalMs, parent);
    // Kept as a QPointer, so a ticker deleted by whoever owns the returned pointer reads as null
    // in advance() and tickers().
    m_tickers.append(ticker.get());
    return ticker;
}

void FixedClock::queueRandom(std::initializer_list<int> values) { m_queued.append(QList<int>(values)); }

void FixedClock::advance(int seconds)
{
    for (int s = 0; s < seconds; ++s) {
        m_now = m_now.addSecs(1);
        // A receiver may create or delete tickers while we tick: walk a copy.
        const auto current = m_tickers;
        for (const auto &t : current)
            if (t)
                t->elapse(1000);
    }
}

QList<ManualTicker *> FixedClock::tickers() const
{
    QList<ManualTicker *> alive;
    for (const auto &t : m_tickers)
        if (t)
            alive.append(t.data());
    return alive;
}
