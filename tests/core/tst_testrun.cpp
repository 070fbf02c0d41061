// Covers a test run from its start to its end on real test folders: the question list with
// limit and shuffle, the confirmation, the scoring checks and the header, the clock with its
// time limit, read errors, the totals of unreached questions, grades and bands, the end
// texts, the log tail to the byte and the end message of every save type.
#include "clock/Clock.h"
#include "Fixture.h"
#include "run/ReportComposer.h"
#include "run/ReportRecorder.h"
#include "run/TestRun.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// A record section of test.ini: "R3 NVNNNNNN 10" is kind, answer count, RES and BLS.
QString rec(int number, const QString &code, const QString &extra = {})
{
    // The code splits on spaces: "V1 - 10" gives FLG=V, CNT=1, RES=- and BLS=10. A one-part code
    // writes neither RES nor BLS.
    const QStringList p = code.split(u' ');
    // The section pads the number to two digits, so rec(5, ...) opens [05]. The replace in
    // questionList depends on this exact text.
    QString s = QStringLiteral("[%1]\r\nSTS=+\r\nVPR=Вопрос %2\r\nFLG=%3\r\nCNT=%4\r\n")
                    .arg(number, 2, 10, QLatin1Char('0'))
                    .arg(number)
                    .arg(p[0].left(1))
                    .arg(p[0].mid(1));
    if (p.size() > 1)
        s += u"RES="_qs + p[1] + u"\r\n"_qs;
    if (p.size() > 2)
        s += u"BLS="_qs + p[2] + u"\r\n"_qs;
    return s + extra;
}

// `count` radio questions, answer 2 right, worth `points` each.
QString radios(int count, int points = 10)
{
    QString s;
    // NVNNNNNN marks answer 2 as the right one of the three.
    for (int n = 1; n <= count; ++n)
        s += rec(n, u"R3 NVNNNNNN "_qs + QString::number(points));
    return s;
}

Capture take(int k)
{
    Capture c;
    // Answers are 1-based here but 0-based in Capture.taken.
    c.taken[k - 1] = true;
    return c;
}

Capture skip()
{
    Capture c;
    c.skipped = true;
    return c;
}

// One test folder and a run driven the way the question window drives it.
struct Run
{
    QTemporaryDir dir;
    FixedClock clock;
    ReportRecorder report;
    // composer is built from report. Members initialise in declaration order, so report must stay
    // above composer or composer would get an unconstructed recorder.
    ReportComposer composer{report};
    TestRun run;
    TestProperties test;
    RunOptions options;
    // Save type 1 autosaves, and the endMessage rows show it showing counts, points and result.
    int saveType = 1;

    Run(const QString &testIni, int balls = 1, const QString &appIni = {}, const QString &pointsIni = {})
    {
        // BALLS is set on the properties directly; the file's [AAA] does not carry it.
        test.desc = u"Проверка"_qs;
        test.balls = balls;
        fixture::writeCp1251(dir.filePath(u"test.ini"_qs), u"[AAA]\r\nDESC=Проверка\r\n"_qs + testIni);
        // app.ini and Ballstab.ini are written only when given, so the other runs go without those
        // files.
        if (!appIni.isEmpty())
            fixture::writeCp1251(dir.filePath(u"app.ini"_qs), appIni);
        if (!pointsIni.isEmpty())
            fixture::writeCp1251(dir.filePath(u"Ballstab.ini"_qs), pointsIni);
    }
    // Returns how many questions the run will ask.
    int prepare() { return run.prepare(dir.path(), test, saveType, options, clock); }
    TestRun::Next begin()
    {
        // The run starts at the clock's current time, and the first advance loads question 1,
        // which may already report a read error.
        prepare();
        run.start(clock.now());
        return run.advance(composer, clock);
    }
    // `seconds` ticks of the clock; true when the time ran out.
    bool wait(int seconds)
    {
        bool out = false;
        // Stops at the first tick that reports the timeout, so the remaining seconds are not
        // spent.
        for (int s = 0; s < seconds && !out; ++s) {
            clock.advance(1);
            out = run.tick();
        }
        return out;
    }
    // The window's move on: the answer on screen is judged when there is one, then the next loads.
    TestRun::Next next(const Capture &capture = {})
    {
        // After stop() or a timeout no question is on screen. The capture is then dropped, and
        // last keeps the previous judgement.
        if (run.questionOnScreen())
            last = run.recordAnswer(capture, composer, [](int) { return QByteArray(); });
        return run.advance(composer, clock);
    }
    void finish() { run.finish(clock.now()); }
    Judgement last;
};

} // namespace

