// Covers the run journal: a run cut off at any point and rebuilt from its journal gives the
// same report, counters and end texts as the run that was never cut off (with one line where
// it was taken up again), for every way a run ends, with shuffled questions, skips, typing,
// matching and a broken record; a test changed meanwhile is refused; any bytes read as a
// journal give a journal or an error; a journal set aside never replaces another.
#include "clock/Clock.h"
#include "Fixture.h"
#include "run/ReportComposer.h"
#include "run/ReportRecorder.h"
#include "run/RunJournal.h"
#include "run/RunReplay.h"
#include "run/TestRun.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// The run starts at kStart and is finished at kEnd. kResumed, between them, is when a cut run is
// taken up again.
const QDateTime kStart(QDate(2026, 3, 5), QTime(9, 7, 2));
const QDateTime kEnd(QDate(2026, 3, 5), QTime(9, 30, 0));
const QDateTime kResumed(QDate(2026, 3, 5), QTime(9, 20, 15));

// Seven questions of every kind; record 6 has no correct answer marked, a read error.
QString testIni()
{
    // Seven sections, each with STS=+. FLG gives each question's kind, so the test has radio,
    // boxes, matching, typed and free-answer questions, and section 05 has no BLS line.
    return u"[AAA]\r\nDESC=Проверка\r\n"
           "[01]\r\nSTS=+\r\nVPR=Радио\r\nFLG=R\r\nCNT=3\r\nRES=NVNNNNNN\r\nBLS=10\r\nOTV1=первый\r\n"
           "[02]\r\nSTS=+\r\nVPR=Флажки\r\nFLG=F\r\nCNT=4\r\nRES=VNVNNNNN\r\nBLS=10\r\n"
           "[03]\r\nSTS=+\r\nVPR=Соответствие\r\nFLG=S\r\nCNT=3\r\nSOOTV=210NNNNN\r\nBLS=10\r\n"
           "[04]\r\nSTS=+\r\nVPR=Слово\r\nFLG=Z\r\nCNT=1\r\nBLS=10\r\n"
           "[05]\r\nSTS=+\r\nVPR=Свободный ответ\r\nFLG=V\r\nCNT=1\r\n"
           "[06]\r\nSTS=+\r\nVPR=Сломанный\r\nFLG=R\r\nCNT=3\r\nRES=NNNNNNNN\r\nBLS=10\r\n"
           "[07]\r\nSTS=+\r\nVPR=Еще радио\r\nFLG=R\r\nCNT=3\r\nRES=NNVNNNNN\r\nBLS=10\r\n"_qs;
}

QString appIni()
{
    return u"[DESC]\r\nDS1=Плохо\r\nDS2=Слабо\r\nDS3=Средне\r\nDS4=Хорошо\r\nDS5=Отлично\r\n"
           "[03]\r\nSTV0=альфа\r\nSTV1=бета\r\nSTV2=гамма\r\n[04]\r\nSTV0=Ель\r\n"_qs;
}

// What the participant does at position p with the question on screen.
struct Move
{
    Capture capture;
    QByteArray typedRtf;
};

// The move depends only on the question and its position, so every driver makes the same moves.
// Positions divisible by 4 are skipped. A radio question with three answers takes answer (2p) mod
// 3, so at p = 1 it takes answer 2.
Move moveFor(const QuestionState &q, int p)
{
    Move m;
    if (p % 4 == 0) {
        m.capture.skipped = true;
        return m;
    }
    switch (q.kind) {
    // std::max keeps the modulo from dividing by zero when a question has no answers counted.
    case QuestionKind::Radio: m.capture.taken[(p * 2) % std::max(q.answerCount, 1)] = true; break;
    case QuestionKind::Boxes: m.capture.taken[0] = m.capture.taken[p % 4] = true; break;
    case QuestionKind::Matching:
        for (int i = 0; i < q.answerCount; ++i)
            m.capture.selected[i] = (i + p) % 3;
        break;
    case QuestionKind::Typed:
        m.capture.typed = p % 2 ? u"ель"_qs : u"сосна"_qs;
        m.typedRtf = "{\\rtf1 typed " + QByteArray::number(p) + "}";
        break;
    }
    return m;
}

