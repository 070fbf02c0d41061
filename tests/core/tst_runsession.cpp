// Covers the tester's run session without a window: every refusal of the start checks with its
// message and in its order, the save at the end of a run for each kind of save type, a failed
// save that keeps the result (and says truly whether the journal keeps it), and the journal
// through a run, a crash and the next start, on a fixed clock.
#include "clock/Clock.h"
#include "files/Cp1251.h"
#include "files/IniFile.h"
#include "Fixture.h"
#include "results/AnswersLog.h"
#include "results/ResultsStore.h"
#include "run/RunSession.h"
#include "settings/TesterSettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

using Refusal = RunSession::StartRefusal;
using Outcome = RunSession::SaveOutcome;
using Mode = RunSession::SaveMode;

namespace {

const QString kDay = u"2026-03-05"_qs;

// A home folder with one category "Физика" holding the test t1: two radio questions worth 10
// points each, answer 2 right in both.
struct Home
{
    QTemporaryDir dir;
    QString path() const { return dir.path() + u'/'; }
    QString file(const QString &relative) const { return dir.filePath(relative); }
    QString resultDir() const { return file(u"Results/2026-03-05/Физика/t1/"_qs); }

    explicit Home(int type = 1, int compId = 7)
    {
        fixture::writeCp1251(file(u"CompID.ini"_qs), u"[ID]\r\nCOMPID="_qs + QString::number(compId) + u"\r\n"_qs);
        QString ini = u"[AAA]\r\nDESC=Проверка\r\nTYPE="_qs + QString::number(type) + u"\r\nBALLS=1\r\nRAZB=0\r\n"_qs;
        for (int n = 1; n <= 2; ++n)
            ini += u"[0"_qs + QString::number(n)
                   + u"]\r\nSTS=+\r\nVPR=Вопрос номер\r\nCNT=3\r\nFLG=R\r\nRES=NVNNNNNN\r\nBLS=10\r\n"_qs;
        fixture::writeCp1251(file(u"Testes/Физика/t1/test.ini"_qs), ini);
    }
};

// The tester's settings as read at start, and a session on them, the test chosen.
struct Tester
{
    QString programDir;
    ComputerIdentity identity;
    TesterSettings settings;
    QString day = kDay;
    FixedClock clock;
    RunSession session;
    TestRun::Next next = TestRun::Next::Question;

    explicit Tester(const Home &home, bool choose = true)
        : programDir(home.path())
        , session(programDir, identity, settings, day, clock)
    {
        identity.read(programDir);
        settings.read(identity, programDir);
        session.scanCategories();
        if (!choose)
            return;
        session.chooseCategory(0);
        session.chooseTest(0);
        session.setParticipant({u"Иванов Иван"_qs, u"9а"_qs});
    }

    // Starts the run as the start window does after Yes to the confirmation.
    void begin(bool exam = false, const QString &examUnavailable = QString())
    {
        QCOMPARE(session.prepare(), Refusal::None);
        session.begin();
        session.beginExam(exam, examUnavailable);
        next = session.run().advance(session.composer(), clock);
    }
    // Lets `seconds` of the run's clock pass, as the question window's ticker does.
    void tick(int seconds)
    {
        for (int s = 0; s < seconds; ++s) {
            clock.advance(1);
            session.run().tick();
            session.ticked();
        }
    }
    // Answers `count` questions with `answer` (1-based), as the question window does, each
    // after `seconds` of the clock; ends and reports the run when the last one was answered.
    void answer(int count, int answer = 2, int seconds = 5)
    {
        TestRun &run = session.run();
        for (int i = 0; i < count && next != TestRun::Next::Ended; ++i) {
            tick(seconds);
            Capture capture;
            capture.taken[answer - 1] = true;
            const Judgement j = run.recordAnswer(
                capture, session.composer(), [](int box) { return "{\\rtf1 box " + QByteArray::number(box) + "}"; });
            session.answered(capture, j, QByteArray());
            next = run.advance(session.composer(), clock);
        }
        if (next == TestRun::Next::Ended) {
            run.finish(clock.now());
            session.ended();
            session.finishReport();
        }
    }
    QString report() { return session.report()->toPlainText(); }
};

std::optional<RunJournal> journalOf(const Tester &t) { return RunJournal::read(t.session.journalPath()); }

// What each row of the start checks changes in the home and the session before the start.
enum class Setup {
    Ready,
    NoTestsFolder,
    EmptyCategory, // the only category holds no test
    NoCategoryChosen,
    NoTestChosen,
    NoName,
    TestIniGone,
    ResultsFolderBlocked, // a file stands where the results folder should be
    NoAskableQuestion,
};

} // namespace

Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(RunSession::StartRefusal)
Q_DECLARE_METATYPE(RunSession::SaveOutcome)