class TestTestRun : public QObject
{
    Q_OBJECT
private slots:
    void confirmation_data();
    void confirmation();
    void questionList_data();
    void questionList();
    void questionListShuffledThenLimited();
    void scoringChecks_data();
    void scoringChecks();
    void header();
    void questionCaptionAndPointsNote_data();
    void questionCaptionAndPointsNote();
    void timeRunsOutAfterThreeOfTen();
    void stoppedAfterTwoOfFive();
    void readErrorSwitchesScoringOff();
    void brokenFirstQuestionCanBeAnsweredAndCountsWrong();
    void unreachedQuestions_data();
    void unreachedQuestions();
    void pointsTableRun();
    void typedQuestionWarnsOfZeroPoints();
    void sumBands_data();
    void sumBands();
    void endMessage_data();
    void endMessage();
};

void TestTestRun::confirmation_data()
{
    QTest::addColumn<int>("askable");
    QTest::addColumn<bool>("limTime");
    QTest::addColumn<QString>("text");

    // 1 and 21 take the singular, 3 the few form, and 11 and 25 the many form. The limit line
    // appears only with limTime.
    QTest::newRow("1") << 1 << false << "Будет задан 1 вопрос.\r\nНачать тест?";
    QTest::newRow("3") << 3 << false << "Будет задано 3 вопроса.\r\nНачать тест?";
    QTest::newRow("11") << 11 << false << "Будет задано 11 вопросов.\r\nНачать тест?";
    QTest::newRow("21 with a time limit")
        << 21 << true << "Будет задан 21 вопрос.\r\nЛимит времени: 15 мин.\r\nНачать тест?";
    QTest::newRow("25") << 25 << false << "Будет задано 25 вопросов.\r\nНачать тест?";
}

void TestTestRun::confirmation()
{
    QFETCH(int, askable);
    QFETCH(bool, limTime);
    Run r(radios(askable));
    r.options.limTime = limTime;
    r.options.cntTime = 15;
    // A limit of 0 means none, so prepare returns every askable record.
    r.options.limVpr = 0;
    QCOMPARE(r.prepare(), askable);
    QTEST(r.run.confirmationText(), "text");
}

void TestTestRun::questionList_data()
{
    QTest::addColumn<int>("limVpr");
    QTest::addColumn<QList<int>>("asked");

    // Records 1..31 with record 5 marked "+" but of kind "-": 30 askable.
    QList<int> all;
    for (int n = 1; n <= 31; ++n)
        if (n != 5)
            all.append(n);
    // Unshuffled, a limit takes the lowest numbers in order, passing over record 5.
    QTest::newRow("limit 10, in order") << 10 << QList<int>{1, 2, 3, 4, 6, 7, 8, 9, 10, 11};
    QTest::newRow("limit equal to the askable records") << 30 << all;
    QTest::newRow("limit above them") << 99 << all;
    QTest::newRow("no limit") << 0 << all;
}

void TestTestRun::questionList()
{
    QFETCH(int, limVpr);
    QFETCH(QList<int>, asked);
    QString ini = radios(31);
    ini.replace(u"[05]\r\nSTS=+\r\nVPR=Вопрос 5\r\nFLG=R"_qs, u"[05]\r\nSTS=+\r\nVPR=Вопрос 5\r\nFLG=-"_qs);
    // Record 40 is in reserve and record 41's VPR is too short, so neither adds to the thirty.
    ini += u"[40]\r\nSTS=-\r\nVPR=В резерве\r\nFLG=R\r\n[41]\r\nSTS=+\r\nVPR=ab\r\nFLG=R\r\n"_qs;
    Run r(ini);
    r.options.limVpr = limVpr;
    QCOMPARE(r.prepare(), asked.size());
    // numbers() can hold more records than are asked, so only the first count() entries are
    // compared.
    QCOMPARE(r.run.numbers().mid(0, r.run.count()), asked);

    // Nothing askable: no question list.
    Run none(u"[01]\r\nSTS=-\r\nVPR=Вопрос\r\nFLG=R\r\n"_qs);
    QCOMPARE(none.prepare(), 0);
}