// When the run reports a read error, the box texts are fixed: read error for box 0 and an empty
// RTF for the others. Otherwise the question or answer file is read.
QByteArray boxFile(const QString &folder, int number, int box, bool readError)
{
    if (readError)
        return box == 0 ? QByteArray("{\\rtf1 read error}") : QByteArray("{\\rtf1 }");
    return fixture::readAll(box == 0 ? TestFolder::questionTextPath(folder, number)
                                     : TestFolder::answerTextPath(folder, number, box));
}

// A run driven as the question window drives it: `seconds(p)` ticks on question p, then the
// move; the journal notes what the window would note.
struct Driver
{
    const QString folder;
    FixedClock clock;
    ReportRecorder report;
    // composer keeps report by reference; report is declared above it and so is constructed first.
    ReportComposer composer{report};
    TestRun run;
    RunJournal journal;
    // Holds what the last advance said comes next. answerUntil loops until it is Ended.
    TestRun::Next next = TestRun::Next::Question;

    explicit Driver(const QString &f)
        : folder(f)
    { }

    // The ticks spent on position p grow with p; for example, p = 3 takes 22 ticks.
    static int seconds(int p) { return 7 + 5 * p; }

    // The journal is begun on the prepared and started run before the first advance, so it holds
    // the question order before any answer.
    void begin(const RunOptions &options)
    {
        TestProperties test = TestFolder::readProperties(folder);
        run.prepare(folder, test, 1, options, clock);
        run.start(kStart);
        composer.header(run.headerText(7, 3), u"Иванов Иван, 9а"_qs, u"Проверка"_qs);
        journal = RunJournal();
        journal.compId = 7;
        journal.day = u"2026-03-05"_qs;
        journal.category = u"Физика"_qs;
        journal.testTitle = u"Проверка"_qs;
        journal.participantName = u"Иванов Иван"_qs;
        journal.participantGroup = u"9а"_qs;
        journal.dayNumber = 3;
        journal.begin(run);
        next = run.advance(composer, clock);
    }
    // Answers until `answers` were given (the next question is then loaded), or the run ends
    // (by the last answer, the time limit or a stop at position stopAt). Returns whether the
    // run ended; it is then finished, and the journal notes the end when noteEnd is set.
    bool answerUntil(int answers, int stopAt = 0, bool noteEnd = true)
    {
        while (next != TestRun::Next::Ended) {
            // The count is checked before any ticks, so the question loaded by the last advance is
            // left unanswered.
            if (int(journal.answers.size()) >= answers)
                return false;
            const int p = run.current();
            bool timeOut = false;
            // Ticking stops at the first tick that reports the time limit.
            for (int s = 0; s < seconds(p) && !timeOut; ++s)
                timeOut = run.tick();
            if (!timeOut && p == stopAt)
                run.stop();
            // After a time-out or a stop no question is on screen, so no answer is recorded and
            // advance is called at once.
            if (run.questionOnScreen()) {
                const Move m = moveFor(run.question(), p);
                // The loader gives box 1 the typed RTF when there is one. Other boxes come from
                // boxFile, read as an error when advance returned ReadError.
                const Judgement j = run.recordAnswer(m.capture, composer, [&](int box) {
                    return box == 1 && !m.typedRtf.isEmpty()
                               ? m.typedRtf
                               : boxFile(folder, run.question().number, box, next == TestRun::Next::ReadError);
                });
                journal.addAnswer(run, m.capture, j, m.typedRtf);
            }
            next = run.advance(composer, clock);
        }
        run.finish(kEnd);
        // With noteEnd false the run is finished but the journal still reads Running, as after a
        // crash between the end and its note.
        if (noteEnd)
            journal.markFinished(run);
        return true;
    }
};

// The report's steps without the lines a resume or restore adds.
QStringList withoutNotes(QStringList trace)
{
    // A note's addLine sits one entry after the toEnd that starts its five entries. For example,
    // with the addLine at 10, entries 9 to 13 go, and i becomes 8, so the loop resumes at 9, the
    // entry that followed the note.
    for (int i = 0; i < trace.size(); ++i) {
        if (trace[i].startsWith(u"addLine(\"\n<Тест был прерван"_qs)
            || trace[i].startsWith(u"addLine(\"\n<Результаты теста восстановлены"_qs)) {
            trace.remove(i - 1, 5); // toEnd, addLine, setFormat, toEnd, setFormat
            i -= 2;
        }
    }
    return trace;
}

} // namespace