class TestRunSession : public QObject
{
    Q_OBJECT
private slots:
    void startRefusals_data();
    void startRefusals();
    void runEndSavesAsTheTypeSays_data();
    void runEndSavesAsTheTypeSays();
    void emptyReportSavesNothing();
    void failedSaveKeepsTheResult_data();
    void failedSaveKeepsTheResult();
    void journalFollowsTheRunAcrossACrash();
    void everyAnswerKeptBesideTheLog();
    void answersCompletedAfterACrashInTheSave();
    void examLinesInTheReport_data();
    void examLinesInTheReport();
};

void TestRunSession::startRefusals_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<int>("compId");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("counter"); // LST7 in result.ini, none when empty
    QTest::addColumn<Refusal>("refusal");
    QTest::addColumn<QString>("text"); // the message, or how it begins

    const QString path = QDir::toNativeSeparators(u"2026-03-05/Физика/t1"_qs);
    QTest::newRow("99 saved today") << Setup::Ready << 7 << 1 << u"99"_qs << Refusal::DayLimit
                                    << u"Ошибка чтения папки результатов тестов  "_qs + path
                                           + u"\r\nВозможная причина - сохранено больше 99 тестов за сегодня\r\n"
                                             "<Число сохраненных тестов за день:  99>"_qs;
    QTest::newRow("counter below 0") << Setup::Ready << 7 << 1 << u"-1"_qs << Refusal::DayLimit
                                     << u"Ошибка чтения папки результатов тестов  "_qs + path
                                            + u"\r\nВозможная причина - сохранено больше 99 тестов за сегодня\r\n"
                                              "<Число сохраненных тестов за день:  -1>"_qs;
    QTest::newRow("98 saved: one more may start") << Setup::Ready << 7 << 1 << u"98"_qs << Refusal::None << QString();
    QTest::newRow("CompID 0") << Setup::Ready << 0 << 1 << QString() << Refusal::NoCompId
                              << u"Идентификатор Veritor не должен быть равен 0!\r\nНажмите F2 и установите CompID "
                                 "от 1 до 99\r\nCompID должен быть уникальным для каждого компьютера с Veritor"_qs;
    QTest::newRow("CompID 0 comes before no name") << Setup::NoName << 0 << 1 << QString() << Refusal::NoCompId
                                                   << u"Идентификатор Veritor не должен быть равен 0!"_qs;
    QTest::newRow("no tests folder") << Setup::NoTestsFolder << 7 << 1 << QString() << Refusal::NoTests
                                     << u"Не найдено тестов!"_qs;
    QTest::newRow("no name: the name window, no message")
        << Setup::NoName << 7 << 1 << QString() << Refusal::NoName << QString();
    QTest::newRow("no category chosen") << Setup::NoCategoryChosen << 7 << 1 << QString() << Refusal::NoCategory
                                        << u"Выберите категорию теста."_qs;
    QTest::newRow("category without tests")
        << Setup::EmptyCategory << 7 << 1 << QString() << Refusal::NoCategory << u"Выберите категорию теста."_qs;
    QTest::newRow("no test chosen") << Setup::NoTestChosen << 7 << 1 << QString() << Refusal::NoTest
                                    << u"Выберите тест из списка."_qs;
    QTest::newRow("test.ini gone: nothing said")
        << Setup::TestIniGone << 7 << 1 << QString() << Refusal::TestGone << QString();
    QTest::newRow("results folder blocked, saved at once")
        << Setup::ResultsFolderBlocked << 7 << 1 << QString() << Refusal::NoResultsFolder
        << u"Невозможно создать папку для сохранения тестов!"_qs;
    QTest::newRow("results folder blocked, saved by hand: it is made at the save")
        << Setup::ResultsFolderBlocked << 7 << 0 << QString() << Refusal::None << QString();
    QTest::newRow("no askable question") << Setup::NoAskableQuestion << 7 << 1 << QString() << Refusal::NoQuestions
                                         << u"Не найдено вопросов"_qs;
    QTest::newRow("ready") << Setup::Ready << 7 << 1 << QString() << Refusal::None << QString();
}

