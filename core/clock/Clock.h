#pragma once
// @short The current date and time, the random generator and the tickers, injected into windows.

#include <memory>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <random>

class Ticker;
class ManualTicker;
class QObject;

// Everything that makes a program's behaviour depend on when and by chance goes through a
// Clock, so that a test can fix the date, the shuffles and the passing of seconds.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // A uniformly chosen integer in 0..n-1; 0 when n < 1.
    virtual int random(int n) = 0;
    // A new ticker that ticks every intervalMs milliseconds once started.
    virtual std::unique_ptr<Ticker> makeTicker(int intervalMs, QObject *parent = nullptr) = 0;
};

// The system's clock, a generator seeded once from it, and timers.
class SystemClock : public Clock
{
public:
    SystemClock();
    QDateTime now() const override;
    int random(int n) override;
    std::unique_ptr<Ticker> makeTicker(int intervalMs, QObject *parent = nullptr) override;

private:
    std::mt19937 m_engine;
};

// A clock for tests: the time stands still until advanced, the random numbers come from a
// script (then from a seeded generator), and tickers tick only when the test says so.
class FixedClock : public Clock
{
public:
    explicit FixedClock(const QDateTime &start = QDateTime(QDate(2026, 3, 5), QTime(9, 7, 2)));
    ~FixedClock() override;
    QDateTime now() const override { return m_now; }
    int random(int n) override;
    std::unique_ptr<Ticker> makeTicker(int intervalMs, QObject *parent = nullptr) override;

    void setNow(const QDateTime &t) { m_now = t; }
    // Scripted values for random(); each is taken modulo n when used.
    void queueRandom(std::initializer_list<int> values);
    // Lets `seconds` seconds pass, one at a time: the time moves on and every started ticker
    // made by this clock ticks as its interval says.
    void advance(int seconds);
    // The tickers made by this clock that still exist, oldest first.
    QList<ManualTicker *> tickers() const;

private:
    QDateTime m_now;
    QList<int> m_queued;
    std::mt19937 m_engine{12345};
    QList<QPointer<ManualTicker>> m_tickers;
};