void TestTestRun::questionListShuffledThenLimited()
{
    // Askable 2, 4, 6, 8 with draws 1, 1, 3, 0: 2468 -> 4268 -> 4268 -> 4286 -> 6284; the first three are asked.
    Run r(rec(2, u"R3 NVNNNNNN 1"_qs) + rec(4, u"R3 NVNNNNNN 1"_qs) + rec(6, u"R3 NVNNNNNN 1"_qs)
          + rec(8, u"R3 NVNNNNNN 1"_qs));
    r.options.arSort = true;
    r.options.limVpr = 3;
    r.clock.queueRandom({1, 1, 3, 0});
    QCOMPARE(r.prepare(), 3);
    // All four stay in numbers() after the shuffle, and 4 in last place is left unasked.
    QCOMPARE(r.run.numbers(), (QList<int>{6, 2, 8, 4}));

    // Shuffled, a limit of 10 of 30 asks 10 different records.
    Run many(radios(30));
    many.options.arSort = true;
    many.options.limVpr = 10;
    QCOMPARE(many.prepare(), 10);
    QList<int> sorted = many.run.numbers();
    std::sort(sorted.begin(), sorted.end());
    // After the shuffle numbers() holds each of 1..30 once; the limit only cuts count().
    QCOMPARE(sorted.size(), 30);
    QCOMPARE(sorted.first(), 1);
    QCOMPARE(sorted.last(), 30);
    QVERIFY(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end());
}

void TestTestRun::scoringChecks_data()
{
    QTest::addColumn<int>("balls");
    QTest::addColumn<QString>("bounds");
    QTest::addColumn<QList<int>>("ots");
    QTest::addColumn<int>("scoring");
    QTest::addColumn<QString>("line");

    const QString valid = u"BL1=10\r\nBL2=20\r\nBL3=30\r\nBL4=40\r\n"_qs;
    // An empty list leaves persOwn off.
    const QList<int> standard; // PERSOWN off
    // BALLS 2 sums points and needs valid bounds, or scoring falls to None. BALLS 1 grades with
    // its own percentages only when they rise strictly and stay below 100, and with the standard
    // ones otherwise. BALLS 0 never scores.
    QTest::newRow("sum with rising bounds") << 2 << valid << standard << 2 << "<Сумма баллов>";
    QTest::newRow("sum with a repeated bound") << 2 << "BL1=10\r\nBL2=20\r\nBL3=20\r\nBL4=40\r\n"
                                               << standard << 0 << "<Нет подсчета>";
    QTest::newRow("sum with a bound of 0") << 2 << "BL1=0\r\nBL2=20\r\nBL3=30\r\nBL4=40\r\n"
                                           << standard << 0 << "<Нет подсчета>";
    QTest::newRow("sum with a bound above 9899") << 2 << "BL1=10\r\nBL2=20\r\nBL3=30\r\nBL4=9900\r\n"
                                                 << standard << 0 << "<Нет подсчета>";
    QTest::newRow("sum without bounds") << 2 << "" << standard << 0 << "<Нет подсчета>";
    QTest::newRow("own percentages") << 1 << "" << QList<int>{20, 40, 60, 80} << 1
                                     << "<Оценка. Свои проценты оценки> [до 20;  до 40;  до 60;  до 80;  до 100]";
    QTest::newRow("own percentages repeating")
        << 1 << "" << QList<int>{20, 40, 40, 80} << 1 << "<Оценка. Стандартные проценты оценки>";
    QTest::newRow("own percentages up to 100")
        << 1 << "" << QList<int>{20, 40, 60, 100} << 1 << "<Оценка. Стандартные проценты оценки>";
    QTest::newRow("standard percentages") << 1 << valid << standard << 1 << "<Оценка. Стандартные проценты оценки>";
    QTest::newRow("no scoring") << 0 << valid << QList<int>{20, 40, 60, 80} << 0 << "<Нет подсчета>";
}

void TestTestRun::scoringChecks()
{
    QFETCH(int, balls);
    QFETCH(QString, bounds);
    QFETCH(QList<int>, ots);
    Run r(radios(2), balls, u"[DESC]\r\n"_qs + bounds);
    if (!ots.isEmpty()) {
        r.options.persOwn = true;
        std::copy(ots.begin(), ots.end(), r.options.ots.begin());
    }
    r.begin();
    QTEST(int(r.run.score().scoring), "scoring"); // as BALLS gives it
    QFETCH(QString, line);
    // The scoring line closes the header.
    QVERIFY(r.run.headerText(1, 1).endsWith(u"\r\nПодсчет баллов: "_qs + line));
}