// Every refusal of the start, with its message (the empty title but for "Ошибка!"), leaves
// nothing behind: no run prepared, no journal, no folder made.
void TestRunSession::startRefusals()
{
    QFETCH(Setup, setup);
    QFETCH(int, compId);
    QFETCH(int, type);
    QFETCH(QString, counter);
    QFETCH(Refusal, refusal);
    QFETCH(QString, text);

    Home home(type, compId);
    if (!counter.isEmpty())
        fixture::writeCp1251(home.resultDir() + u"result.ini"_qs, u"[MAIN]\r\nLST7="_qs + counter + u"\r\n"_qs);
    if (setup == Setup::NoTestsFolder)
        QVERIFY(QDir(home.file(u"Testes"_qs)).removeRecursively());
    if (setup == Setup::EmptyCategory) {
        QVERIFY(QDir(home.file(u"Testes/Физика"_qs)).removeRecursively());
        QVERIFY(QDir().mkpath(home.file(u"Testes/Физика"_qs)));
    }
    if (setup == Setup::ResultsFolderBlocked)
        QVERIFY(fixture::writeCp1251(home.file(u"Results"_qs), u"not a folder"_qs));
    if (setup == Setup::NoAskableQuestion)
        for (const char16_t *record : {u"01", u"02"})
            IniFile::write(home.file(u"Testes/Физика/t1/test.ini"_qs), QString::fromUtf16(record), u"STS", u"-"_qs);

    Tester t(home, false);
    if (setup != Setup::NoCategoryChosen && setup != Setup::NoTestsFolder) {
        t.session.chooseCategory(0);
        if (setup != Setup::NoTestChosen)
            t.session.chooseTest(0);
    }
    if (setup != Setup::NoName)
        t.session.setParticipant({u"Иванов Иван"_qs, u"9а"_qs});
    if (setup == Setup::TestIniGone)
        QVERIFY(QFile::remove(home.file(u"Testes/Физика/t1/test.ini"_qs)));

    const Refusal got = t.session.prepare();
    QCOMPARE(got, refusal);
    const QString said = t.session.refusalText(got);
    QVERIFY2(text.isEmpty() ? said.isEmpty() : said.startsWith(text), qPrintable(said));
    QCOMPARE(RunSession::refusalTitle(got), refusal == Refusal::NoQuestions ? u"Ошибка!"_qs : QString());
    QVERIFY(!QFileInfo::exists(t.session.journalPath()));
    if (refusal != Refusal::None) {
        QCOMPARE(t.session.run().count(), 0);
        if (counter.isEmpty() && setup != Setup::ResultsFolderBlocked && refusal != Refusal::NoQuestions)
            QVERIFY(!QFileInfo::exists(home.file(u"Results/2026-03-05"_qs)));
    }
}

