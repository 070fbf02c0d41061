#pragma once
// A Table.log written the way the tester writes it today: a test run of one question from
// 9:07:02 to 9:08:08 on 5 March 2026, ended, saved through the results store. Readers of the
// log (the results table, veritool) are tested on it, beside a record of the older form that
// repeated the end date.

#include "clock/Clock.h"
#include "Fixture.h"
#include "results/ResultsStore.h"
#include "run/ReportComposer.h"
#include "run/ReportRecorder.h"
#include "run/TestRun.h"

#include <QDir>

namespace todaylog {

// Line 5's first field as the run above writes it: start date and time, "/", end time alone.
inline const QString kTimes = QStringLiteral("05.03.2026 9:07:02/9:08:08, 1 мин  5 сек ");
// A record of a log written before, with the end date repeated.
inline QString olderRecord()
{
    return QStringLiteral("04•Петров•<ручн>•Физика•Законы•\r\n"
                          ">>Сохранение в файл: /r/CompID_04-Num_01.rtf\r\n"
                          ">>Дата и время сохранения: 04.03.2026 10:00:09\r\n"
                          "1/1•1•0•0•0•\r\n"
                          "04.03.2026 9:59:00/04.03.2026 10:00:05, 1 мин  5 сек •100%, 5/5•5•\r\n");
}
inline const QString kOlderTimes = QStringLiteral("04.03.2026 9:59:00/04.03.2026 10:00:05, 1 мин  5 сек ");

// Runs and saves the test in `home` (a test folder "home/Testes/Физика/t1" is made) and
// returns the path of the day's Table.log, empty on a failure.
inline QString write(const QString &home)
{
    const QString testDir = home + QStringLiteral("/Testes/Физика/t1");
    fixture::writeCp1251(
        testDir + QStringLiteral("/test.ini"),
        QStringLiteral("[AAA]\r\nDESC=Законы\r\n"
                       "[01]\r\nSTS=+\r\nVPR=Вопрос 1\r\nFLG=R\r\nCNT=3\r\nRES=NVNNNNNN\r\nBLS=5\r\n"));
    FixedClock clock;
    ReportRecorder recorder;
    ReportComposer composer(recorder);
    TestRun run;
    TestProperties test;
    test.desc = QStringLiteral("Законы");
    test.balls = 1;
    run.prepare(testDir, test, 1, RunOptions(), clock);
    run.start(clock.now());
    if (run.advance(composer, clock) != TestRun::Next::Question)
        return QString();
    for (int s = 0; s < 66; ++s) { // the first tick shows 0 seconds
        clock.advance(1);
        run.tick();
    }
    Capture right;
    right.taken[1] = true;
    run.recordAnswer(right, composer, [](int) { return QByteArray(); });
    if (run.advance(composer, clock) != TestRun::Next::Ended)
        return QString();
    run.finish(clock.now());

    ResultsStore::SaveRequest request;
    request.where = {home + QStringLiteral("/Results/"), QStringLiteral("2026-03-05"), QStringLiteral("Физика"),
                     QStringLiteral("t1")};
    request.testFolder = testDir;
    request.compId = 7;
    request.now = clock.now();
    request.log = {7,
                   QStringLiteral("Иванов Иван"),
                   QStringLiteral("<ручн>"),
                   QStringLiteral("Физика"),
                   QStringLiteral("Законы"),
                   QString(),
                   run.logTail()};
    const auto saved = ResultsStore::save(request, [](const QString &) { return QByteArray("{\\rtf1 }"); });
    return saved.ok() ? request.where.logPath() : QString();
}

} // namespace todaylog
