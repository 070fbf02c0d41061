// Exam mode's account of a run as the report gets it.

#include "run/ExamLog.h"

#include <QTest>

using Attempt = ExamLog::Attempt;

// One data-driven slot that checks the report lines for each combination of mode, reason, header
// flag and attempts.
class TestExamLog : public QObject
{
    Q_OBJECT
private slots:
    void reportLines_data();
    void reportLines();
};

void TestExamLog::reportLines_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("reasonInHeader");
    // Values are cast to ExamLog::Attempt: 0 is leaving for another window, 1 is another program
    // taking the keyboard or mouse, 2 is a locked screen, as the expected lines show.
    QTest::addColumn<QList<int>>("attempts"); // kinds, one second apart from 10:15:30
    QTest::addColumn<QStringList>("expected");

    // With the mode off, the report is empty even though an attempt was recorded.
    QTest::newRow("off: nothing, even with attempts") << false << QString() << false << QList<int>{0} << QStringList{};
    QTest::newRow("held, nobody tried") << true << QString() << false << QList<int>{}
                                        << QStringList{u"Режим экзамена: попыток покинуть тест - 0"_qs};
    QTest::newRow("held, three attempts in order")
        << true << QString() << false << QList<int>{0, 1, 2}
        << QStringList{u"Режим экзамена: попыток покинуть тест - 3"_qs, u"10:15:30  переход в другое окно"_qs,
                       u"10:15:31  другая программа перехватила клавиатуру или мышь"_qs,
                       u"10:15:32  экран заблокирован"_qs};
    // Not held: no count of attempts that nobody watched for.
    QTest::newRow("not held, said at the end") << true << u"нет оконного менеджера"_qs << false << QList<int>{}
                                               << QStringList{u"Режим экзамена недоступен: нет оконного менеджера"_qs};
    // A reason already given in the header is not repeated, and with no attempts nothing else is
    // printed.
    QTest::newRow("not held, said in the header already")
        << true << u"нет оконного менеджера"_qs << true << QList<int>{} << QStringList{};
    // When the mode was given up, the unavailable line replaces the count, but the attempts
    // recorded before that are still listed with their times.
    QTest::newRow("given up after two attempts")
        << true << u"клавиатуру или мышь удерживает другая программа"_qs << false << QList<int>{1, 1}
        << QStringList{u"Режим экзамена недоступен: клавиатуру или мышь удерживает другая программа"_qs,
                       u"10:15:30  другая программа перехватила клавиатуру или мышь"_qs,
                       u"10:15:31  другая программа перехватила клавиатуру или мышь"_qs};
}

void TestExamLog::reportLines()
{
    QFETCH(bool, on);
    QFETCH(QString, reason);
    QFETCH(bool, reasonInHeader);
    QFETCH(QList<int>, attempts);
    QFETCH(QStringList, expected);

    ExamLog log;
    // An attempt is recorded under a stale reason so that the second begin has something to clear.
    log.begin(true, u"stale reason of an earlier run"_qs);
    log.record(Attempt::FocusLost, QDateTime::currentDateTime());
    log.begin(on, reason); // a new run forgets the last one's account
    // unavailableLine is non-empty only when the mode is on and a reason is given.
    QCOMPARE(log.unavailableLine(), on && !reason.isEmpty() ? u"Режим экзамена недоступен: "_qs + reason : QString());
    log.reasonInHeader = reasonInHeader;
    // Attempt i is timed i seconds after 10:15:30; each line shows the time, two spaces, then the
    // text.
    const QDateTime start(QDate(2026, 3, 5), QTime(10, 15, 30));
    for (int i = 0; i < attempts.size(); ++i)
        log.record(Attempt(attempts[i]), start.addSecs(i));
    QCOMPARE(log.reportLines(), expected);
}

QTEST_APPLESS_MAIN(TestExamLog)
#include "tst_examlog.moc"