void TestTestRun::header()
{
    Run r(radios(2));
    // headerText(7, 3) shows 7 as CompID and 3 as the day's test number. Save type 3 reads as the
    // standard type, and qFormat as the short format. The start is the FixedClock's time.
    r.saveType = 3;
    r.options = RunOptions{};
    r.options.limTime = true;
    r.options.cntTime = 25;
    r.options.limVpr = 40;
    r.options.skip = true;
    r.options.qFormat = true;
    r.begin();
    QCOMPARE(r.run.headerText(7, 3), u"Начало теста: 05.03.2026 9:07:02\r\n"
                                     "Номер теста за день <увеличивается только после сохранения>: 3\r\n"
                                     "CompID: 7;  Лимит времени теста: 25 мин.;  Лимит вопросов: 40\r\n"
                                     "Кнопка \"Пропустить\": <Видна>;  Перемешивание вопросов: <Снято>\r\n"
                                     "\r\n"
                                     "Тип теста: Стандартный\r\n"
                                     "Формат результата: <Короткий>\r\n"
                                     "Подсчет баллов: <Оценка. Стандартные проценты оценки>"_qs);

    // Default options show a question limit of 50, and save type 0 reads as manual saving with the
    // full format.
    r.options = RunOptions{};
    r.options.arSort = true;
    r.saveType = 0;
    r.begin();
    const QString text = r.run.headerText(7, 1);
    QVERIFY(text.contains(u"Лимит времени теста: <Нет лимита>;  Лимит вопросов: 50\r\n"
                          "Кнопка \"Пропустить\": <Не видна>;  Перемешивание вопросов: <Включено>"_qs));
    QVERIFY(text.contains(u"Тип теста: Ручное сохранение\r\nФормат результата: <Полный>"_qs));
}

void TestTestRun::questionCaptionAndPointsNote_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<int>("balls");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("zeroPoints");

    // BLS -1 asks for a points table only on kind R. 0, above 100 and kind V all carry no points
    // and set zeroPoints. BALLS 0 drops both the note and the warning.
    QTest::newRow("points") << "R3 NVNNNNNN 10" << 1 << "Вопрос  1  из  2.  Баллов за ответ: 10" << false;
    QTest::newRow("points table") << "R3 NVNNNNNN -1" << 1
                                  << "Вопрос  1  из  2.  Баллы начисляются в зависимости от ответа" << false;
    QTest::newRow("-1 is no table for F") << "F3 NVNNNNNN -1" << 1 << "Вопрос  1  из  2" << true;
    QTest::newRow("no points") << "R3 NVNNNNNN 0" << 1 << "Вопрос  1  из  2" << true;
    QTest::newRow("above 100") << "R3 NVNNNNNN 101" << 1 << "Вопрос  1  из  2" << true;
    QTest::newRow("V carries none whatever BLS says") << "V1 - 10" << 1 << "Вопрос  1  из  2" << true;
    QTest::newRow("no scoring, no note") << "R3 NVNNNNNN 10" << 0 << "Вопрос  1  из  2" << false;
}

void TestTestRun::questionCaptionAndPointsNote()
{
    QFETCH(QString, record);
    QFETCH(int, balls);
    Run r(rec(1, record) + rec(2, u"R3 NVNNNNNN 10"_qs), balls);
    QCOMPARE(r.begin(), TestRun::Next::Question);
    QTEST(r.run.questionCaption(), "caption");
    QTEST(r.run.score().zeroPoints, "zeroPoints");
}

