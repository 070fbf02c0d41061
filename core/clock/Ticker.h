#pragma once
// @short A repeating tick (the one-second clock of a test run), real or driven by a test.

#include <QObject>
#include <QTimer>

// The windows connect to tick() and call start()/stop(); whether the ticks come from a
// timer or from a test is not their business.
class Ticker : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    virtual int interval() const = 0; // milliseconds

signals:
    void tick();
};

// Ticks from a QTimer of the window's event loop.
class TimerTicker : public Ticker
{
    Q_OBJECT
public:
    explicit TimerTicker(int intervalMs, QObject *parent = nullptr);
    void start() override { m_timer.start(); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }
    int interval() const override { return m_timer.interval(); }

private:
    QTimer m_timer;
};

// Ticks only when fire() is called, and only while started: a test decides when a second has
// passed, so a one-minute limit takes no minute.
class ManualTicker : public Ticker
{
    Q_OBJECT
public:
    explicit ManualTicker(int intervalMs, QObject *parent = nullptr)
        : Ticker(parent)
        , m_interval(intervalMs)
    { }
    void start() override
    {
        m_active = true;
        m_pending = 0;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }
    int interval() const override { return m_interval; }
    // Emits tick() `times` times; stops early when a receiver stops the ticker.
    void fire(int times = 1);
    // Lets ms milliseconds pass: one tick for every full interval since start().
    void elapse(int ms);

private:
    int m_interval;
    int m_pending = 0;
    bool m_active = false;
};
