// Covers the injected clock: the test clock lets seconds pass and drives the tickers made from
// it; the random generators stay within bounds.
#include "clock/Clock.h"
#include "clock/Ticker.h"

#include <QtTest>

class TestClock : public QObject
{
    Q_OBJECT
private slots:
    void advanceTicksStartedTickersOnly();
    void receiverStoppingTickerEndsTicks();
    void randomStaysBelowBound();
    void scriptedRandom();
};

void TestClock::advanceTicksStartedTickersOnly()
{
    FixedClock clock;
    const QDateTime t0 = clock.now();
    auto second = clock.makeTicker(1000);
    auto threeSeconds = clock.makeTicker(3000);
    auto idle = clock.makeTicker(1000);
    int s = 0, t = 0, i = 0;
    QObject::connect(second.get(), &Ticker::tick, this, [&] { ++s; });
    QObject::connect(threeSeconds.get(), &Ticker::tick, this, [&] { ++t; });
    QObject::connect(idle.get(), &Ticker::tick, this, [&] { ++i; });
    second->start();
    threeSeconds->start();

    clock.advance(7);
    QCOMPARE(s, 7);
    QCOMPARE(t, 2);
    QCOMPARE(i, 0);
    QCOMPARE(clock.now(), t0.addSecs(7));

    idle.reset(); // a deleted ticker is forgotten, not ticked
    QCOMPARE(clock.tickers().size(), 2);
    clock.advance(1);
    QCOMPARE(s, 8);
}

void TestClock::receiverStoppingTickerEndsTicks()
{
    // A time limit stops the clock from inside its own tick; no tick may follow.
    FixedClock clock;
    auto ticker = clock.makeTicker(1000);
    int ticks = 0;
    QObject::connect(ticker.get(), &Ticker::tick, this, [&] {
        if (++ticks == 3)
            ticker->stop();
    });
    ticker->start();
    clock.advance(10);
    QCOMPARE(ticks, 3);
}

void TestClock::randomStaysBelowBound()
{
    SystemClock system;
    FixedClock fixed;
    for (Clock *c : std::initializer_list<Clock *>{&system, &fixed}) {
        QCOMPARE(c->random(0), 0);
        QCOMPARE(c->random(-3), 0);
        QSet<int> seen;
        for (int k = 0; k < 500; ++k) {
            const int v = c->random(5);
            QVERIFY(v >= 0 && v < 5);
            seen.insert(v);
        }
        QCOMPARE(seen.size(), 5);
    }
}

void TestClock::scriptedRandom()
{
    FixedClock clock;
    clock.queueRandom({2, 7, -1});
    QCOMPARE(clock.random(5), 2);
    QCOMPARE(clock.random(5), 2); // 7 mod 5
    QCOMPARE(clock.random(5), 4); // never negative
}

QTEST_APPLESS_MAIN(TestClock)
#include "tst_clock.moc"