void TestTestRun::timeRunsOutAfterThreeOfTen()
{
    // Ten questions worth 10, a limit of one minute; three right answers, then the time runs out.
    Run r(radios(10));
    r.options.limTime = true;
    r.options.cntTime = 1;
    r.begin();
    // Both texts read "-" until the first tick.
    QCOMPARE(r.run.elapsedText(), u"-"_qs);
    QCOMPARE(r.run.remainingText(), u"-"_qs);
    // The first tick reads 0 seconds, so elapsed is the tick count less one.
    QVERIFY(!r.wait(1));
    QCOMPARE(r.run.elapsedText(), u"0 сек "_qs);
    QCOMPARE(r.run.remainingText(), u"1 мин  0 сек "_qs);
    for (int i = 0; i < 3; ++i) {
        // 1+9 ticks give question 1 ten seconds of thinking, and each later question gets ten more
        // ticks.
        QVERIFY(!r.wait(i == 0 ? 9 : 10));
        QCOMPARE(r.next(take(2)), TestRun::Next::Question);
        QCOMPARE(r.last.thinkSeconds, 10);
    }
    // The limit ends the run on the 61st tick, with the fourth question on screen.
    QVERIFY(!r.wait(30));
    // 1+9+10+10+30+1 = 61 ticks give elapsed 60, which is the one-minute limit.
    QVERIFY(r.wait(1));
    QCOMPARE(r.run.elapsed(), 60);
    // The timeout is reported only once.
    QVERIFY(!r.run.tick());
    // The question still on screen is not judged, so answered stays 3.
    QCOMPARE(r.next(take(2)), TestRun::Next::Ended);
    r.finish();

    const RunScore &s = r.run.score();
    QCOMPARE(s.answered, 3);
    QCOMPARE(s.right, 3);
    // The timed-out run ends in state 2; the stopped run below ends in 0.
    QCOMPARE(r.run.endState(), 2);
    QCOMPARE(s.gained, 30);
    QCOMPARE(s.maxPoints, 100);
    // 30 of 100 points is 30 percent and grade 2. The end time is 61 ticks after the start, while
    // the duration shows the 60 elapsed.
    QCOMPARE(r.run.percent(), 30);
    QCOMPARE(r.run.grade(), 2);
    QCOMPARE(r.run.texts().summary,
             u"Получены ответы на 3 вопроса из 10\r\n"
             "Время начала/завершения, длительность: 05.03.2026 9:07:02/9:08:03, 1 мин  0 сек \r\n"
             "\r\n<Внимание!>\r\n -> Не получены ответы на все вопросы"_qs);
    QCOMPARE(r.run.texts().points,
             u"Вы набрали 30 баллов  [max=100]\r\nОценка: 2*\r\n*Итоговую оценку выставит учитель"_qs);
    // The two Table.log lines, bullets as 0x95; line 5 gives the end as a time alone (it once
    // repeated the date).
    QCOMPARE(cp1251::encode(r.run.logTail()), QByteArray("3/10\x95"
                                                         "3\x95"
                                                         "0\x95"
                                                         "0\x95"
                                                         "0\x95\r\n")
                                                  + cp1251::encode(u"05.03.2026 9:07:02/9:08:03, 1 мин  0 сек "_qs)
                                                  + QByteArray("\x95"
                                                               "30%, 30/100\x95"
                                                               "2\x95"));
}

void TestTestRun::stoppedAfterTwoOfFive()
{
    // One right answer, one skipped, then the participant stops the run.
    Run r(radios(5));
    r.options.skip = true;
    r.begin();
    r.next(take(2));
    r.next(skip());
    // stop() clears the screen, so the next move ends the run without judging its capture.
    r.run.stop();
    QVERIFY(!r.run.questionOnScreen());
    QCOMPARE(r.next(take(2)), TestRun::Next::Ended);
    r.finish();
    r.composer.finalBlock(r.run.endState(), u"Сидоров"_qs, u"Проверка"_qs, r.run.texts());

    QCOMPARE(r.run.endState(), 0);
    // The skipped question counts as answered and as wrong.
    QCOMPARE(r.run.score().answered, 2);
    QVERIFY(r.run.texts().summary.startsWith(u"Получены ответы на 2 вопроса из 5\r\n"_qs));
    QVERIFY(r.run.texts().summary.endsWith(
        u"\r\n\r\n<Внимание!>\r\n -> Не получены ответы на все вопросы\r\n -> Были пропущенные вопросы"_qs));
    QCOMPARE(r.run.texts().counts, u"\r\nПравильных ответов: 1\r\nНеправильных ответов: 1\r\nИз них пропущенных: 1"
                                   "\r\nНепроверяемый ввод с клавиатуры: 0"_qs);
    QCOMPARE(r.run.percent(), 20); // 10 of 50
    QVERIFY(r.report.text().contains(u"ТЕСТ ПРЕРВАН! <Принудительное завершение теста"_qs));
    QVERIFY(r.run.logTail().startsWith(u"2/5•1•1•1•0•\r\n"_qs));
}