void TestRunSession::runEndSavesAsTheTypeSays_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<Outcome>("atEnd");
    QTest::addColumn<bool>("fullReportShown");
    QTest::newRow("0: by hand") << 0 << Outcome::WaitsForHand << true;
    QTest::newRow("1: at once, everything shown") << 1 << Outcome::Saved << true;
    QTest::newRow("3: at once, the summary with counts") << 3 << Outcome::SavedSummaryShown << false;
}

// The end of a run saves at once for types 1..9 and waits for the supervisor for type 0; the
// saved report is whole whatever the participant is left to see; the counter goes up by one
// and the journal goes once the result is saved, never before.
void TestRunSession::runEndSavesAsTheTypeSays()
{
    QFETCH(int, type);
    QFETCH(Outcome, atEnd);
    QFETCH(bool, fullReportShown);
    Home home(type);
    Tester t(home);
    QCOMPARE(t.session.savePossible(), type == 0);
    t.begin();
    t.answer(2);
    QVERIFY(t.report().contains(u"ТЕСТ ЗАВЕРШЕН"_qs));

    QCOMPARE(t.session.save(Mode::AtRunEnd), atEnd);
    const QString report = home.resultDir() + u"CompID_07-Num_01.rtf"_qs;
    if (type == 0) {
        QVERIFY(t.session.savePossible());
        QVERIFY(!QFileInfo::exists(report));
        QCOMPARE(journalOf(t)->state, RunJournal::State::Finished);
        QCOMPARE(t.session.dayCounter(), 0);
        QCOMPARE(t.session.save(Mode::ByHand), Outcome::Saved);
    }
    QVERIFY(!t.session.savePossible());
    QVERIFY(QFileInfo::exists(report));
    QCOMPARE(t.session.lastReportPath(), report);
    QVERIFY(!QFileInfo::exists(t.session.journalPath()));
    QCOMPARE(t.session.dayCounter(), 1);
    QCOMPARE(ResultsStore::readDayCounter(t.session.location(), 7), 1);

    const QString shown = t.report();
    QCOMPARE(shown.contains(u"ТЕСТ ЗАВЕРШЕН"_qs), fullReportShown);
    QCOMPARE(shown.contains(u">>Сохранение в файл: "_qs + report), fullReportShown);
    if (!fullReportShown) {
        QVERIFY(shown.startsWith(u"\nФамилия и имя:  Иванов Иван, 9а\nНазвание теста:  Проверка\n"_qs));
        QVERIFY(shown.contains(u"Правильных ответов: 2"_qs)); // counts: flag 1 of type 3
        QVERIFY(!shown.contains(u"Вы набрали"_qs));
        QVERIFY(shown.endsWith(u"Результаты теста сохранены."_qs));
    }
}

// Nothing was run: a save writes nothing, not even the folders.
void TestRunSession::emptyReportSavesNothing()
{
    Home home(0);
    Tester t(home);
    QCOMPARE(t.session.save(Mode::ByHand), Outcome::NothingToSave);
    QVERIFY(!QFileInfo::exists(home.file(u"Results"_qs)));
}

void TestRunSession::failedSaveKeepsTheResult_data()
{
    QTest::addColumn<bool>("journal");
    QTest::newRow("the journal keeps the result") << true;
    QTest::newRow("no journal could be written") << false;
}