class TestRunJournal : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void rebuiltRunEqualsTheUninterruptedOne_data();
    void rebuiltRunEqualsTheUninterruptedOne();
    void resumedTwiceKeepsBothLines();
    void changedTestIsRefused();
    void anyBytesGiveAJournalOrAnError_data();
    void anyBytesGiveAJournalOrAnError();
    void writtenWholeAndSetAsideWithoutReplacing();
    void textNamesEveryAnswer();

private:
    // m_dir lives as long as the test object, so the folder written in initTestCase serves every
    // test.
    QTemporaryDir m_dir;
    QString m_folder;
};

void TestRunJournal::initTestCase()
{
    m_folder = m_dir.filePath(u"Testes/Физика/t1"_qs) + u'/';
    QVERIFY(fixture::writeCp1251(m_folder + u"test.ini"_qs, testIni()));
    QVERIFY(fixture::writeCp1251(m_folder + u"app.ini"_qs, appIni()));
    // Every record gets a question file and four answer files with distinct RTF text, so a report
    // trace shows which box was read.
    for (int n = 1; n <= 7; ++n)
        for (int box = 0; box <= 4; ++box)
            QVERIFY(fixture::writeCp1251(box == 0 ? TestFolder::questionTextPath(m_folder, n)
                                                  : TestFolder::answerTextPath(m_folder, n, box),
                                         QString::asprintf("{\\rtf1 record %d box %d}", n, box)));
}

void TestRunJournal::rebuiltRunEqualsTheUninterruptedOne_data()
{
    QTest::addColumn<int>("cutAfter"); // answers in the journal when the run is cut off
    QTest::addColumn<bool>("ended"); // the journal had noted the end (result not saved) when cut off
    QTest::addColumn<bool>("shuffled"); // questions and answers shuffled
    QTest::addColumn<int>("limit"); // time limit in minutes, 0 none
    QTest::addColumn<int>("stopAt"); // the participant stops at this position, 0 never

    QTest::newRow("before the first answer") << 0 << false << false << 0 << 0;
    QTest::newRow("after one answer") << 1 << false << false << 0 << 0;
    QTest::newRow("past the broken record and a skip") << 6 << false << false << 0 << 0;
    QTest::newRow("all answered, end not yet noted") << 7 << false << false << 0 << 0;
    QTest::newRow("shuffled, after three") << 3 << false << true << 0 << 0;
    QTest::newRow("time limit, after two") << 2 << false << false << 2 << 0;
    QTest::newRow("ended: all answered") << 7 << true << true << 0 << 0;
    QTest::newRow("ended: time ran out") << 7 << true << false << 2 << 0;
    QTest::newRow("ended: stopped") << 7 << true << false << 0 << 3;
}

void TestRunJournal::rebuiltRunEqualsTheUninterruptedOne()
{
    QFETCH(int, cutAfter);
    QFETCH(bool, ended);
    QFETCH(bool, shuffled);
    QFETCH(int, limit);
    QFETCH(int, stopAt);
    RunOptions options;
    // One flag shuffles both questions and answers, and skipping is always allowed.
    options.arSort = options.exOtv = shuffled;
    options.skip = true;
    options.limTime = limit > 0;
    options.cntTime = limit;

    Driver whole(m_folder);
    whole.begin(options);
    // 99 is more answers than there are questions, so the run goes to its end.
    QVERIFY(whole.answerUntil(99, stopAt));

    Driver cut(m_folder);
    cut.begin(options);
    cut.answerUntil(cutAfter, stopAt, ended);
    QCOMPARE(cut.journal.state, ended ? RunJournal::State::Finished : RunJournal::State::Running);
    // What a crash leaves: the journal's bytes on disk.
    const QByteArray bytes = cut.journal.toBytes();
    QString error;
    const std::optional<RunJournal> journal = RunJournal::fromBytes(bytes, &error);
    QVERIFY2(journal, qPrintable(error));
    QCOMPARE(journal->toBytes(), bytes);

    Driver resumed(m_folder);
    const RunReplay::Result r = RunReplay::rebuild(
        *journal, resumed.run, resumed.composer, resumed.report, resumed.clock,
        [this](int number, int box, bool readError) { return boxFile(m_folder, number, box, readError); }, kResumed);
    QVERIFY2(r.ok, qPrintable(r.error));
    resumed.journal = *journal;
    resumed.next = r.next;
    // The run rebuilt at kResumed has the same elapsed time as the one cut off, so the time spent
    // away is not counted.
    QCOMPARE(resumed.run.elapsed(), cut.run.elapsed());
    if (!ended)
        QVERIFY(resumed.answerUntil(99, stopAt));
    else
        QVERIFY(resumed.run.finished());

    // Once its one note is taken out, the rebuilt report takes the same steps as the run never cut
    // off.
    QCOMPARE(withoutNotes(resumed.report.trace()), whole.report.trace());
    // An ended journal gets a restored note and a running one an interrupted note, each once.
    QCOMPARE(resumed.report.text().count(ended ? u"<Результаты теста восстановлены"_qs : u"<Тест был прерван"_qs), 1);
    QCOMPARE(resumed.run.logTail(), whole.run.logTail());
    QCOMPARE(resumed.run.endMessage(), whole.run.endMessage());
    QCOMPARE(resumed.run.score().gained, whole.run.score().gained);
    QCOMPARE(resumed.run.endState(), whole.run.endState());
}