void TestTestRun::readErrorSwitchesScoringOff()
{
    // Record 2 is a radio question with one answer: a read error that the run gets over.
    Run r(rec(1, u"F3 VNVNNNNN 10"_qs) + rec(2, u"R1 VNNNNNNN 10"_qs) + rec(3, u"R3 NVNNNNNN 10"_qs));
    r.begin();
    Capture both;
    // Record 1 is F with answers 1 and 3 right, so taking both is right. The advance then loads
    // record 2.
    both.taken = {true, false, true};
    QCOMPARE(r.next(both), TestRun::Next::ReadError);
    // A radio question with a single answer fails its load, and scoring stays off for the rest of
    // the run.
    QCOMPARE(r.run.readError(), QuestionSetup::Error::TooFewAnswers);
    QCOMPARE(r.run.score().scoring, Scoring::None);
    QVERIFY(r.report.text().endsWith(u"\n---------\n Ошибка чтения вопроса 2\n"_qs));

    // The broken question is judged with what the load left: kind R, a key of zeros.
    QCOMPARE(r.next(take(1)), TestRun::Next::Question);
    QCOMPARE(r.last.kind, QuestionKind::Radio);
    QVERIFY(r.last.wrong);
    QVERIFY(!r.last.scoring);
    QCOMPARE(r.next(take(2)), TestRun::Next::Ended);
    r.finish();
    // Records 1 and 3 are right and the broken record 2 is wrong.
    QCOMPARE(r.run.score().right, 2);
    QCOMPARE(r.run.score().wrong, 1);
    // Without scoring, the points and result texts stay empty and the tail shows "-" for percent
    // and grade.
    QVERIFY(r.run.texts().points.isEmpty());
    QVERIFY(r.run.texts().result.isEmpty());
    QVERIFY(r.run.logTail().endsWith(u"•-•-•"_qs));
    QVERIFY(!r.report.text().section(u"Ошибка чтения вопроса 2"_qs, 1).contains(u"Баллы"_qs));
}

void TestTestRun::brokenFirstQuestionCanBeAnsweredAndCountsWrong()
{
    // No question before it left answers on screen: without care the participant could not
    // answer at all, and the empty comparison would count the question as right.
    Run r(rec(1, u"R1 VNNNNNNN 10"_qs) + rec(2, u"R3 NVNNNNNN 10"_qs));
    QCOMPARE(r.begin(), TestRun::Next::ReadError);
    // An empty capture is accepted, so the participant can move past the broken question.
    QCOMPARE(Judge::checkAnswer(r.run.question(), Capture()), Judge::AnswerCheck::Accepted);
    QCOMPARE(r.next(), TestRun::Next::Question);
    QVERIFY(r.last.wrong);
    QCOMPARE(r.run.score().wrong, 1);
    QCOMPARE(r.run.score().right, 0);
}

void TestTestRun::unreachedQuestions_data()
{
    QTest::addColumn<QString>("rest");
    QTest::addColumn<int>("max");
    QTest::addColumn<bool>("zeroPoints");
    QTest::addColumn<int>("scoring");

    // Record 2 is on screen when the run is stopped; the records after it are never reached.
    const QString second = rec(2, u"R3 NVNNNNNN 20"_qs);
    // Record 1 (10) plus the unreached record 2 (20) gives 30, because maxPoints counts questions
    // never reached.
    QTest::newRow("plain points") << second << 30 << false << 1;
    // Record 4 takes its maximum, 7, from the [04] entry of its right answer 2, giving 10+20+7 =
    // 37. The V and the F worth 0 add nothing and set zeroPoints.
    QTest::newRow("points table, V skipped, F without points")
        << second + rec(3, u"V1 - 0"_qs) + rec(4, u"R3 NVNNNNNN -1"_qs) + rec(5, u"F3 VNNNNNNN 0"_qs) << 37 << true
        << 1;
    // A table turns scoring off for a record with two right answers, a RES one character short, or
    // no [03] section in Ballstab.ini.
    QTest::newRow("points table with two correct answers") << second + rec(3, u"R3 NVVNNNNN -1"_qs) << 0 << false << 0;
    QTest::newRow("points table RES too short") << second + rec(3, u"R3 NVNNNNN -1"_qs) << 0 << false << 0;
    QTest::newRow("points table missing") << second + rec(3, u"R3 NVNNNNNN -1"_qs) << 0 << false << 0;
    // BLS 101 counts as no points, so max stays 30 and zeroPoints is set.
    QTest::newRow("above 100") << second + rec(3, u"Z1 - 101"_qs) << 30 << true << 1;
}