// The results folder (elsewhere) is gone when the run ends: the save fails, the message goes
// to the report's end, the result can be saved again, and it says the result is "not lost"
// only while the journal, in the home's own Results folder, really keeps it. Once the cause is
// gone the next save goes through and takes the journal away.
void TestRunSession::failedSaveKeepsTheResult()
{
    QFETCH(bool, journal);
    Home home(1);
    QTemporaryDir shared;
    const QString results = shared.filePath(u"Results"_qs);
    fixture::writeCp1251(home.file(u"VeriOpt.ini"_qs),
                         u"[PATH]\r\nSELECTDIRRESULT=1\r\nSTRDIRRESULT="_qs + results + u"\r\n"_qs);
    if (!journal)
        QVERIFY(fixture::writeCp1251(home.file(u"Results"_qs), u"not a folder"_qs));
    Tester t(home);
    t.begin();
    QVERIFY(QDir(results).removeRecursively());
    QVERIFY(fixture::writeCp1251(results, u"not a folder"_qs));
    t.answer(2);

    QCOMPARE(t.session.save(Mode::AtRunEnd), Outcome::Failed);
    QVERIFY(t.session.savePossible());
    QVERIFY(!t.session.lastSaveMessage().isEmpty());
    const QString failure = t.session.failureText();
    QCOMPARE(failure.contains(u"Результат не потерян"_qs), journal);
    QCOMPARE(failure.contains(u"Журнала прохождения нет"_qs), !journal);
    QVERIFY(t.report().trimmed().endsWith(QString(failure).replace(u"\r\n"_qs, u"\n"_qs).trimmed()));
    QCOMPARE(t.session.journalNote().contains(QDir::toNativeSeparators(t.session.journalPath())), journal);
    if (journal)
        QCOMPARE(journalOf(t)->state, RunJournal::State::Finished);
    QCOMPARE(t.session.dayCounter(), 0);

    QVERIFY(QFile::remove(results));
    QCOMPARE(t.session.save(Mode::ByHand), Outcome::Saved);
    QVERIFY(t.session.failureText().isEmpty());
    QVERIFY(QFileInfo::exists(results + u"/2026-03-05/Физика/t1/CompID_07-Num_01.rtf"_qs));
    QCOMPARE(t.session.dayCounter(), 1);
    QVERIFY(!QFileInfo::exists(t.session.journalPath()));
}

// The journal is written at the start, after every answer, every ten seconds of the clock and
// at the end. A session after a crash finds it, goes on where it stopped, and saves a report
// that says where the run was taken up; the saved result takes the journal away.
void TestRunSession::journalFollowsTheRunAcrossACrash()
{
    Home home(1);
    {
        Tester t(home);
        t.begin();
        QCOMPARE(journalOf(t)->answers.size(), 0);
        QCOMPARE(journalOf(t)->elapsed, -1);
        t.tick(9);
        QCOMPARE(journalOf(t)->elapsed, -1); // nine seconds: not written yet
        t.tick(1);
        QCOMPARE(journalOf(t)->elapsed, t.session.run().elapsed());
        QVERIFY(journalOf(t)->elapsed >= 0);
        t.answer(1, 2, 0);
        QCOMPARE(journalOf(t)->answers.size(), 1);
        QCOMPARE(journalOf(t)->state, RunJournal::State::Running);
        // The program ends here without a word: the session is gone, the journal stays.
    }

    Tester t(home, false);
    t.clock.setNow(QDateTime(QDate(2026, 3, 5), QTime(9, 30, 0)));
    QVERIFY(t.session.journalLeft());
    std::optional<RunJournal> left = journalOf(t);
    QVERIFY(left);
    t.session.chooseCategory(t.session.findCategory(left->category));
    t.session.chooseTest(t.session.findTestFolder(left->testFolder));
    t.session.setSaveType(left->saveType);
    t.session.setParticipant({left->participantName, left->participantGroup});
    const RunSession::Resumption resumed =
        t.session.resume(std::move(*left), [](int, int, bool) { return QByteArray("{\\rtf1 box}"); });
    QVERIFY2(resumed.ok, qPrintable(resumed.error));
    QVERIFY(resumed.running);
    QCOMPARE(resumed.next, TestRun::Next::Question);
    t.next = resumed.next;
    QCOMPARE(t.session.run().current(), 2);
    QCOMPARE(journalOf(t)->resumes.size(), 1);

    t.answer(1);
    QCOMPARE(journalOf(t)->state, RunJournal::State::Finished);
    QCOMPARE(t.session.save(Mode::AtRunEnd), Outcome::Saved);
    QVERIFY(!QFileInfo::exists(t.session.journalPath()));
    const QString report = t.report();
    QVERIFY(report.contains(
        RunJournal::resumeLine(QDateTime(QDate(2026, 3, 5), QTime(9, 30, 0)), 1).section(u"\r\n"_qs, -1)));
    QVERIFY(report.contains(u"Получены ответы на 2 вопроса из 2"_qs));
    QCOMPARE(t.session.dayCounter(), 1);
}