void TestRunJournal::resumedTwiceKeepsBothLines()
{
    RunOptions options;
    Driver first(m_folder);
    first.begin(options);
    first.answerUntil(2);
    const auto loader = [this](int n, int b, bool e) { return boxFile(m_folder, n, b, e); };

    Driver second(m_folder);
    RunJournal journal = first.journal;
    QVERIFY(RunReplay::rebuild(journal, second.run, second.composer, second.report, second.clock, loader, kResumed).ok);
    // The driver does not note resumes itself, so the test adds the entry the window would: two
    // answers given, resumed at kResumed.
    journal.resumes.append({2, kResumed});
    second.journal = journal;
    // The rebuild's next is not kept here; the driver is told that a question comes next.
    second.next = TestRun::Next::Question;
    second.answerUntil(4);

    Driver third(m_folder);
    const QDateTime again = kResumed.addSecs(120);
    QVERIFY(RunReplay::rebuild(second.journal, third.run, third.composer, third.report, third.clock, loader, again).ok);
    const QString text = third.report.text();
    QVERIFY(text.contains(RunJournal::resumeLine(kResumed, 2).trimmed()));
    QVERIFY(text.contains(RunJournal::resumeLine(again, 4).trimmed()));
    // The first resume's line comes before the second's in the report.
    QVERIFY(text.indexOf(u"Ответов до прерывания: 2"_qs) < text.indexOf(u"Ответов до прерывания: 4"_qs));
}

void TestRunJournal::changedTestIsRefused()
{
    // A question taken out (or added) after the run began: the journal's answers would land
    // on other questions, so the run is not rebuilt and the journal says why.
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"t"_qs) + u'/';
    QVERIFY(fixture::writeCp1251(folder + u"test.ini"_qs, testIni()));
    Driver cut(folder);
    cut.begin(RunOptions{});
    cut.answerUntil(2);
    QVERIFY(fixture::writeCp1251(folder + u"test.ini"_qs,
                                 QString(testIni()).replace(u"[07]\r\nSTS=+"_qs, u"[07]\r\nSTS=-"_qs)));
    Driver resumed(folder);
    const auto r = RunReplay::rebuild(cut.journal, resumed.run, resumed.composer, resumed.report, resumed.clock, {});
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(u"тест изменен"_qs), qPrintable(r.error));

    QVERIFY(QDir(folder).removeRecursively());
    // With the folder gone, the error starts by saying that the test folder was not found.
    const auto gone = RunReplay::rebuild(cut.journal, resumed.run, resumed.composer, resumed.report, resumed.clock, {});
    QVERIFY(!gone.ok);
    QVERIFY(gone.error.startsWith(u"папка теста не найдена"_qs));
}