void TestTestRun::unreachedQuestions()
{
    // One answered question worth 10; the run is stopped on the second, worth 20.
    QFETCH(QString, rest);
    Run r(rec(1, u"R3 NVNNNNNN 10"_qs) + rest, 1, QString(), u"[04]\r\nBLSTBL1=0\r\nBLSTBL2=7\r\nBLSTBL3=3\r\n"_qs);
    r.begin();
    r.next(take(2));
    r.run.stop();
    r.next();
    r.finish();
    QTEST(int(r.run.score().scoring), "scoring"); // as BALLS gives it
    // maxPoints matters only while scoring stays on.
    if (r.run.score().scoring != Scoring::None)
        QTEST(r.run.score().maxPoints, "max");
    QTEST(r.run.score().zeroPoints, "zeroPoints");
}

void TestTestRun::pointsTableRun()
{
    // Table 0, 5, 10, 2 with answer 3 correct: answer 2 is wrong but gains 5 of 10.
    const QString table = u"[01]\r\nBLSTBL1=0\r\nBLSTBL2=5\r\nBLSTBL3=10\r\nBLSTBL4=2\r\n"
                          "[02]\r\nBLSTBL1=0\r\nBLSTBL2=5\r\nBLSTBL3=10\r\nBLSTBL4=2\r\n"_qs;
    Run r(rec(1, u"R4 NNVNNNNN -1"_qs) + rec(2, u"R4 NNVNNNNN -1"_qs), 1, QString(), table);
    r.begin();
    // Answer 2 is wrong, but its table entry gives 5 of the maximum 10.
    r.next(take(2));
    QVERIFY(r.last.wrong);
    QCOMPARE(r.last.questionPoints, 5);
    r.next(take(3));
    QVERIFY(!r.last.wrong);
    r.finish();
    // 5 + 10 = 15 of 10 + 10 = 20 points, which is 75 percent.
    QCOMPARE(r.run.score().gained, 15);
    QCOMPARE(r.run.score().maxPoints, 20);
    QCOMPARE(r.run.percent(), 75);
    QVERIFY(r.report.text().contains(u"Неправильно  Баллы за ответ. Начислено: 5.  Максимум: 10\n"_qs));

    // A wrong answer worth as much as the right one spoils the table: no points at the end.
    Run bad(rec(1, u"R4 NNVNNNNN -1"_qs), 1, QString(), u"[01]\r\nBLSTBL1=0\r\nBLSTBL2=10\r\nBLSTBL3=10\r\n"_qs);
    bad.begin();
    bad.next(take(2));
    bad.finish();
    QCOMPARE(bad.run.score().scoring, Scoring::None);
    QVERIFY(bad.run.texts().points.isEmpty());
    // With scoring off, the end message has no points part.
    QVERIFY(!bad.run.endMessage().contains(u"Вы набрали"_qs));
}

void TestTestRun::typedQuestionWarnsOfZeroPoints()
{
    // Everything answered right, yet the V question carries no points: the warning is given.
    Run r(rec(1, u"R3 NVNNNNNN 10"_qs) + rec(2, u"V1 - 10"_qs), 1, u"[DESC]\r\nDS5=Отлично\r\n"_qs);
    r.begin();
    r.next(take(2));
    Capture typed;
    typed.typed = u"ответ"_qs;
    // A typed answer to V is not checked and counts as unverifiable.
    r.next(typed);
    r.finish();
    // V carries no points, so 10 of 10 gives 100 percent and grade 5, and DS5 supplies the result.
    QCOMPARE(r.run.percent(), 100);
    QCOMPARE(r.run.grade(), 5);
    QCOMPARE(r.run.score().unverifiable, 1);
    QVERIFY(r.run.texts().summary.endsWith(u"\r\n\r\n<Внимание!>\r\n -> Были вопросы с нулевым начислением баллов"_qs));
    QCOMPARE(r.run.texts().points,
             u"Вы набрали 10 баллов  [max=10]\r\nОценка: 5*\r\n*Итоговую оценку выставит учитель"_qs);
    QCOMPARE(r.run.texts().result, u"\r\nИтог теста:  Отлично"_qs);
}

void TestTestRun::sumBands_data()
{
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("band");
    QTest::addColumn<QString>("tail");

    // Against bounds 10..40, a sum of 40 equals BL4 and stays in band 4, 50 lies above it in band
    // 5, and 0 lands in band 1.
    QTest::newRow("40 of 50: band 4") << 4 << 4 << "80%, 40/50•-•";
    QTest::newRow("50 of 50: band 5") << 5 << 5 << "100%, 50/50•-•";
    QTest::newRow("nothing: band 1") << 0 << 1 << "0%, 0/50•-•";
}