// A saved run leaves one line in the day's Answers.jsonl: who, where, the totals, and each
// question in asking order with what was shown and taken, the judgement, points and seconds.
void TestRunSession::everyAnswerKeptBesideTheLog()
{
    Home home(1);
    Tester t(home);
    t.begin();
    t.answer(1, 2, 4); // right
    t.answer(1, 3, 7); // wrong
    QCOMPARE(t.session.save(Mode::AtRunEnd), Outcome::Saved);

    const QByteArray bytes = fixture::readAll(home.file(u"Results/2026-03-05/Answers.jsonl"_qs));
    QCOMPARE(bytes.count('\n'), 1);
    QVERIFY(bytes.endsWith('\n'));
    QJsonParseError error;
    const QJsonObject line = QJsonDocument::fromJson(bytes, &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    QCOMPARE(line["format"].toString(), u"veritor-answers"_qs);
    QCOMPARE(line["version"].toInt(), 1);
    QCOMPARE(line["report"].toString(), u"2026-03-05/Физика/t1/CompID_07-Num_01.rtf"_qs);
    QCOMPARE(line["compId"].toInt(), 7);
    QCOMPARE(line["name"].toString(), u"Иванов Иван"_qs);
    QCOMPARE(line["group"].toString(), u"9а"_qs);
    QCOMPARE(line["category"].toString(), u"Физика"_qs);
    QCOMPARE(line["test"].toString(), u"t1"_qs);
    QCOMPARE(line["title"].toString(), u"Проверка"_qs);
    QCOMPARE(line["scoring"].toString(), u"grade"_qs);
    QCOMPARE(line["points"].toInt(), 10);
    QCOMPARE(line["max"].toInt(), 20);
    QCOMPARE(line["percent"].toInt(), 50);
    QCOMPARE(line["right"].toInt(), 1);
    QCOMPARE(line["wrong"].toInt(), 1);
    QCOMPARE(line["end"].toString(), u"all answered"_qs);
    QCOMPARE(line["askable"].toArray(), QJsonArray({1, 2}));
    const QJsonArray questions = line["questions"].toArray();
    QCOMPARE(questions.size(), 2);
    const QList<int> order = t.session.run().numbers();
    const struct
    {
        int chosen, points, seconds;
        const char *result;
    } wanted[2]{{2, 10, 4, "right"}, {3, 0, 7, "wrong"}};
    for (int p = 0; p < 2; ++p) {
        const QJsonObject q = questions[p].toObject();
        QCOMPARE(q["pos"].toInt(), p + 1);
        QCOMPARE(q["rec"].toInt(), order[p]);
        QCOMPARE(q["kind"].toString(), u"R"_qs);
        QCOMPARE(q["shown"].toArray(), QJsonArray({1, 2, 3}));
        QCOMPARE(q["chosen"].toArray(), QJsonArray({wanted[p].chosen}));
        QCOMPARE(q["key"].toArray(), QJsonArray({2}));
        QCOMPARE(q["result"].toString(), QString::fromLatin1(wanted[p].result));
        QCOMPARE(q["points"].toInt(), wanted[p].points);
        QCOMPARE(q["max"].toInt(), 10);
        QCOMPARE(q["seconds"].toInt(), wanted[p].seconds);
        QCOMPARE(q["id"].toString().size(), 12);
    }
    // Both records have the same keys and no text files: the same identity.
    QCOMPARE(questions[0]["id"], questions[1]["id"]);
}

// A save cut off after its record (the answers' file was a folder, as a crash there leaves
// things) is completed at the next start from the journal: the line once, no second record.
void TestRunSession::answersCompletedAfterACrashInTheSave()
{
    Home home(1);
    const QString answers = home.file(u"Results/2026-03-05/Answers.jsonl"_qs);
    {
        Tester t(home);
        t.begin();
        QVERIFY(QDir().mkpath(answers));
        t.answer(2);
        QCOMPARE(t.session.save(Mode::AtRunEnd), Outcome::Failed);
        QVERIFY(t.session.failureText().contains(u"ответы по вопросам не добавлены"_qs));
        QCOMPARE(journalOf(t)->state, RunJournal::State::Saving);
    }
    QVERIFY(QDir(answers).removeRecursively());
    Tester t(home, false);
    std::optional<RunJournal> left = journalOf(t);
    QVERIFY(left);
    t.session.chooseCategory(t.session.findCategory(left->category));
    t.session.chooseTest(t.session.findTestFolder(left->testFolder));
    t.session.setParticipant({left->participantName, left->participantGroup});
    const RunSession::Resumption resumed =
        t.session.resume(std::move(*left), [](int, int, bool) { return QByteArray("{\\rtf1 box}"); });
    QVERIFY2(resumed.ok, qPrintable(resumed.error));
    QCOMPARE(t.session.save(Mode::ByHand), Outcome::Saved);
    const QByteArray bytes = fixture::readAll(answers);
    QCOMPARE(bytes.count('\n'), 1);
    QCOMPARE(QJsonDocument::fromJson(bytes)["questions"].toArray().size(), 2);
    QCOMPARE(QJsonDocument::fromJson(bytes)["points"].toInt(), 20);
    const QByteArray log = fixture::readAll(home.file(u"Results/2026-03-05/Table.log"_qs));
    QCOMPARE(log.count(cp1251::encode(u">>Сохранение в файл:"_qs)), 1);
    QVERIFY(!QFileInfo::exists(home.resultDir() + u"CompID_07-Num_02.rtf"_qs));
}

void TestRunSession::examLinesInTheReport_data()
{
    QTest::addColumn<QString>("unavailable"); // why the session cannot be held, "" when held
    QTest::addColumn<QStringList>("atEnd"); // the lines after the final block
    QTest::newRow("held, one attempt to leave")
        << QString()
        << QStringList{u"Режим экзамена: попыток покинуть тест - 1"_qs, u"9:07:05  переход в другое окно"_qs};
    QTest::newRow("not held: said once, under the header") << u"платформа \"offscreen\""_qs << QStringList();
}

// Exam mode's account goes into the report: why the session was not held right under the
// header (and not again at the end), else the count of attempts to leave and each with its
// time, after the final block.
void TestRunSession::examLinesInTheReport()
{
    QFETCH(QString, unavailable);
    QFETCH(QStringList, atEnd);
    Home home(0);
    Tester t(home);
    t.begin(true, unavailable);
    t.clock.advance(3);
    t.session.examLog().record(ExamLog::Attempt::FocusLost, t.clock.now());
    t.answer(2);
    const QString report = t.report();
    const QString notHeld = u"Режим экзамена недоступен: "_qs + unavailable;
    QCOMPARE(report.count(notHeld), unavailable.isEmpty() ? 0 : 1);
    if (!unavailable.isEmpty())
        QVERIFY(report.indexOf(notHeld) < report.indexOf(u"Вопрос: 1"_qs));
    const QString end =
        report.mid(report.indexOf(u"Название теста:  Проверка"_qs, report.indexOf(u"ТЕСТ ЗАВЕРШЕН"_qs)));
    for (const QString &line : atEnd)
        QVERIFY2(end.contains(u'\n' + line), qPrintable(end));
    QCOMPARE(end.contains(u"Режим экзамена"_qs), !atEnd.isEmpty());
}

QTEST_MAIN(TestRunSession)
#include "tst_runsession.moc"