void TestRunJournal::anyBytesGiveAJournalOrAnError_data()
{
    // A real journal after three answers, used as the base for the broken variants.
    Driver d(m_folder);
    d.begin(RunOptions{});
    d.answerUntil(3);
    const QByteArray good = d.journal.toBytes();

    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::newRow("whole") << good << true;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("cut in half") << good.left(good.size() / 2) << false;
    QTest::newRow("binary") << QByteArray("\x00\xff\x95{[\"", 6) << false;
    QTest::newRow("other JSON") << QByteArray("{\"format\":\"x\"}") << false;
    QTest::newRow("no test folder") << QByteArray(good).replace("testFolder", "folder") << false;
    // This row relies on toBytes writing "count": 7 with a space after the colon. A count of 70
    // exceeds the seven questions.
    QTest::newRow("count above the questions") << QByteArray(good).replace("\"count\": 7", "\"count\": 70") << false;
    QTest::newRow("wrong types everywhere")
        << QByteArray("{\"format\":\"veritor-run-journal\",\"version\":1,\"compId\":\"x\",\"answers\":7,"
                      "\"numbers\":{},\"options\":[]}")
        << false;
    QByteArray many = good;
    // 500 extra answers, each with an order of 11 items, are put in front of the real ones. The
    // journal is still accepted but is cut to at most 99 answers with orders of at most 8 items.
    many.replace("\"answers\": [",
                 "\"answers\": [" + QByteArray("{\"order\":[1,2,3,4,5,6,7,8,9,10,11]},").repeated(500));
    QTest::newRow("too many answers are cut") << many << true;
}

void TestRunJournal::anyBytesGiveAJournalOrAnError()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QString error;
    const auto j = RunJournal::fromBytes(bytes, &error);
    QCOMPARE(bool(j), valid);
    // An error text is given exactly when no journal is returned.
    QCOMPARE(error.isEmpty(), valid);
    if (j) {
        QVERIFY(j->answers.size() <= 99);
        for (const JournalAnswer &a : j->answers)
            QVERIFY(a.order.size() <= 8);
        QVERIFY(!j->text().isEmpty());
    }
}

void TestRunJournal::writtenWholeAndSetAsideWithoutReplacing()
{
    QTemporaryDir dir;
    const QString path = RunJournal::filePath(dir.filePath(u"Results"_qs), 7);
    QVERIFY(path.endsWith(u"/Results/CompID_07-Run.journal"_qs));
    Driver d(m_folder);
    d.begin(RunOptions{});
    QString error;
    QVERIFY2(d.journal.write(path, &error), qPrintable(error)); // makes the folder
    d.answerUntil(2);
    QVERIFY(d.journal.write(path));
    const auto back = RunJournal::read(path);
    QVERIFY(back);
    QCOMPARE(back->answers.size(), 2);
    // Hidden files are listed too, so a temporary file left behind by write would show up.
    QCOMPARE(QDir(dir.filePath(u"Results"_qs)).entryList(QDir::Files | QDir::Hidden).size(), 1); // no temporary left

    const QDateTime at(QDate(2026, 3, 5), QTime(10, 15, 0));
    // setAside renames the journal with the given moment, written as 2026-03-05_10-15-00, which
    // leaves the original path free.
    const QString aside = RunJournal::setAside(path, at);
    QVERIFY(aside.endsWith(u"CompID_07-Run-2026-03-05_10-15-00.journal"_qs));
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(d.journal.write(path));
    const QString second = RunJournal::setAside(path, at);
    // A second journal set aside at the same moment gets -2 added instead of replacing the first.
    QVERIFY(second.endsWith(u"CompID_07-Run-2026-03-05_10-15-00-2.journal"_qs));
    QVERIFY(RunJournal::read(aside) && RunJournal::read(second));
}

void TestRunJournal::textNamesEveryAnswer()
{
    Driver d(m_folder);
    d.begin(RunOptions{});
    d.answerUntil(4);
    // The state is set to Running so that question() asks whether to go on from where the run
    // stopped.
    d.journal.state = RunJournal::State::Running;
    const QString q = d.journal.question();
    // Four answers given without shuffling leave the run on question 5.
    QVERIFY2(q.startsWith(u"Тест \"Проверка\" участника Иванов Иван, 9а был прерван на вопросе 5. Продолжить?"_qs),
             qPrintable(q));
    const QString text = d.journal.text();
    QVERIFY(text.contains(u"Порядок вопросов (7): 1, 2, 3, 4, 5, 6, 7"_qs));
    QVERIFY(text.contains(u"1. вопрос 1"_qs));
    QVERIFY(text.contains(u"4. вопрос 4"_qs));
    // moveFor skips positions divisible by 4, so one of the four answers is a skip.
    QVERIFY(text.contains(u"пропущен"_qs));
    QVERIFY(text.contains(u"соответствия 1->"_qs));
}

QTEST_GUILESS_MAIN(TestRunJournal)
#include "tst_runjournal.moc"