void TestTestRun::sumBands()
{
    QFETCH(int, right);
    Run r(radios(5), 2, u"[DESC]\r\nBL1=10\r\nBL2=20\r\nBL3=30\r\nBL4=40\r\nDS1=Мало\r\nDS4=Много\r\nDS5=Всё\r\n"_qs);
    r.saveType = 0;
    r.begin();
    for (int i = 0; i < 5; ++i)
        r.next(take(i < right ? 2 : 1));
    r.finish();
    QTEST(r.run.band(), "band");
    // Under summing the grade stays 0, the tail's grade field is "-", and the points text shows no
    // grade.
    QCOMPARE(r.run.grade(), 0);
    QFETCH(QString, tail);
    QVERIFY(r.run.logTail().endsWith(tail));
    QCOMPARE(r.run.texts().result.isEmpty(), false);
    QVERIFY(!r.run.texts().points.contains(u"Оценка"_qs));
}

void TestTestRun::endMessage_data()
{
    QTest::addColumn<int>("saveType");
    QTest::addColumn<int>("balls");
    QTest::addColumn<QString>("shown"); // c counts, p points, r result
    QTest::addColumn<QString>("result"); // the result text as the final block gets it

    const QString prefixed = u"\r\nИтог теста:  Отлично"_qs;
    // When the end message shows the result, the text keeps its "Итог теста" prefix. Otherwise it
    // is the bare DS5, and without scoring it is empty.
    QTest::newRow("0 manual: all") << 0 << 1 << "cpr" << prefixed;
    QTest::newRow("1 autosave: all") << 1 << 1 << "cpr" << prefixed;
    QTest::newRow("2 poll: none") << 2 << 1 << ""
                                  << "Отлично";
    QTest::newRow("3 counts only") << 3 << 1 << "c"
                                   << "Отлично";
    QTest::newRow("4 points only") << 4 << 1 << "p"
                                   << "Отлично";
    QTest::newRow("5 result only") << 5 << 1 << "r" << prefixed;
    QTest::newRow("8 points and result") << 8 << 1 << "pr" << prefixed;
    QTest::newRow("9 all") << 9 << 1 << "cpr" << prefixed;
    QTest::newRow("9 without scoring") << 9 << 0 << "c"
                                       << "";
}

void TestTestRun::endMessage()
{
    QFETCH(int, saveType);
    QFETCH(int, balls);
    QFETCH(QString, shown);
    Run r(radios(2, 5), balls, u"[DESC]\r\nDS5=Отлично\r\n"_qs);
    r.saveType = saveType;
    r.begin();
    // 3+2 ticks with the first reading 0 give a 4-second duration, while the end time is five
    // seconds after the start.
    r.wait(3);
    r.next(take(2));
    r.wait(2);
    r.next(take(2));
    r.finish();

    const QString summary = u"Получены ответы на 2 вопроса из 2\r\nВремя начала/завершения, длительность: "
                            "05.03.2026 9:07:02/9:07:07, 4 сек "_qs;
    const QString counts =
        u"\r\nПравильных ответов: 2\r\nНеправильных ответов: 0\r\nНепроверяемый ввод с клавиатуры: 0"_qs;
    QString message = summary;
    if (shown.contains(u'c'))
        message += u"\r\n"_qs + counts;
    if (shown.contains(u'p'))
        message += u"\r\n\r\nВы набрали 10 баллов  [max=10]\r\nОценка: 5"_qs;
    if (shown.contains(u'r'))
        message += u"\r\n\r\nИтог теста:  Отлично"_qs;
    QCOMPARE(r.run.endMessage(), message);
    QTEST(r.run.texts().result, "result");

    // The report's final block always gets counts, points and the result as they are.
    r.composer.finalBlock(r.run.endState(), u"Иванов"_qs, u"Проверка"_qs, r.run.texts());
    const QString report = r.report.text();
    QVERIFY(report.contains(u"ТЕСТ ЗАВЕРШЕН <Получены ответы на все вопросы> "_qs));
    QVERIFY(report.contains(u"Правильных ответов: 2"_qs));
    // Points reach the report only when BALLS scores.
    QCOMPARE(report.contains(u"Вы набрали 10 баллов"_qs), balls != 0);
}

QTEST_GUILESS_MAIN(TestTestRun)
#include "tst_testrun.moc"
