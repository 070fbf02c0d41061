// Covers the results store: report names, TryMkDir's folder rules, the day counter shared by
// computers in one result.ini, the save's steps and failures, and how save types are shown.
#include "files/IniFile.h"
#include "Fixture.h"
#include "results/AnswersLog.h"
#include "results/ResultsLog.h"
#include "results/ResultsStore.h"
#include "settings/TesterSettings.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// QtTest runs these private slots as test functions in declaration order, and each slot ending in
// _data supplies the rows that its partner slot is run once for.
class TestResultsStore : public QObject
{
    Q_OBJECT
private slots:
    void reportFileName_data();
    void reportFileName();
    void runLimit();
    void firstSaveOfTheDayCreatesEverything();
    void secondSaveNumbersOnAndKeepsOneEmptyLine();
    void nameTakenIsNeverOverwritten();
    void reportNeverWrittenThroughALink();
    void folderFailures_data();
    void folderFailures();
    void counterKeepsOtherComputersKeys();
    void countersOfComputersSavingAtOnceAreAllKept();
    void logFailureStillRaisesTheCounter();
    void answersLineFailureIsCompletedOnce();
    void answersAppendKeepsWholeLines_data();
    void answersAppendKeepsWholeLines();
    void saveAfterMidnightUsesTheStartDay();
    void saveTypes_data();
    void saveTypes();
    void chooserEntriesInCodeOrder();
};

namespace {

// A tests folder with one test and an empty results folder beside it.
struct Home
{
    // QTemporaryDir removes its folder with everything in it when the Home goes out of scope, so
    // every test starts from an empty tree.
    QTemporaryDir dir;
    QString testFolder;
    // The results folder sits beside Testes in the same temporary folder, and the category and
    // test name here match the last two parts of testFolder.
    ResultsStore::Location where;

    Home()
    {
        // The path ends in a slash because it is joined directly with file names. mkpath on the
        // next line also makes Testes and Физика, while Results is left missing so that save has
        // to make it.
        testFolder = dir.filePath(u"Testes/Физика/newton"_qs) + u'/';
        QDir().mkpath(testFolder);
        where = {dir.filePath("Results") + u'/', u"2026-03-05"_qs, u"Физика"_qs, u"newton"_qs};
    }

    // The counter is how many reports this computer has already saved that day. save names the new
    // report counter + 1, so request(7, 0) aims at CompID_07-Num_01.rtf and request(7, 1) at
    // Num_02, whatever result.ini holds.
    ResultsStore::SaveRequest request(int compId, int counter) const
    {
        ResultsStore::SaveRequest r;
        r.where = where;
        r.testFolder = testFolder;
        r.compId = compId;
        r.counter = counter;
        r.now = QDateTime(QDate(2026, 3, 5), QTime(10, 15, 0));
        r.log.name = u"Иванов Иван"_qs;
        r.log.group = u"9А"_qs;
        r.log.category = u"Физика"_qs;
        r.log.title = u"Законы Ньютона"_qs;
        // The record's last lines, which save writes into Table.log unchanged after the save
        // lines.
        r.log.tail = u"10/10•7•3•0•0•\r\n05.03.2026 10:00:00/10:14:59, 14 мин 59 сек•70%, 7/10•4•"_qs;
        return r;
    }
};

// A report writer that remembers the save lines it was given.
struct Report
{
    // Empty until the writer is called, so a test can clear it and then tell whether a save
    // reached the report step.
    QString lines;
    ResultsStore::ReportWriter writer()
    {
        return [this](const QString &saveLines) {
            lines = saveLines;
            // The report's bytes are the save lines between a fixed prefix and a closing brace, so
            // a test can compare the written file byte for byte.
            return QByteArray("{\\rtf1 ") + saveLines.toUtf8() + "}";
        };
    }
};

// Reads result.ini afresh on each call. A missing key or a value that is not a number gives 0.
int counterOnDisk(const ResultsStore::Location &where, int compId)
{
    return ResultsStore::readDayCounter(where, compId);
}

} // namespace

// CompID and report number are padded to two digits, and a number of 100 widens to three digits
// rather than being cut.
void TestResultsStore::reportFileName_data()
{
    QTest::addColumn<int>("compId");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");

    QTest::newRow("first report") << 7 << 1 << "CompID_07-Num_01.rtf";
    QTest::newRow("CompID 3, 12th") << 3 << 12 << "CompID_03-Num_12.rtf";
    QTest::newRow("CompID 45") << 45 << 5 << "CompID_45-Num_05.rtf";
    QTest::newRow("three digits widen") << 99 << 100 << "CompID_99-Num_100.rtf";
}

void TestResultsStore::reportFileName()
{
    QFETCH(int, compId);
    QFETCH(int, number);
    QFETCH(QString, name);
    QCOMPARE(ResultsStore::reportFileName(compId, number), name);
}

// The bounds of canStartRun: counts of 0 and 98 are accepted, while 99 and -1 are refused.
void TestResultsStore::runLimit()
{
    QVERIFY(ResultsStore::canStartRun(0));
    QVERIFY(ResultsStore::canStartRun(98));
    QVERIFY(!ResultsStore::canStartRun(99));
    QVERIFY(!ResultsStore::canStartRun(-1));
}

void TestResultsStore::firstSaveOfTheDayCreatesEverything()
{
    // Day folder, Table.log with its header, category and test folders, report 01, LST7=1.
    Home home;
    Report report;
    // A counter of 0 means no report yet that day, so this save writes report 01 and returns the
    // raised counter 1.
    const auto r = ResultsStore::save(home.request(7, 0), report.writer());
    QVERIFY2(r.ok(), qPrintable(r.message));
    QCOMPARE(r.counter, 1);

    const QString reportPath = home.where.testResultDir() + u"CompID_07-Num_01.rtf"_qs;
    QCOMPARE(r.reportPath, reportPath);
    // Two lines joined by CRLF with no line end after the last. The same text reaches the report
    // writer, the result and the log record.
    const QString lines =
        u">>Сохранение в файл: "_qs + reportPath + u"\r\n>>Дата и время сохранения: 05.03.2026 10:15:00"_qs;
    QCOMPARE(r.saveLines, lines);
    QCOMPARE(report.lines, lines);
    QCOMPARE(fixture::readAll(reportPath), QByteArray("{\\rtf1 ") + lines.toUtf8() + "}");
    QCOMPARE(counterOnDisk(home.where, 7), 1);
    // The counter is kept in result.ini under section MAIN as LST followed by the CompID, here
    // LST7=1, written as decimal text.
    QCOMPARE(IniFile(home.where.counterPath()).readString(u"MAIN", u"LST7"), u"1"_qs);

    const QByteArray log = fixture::readAll(home.where.logPath());
    QVERIFY(log.startsWith(ResultsLog::header()));
    // After the header, the record is CP1251 text: the two-digit CompID, name, group, category and
    // title each followed by •, then the save lines and the tail, with every line ending in CRLF.
    const QString record = cp1251::decode(log.mid(ResultsLog::header().size()));
    QCOMPARE(record, u"07•Иванов Иван•9А•Физика•Законы Ньютона•\r\n"_qs + lines + u"\r\n"_qs
                         + home.request(7, 0).log.tail + u"\r\n"_qs);
}

void TestResultsStore::secondSaveNumbersOnAndKeepsOneEmptyLine()
{
    Home home;
    Report report;
    QVERIFY(ResultsStore::save(home.request(7, 0), report.writer()).ok());
    // The counter 1 from the first save gives report 02 and leaves 2 on disk.
    const auto r = ResultsStore::save(home.request(7, 1), report.writer());
    QVERIFY(r.ok());
    QVERIFY(r.reportPath.endsWith(u"CompID_07-Num_02.rtf"_qs));
    QCOMPARE(counterOnDisk(home.where, 7), 2);

    ResultsLog log;
    // A successful load gives a false result here, so the value loadFile returns reads as an error
    // rather than an ok flag.
    QVERIFY(!log.loadFile(home.where.logPath()));
    QCOMPARE(log.rowCount(), 2);
    // Records are parted by one empty line. One CRLF pair closes the header, one sits between the
    // two records, and none follows the last record.
    QCOMPARE(fixture::readAll(home.where.logPath()).count("\r\n\r\n"), 2); // header's and one separator
}

void TestResultsStore::nameTakenIsNeverOverwritten()
{
    // Two computers with the same CompID: the second save of report 01 fails and leaves the
    // first one's report, the log and the counter as they were.
    Home home;
    Report report;
    QVERIFY(ResultsStore::save(home.request(7, 0), report.writer()).ok());
    const QByteArray first = fixture::readAll(home.where.testResultDir() + u"CompID_07-Num_01.rtf"_qs);
    const QByteArray logBefore = fixture::readAll(home.where.logPath());

    report.lines.clear();
    // The same counter 0 again, as a second computer with CompID 7 would send it, points at the
    // Num_01 that already exists.
    const auto r = ResultsStore::save(home.request(7, 0), report.writer());
    QCOMPARE(r.status, ResultsStore::SaveStatus::ReportExists);
    QVERIFY(r.retryByHand());
    QCOMPARE(r.message, u"Ошибка сохранения! Такой файл существует:\r\n"_qs + home.where.testResultDir()
                            + u"CompID_07-Num_01.rtf"_qs);
    // The failed save returns the request's counter 0, not the 1 on disk.
    QCOMPARE(r.counter, 0);
    QVERIFY(report.lines.isEmpty()); // the result text was not touched
    QCOMPARE(fixture::readAll(home.where.testResultDir() + u"CompID_07-Num_01.rtf"_qs), first);
    QCOMPARE(fixture::readAll(home.where.logPath()), logBefore);
    QCOMPARE(counterOnDisk(home.where, 7), 1);
}

void TestResultsStore::reportNeverWrittenThroughALink()
{
    // A link left in the report's place (dangling, so the name looks free) must not be
    // followed: the save fails with the system's message, can be tried again, and nothing
    // is logged or counted.
    Home home;
    QVERIFY(ResultsStore::tryMkDir(home.where, home.testFolder));
    const QString target = home.dir.filePath("elsewhere.rtf");
    // The link points to a file that does not exist, so a plain existence check on the report's
    // name finds nothing there.
    QVERIFY(QFile::link(target, home.where.testResultDir() + u"CompID_07-Num_01.rtf"_qs));
    Report report;
    const auto r = ResultsStore::save(home.request(7, 0), report.writer());
    QCOMPARE(r.status, ResultsStore::SaveStatus::ReportError);
    QVERIFY(r.retryByHand());
    QVERIFY(!r.message.isEmpty());
    // The target is still missing, which shows the save did not create it through the link.
    QVERIFY(!QFileInfo::exists(target));
    // There is no Table.log either: the log is written only after the report, so a failed report
    // leaves no record.
    QVERIFY(!QFileInfo::exists(home.where.logPath()));
    QCOMPARE(r.counter, 0);
    QCOMPARE(counterOnDisk(home.where, 7), 0);
}

void TestResultsStore::folderFailures_data()
{
    QTest::addColumn<QString>("case_");
    QTest::newRow("test folder gone") << "gone";
    QTest::newRow("results folder two levels deep") << "deep";
    QTest::newRow("results path is a file") << "file";
}

void TestResultsStore::folderFailures()
{
    QFETCH(QString, case_);
    Home home;
    if (case_ == u"gone")
        QVERIFY(QDir(home.testFolder).removeRecursively());
    else if (case_ == u"deep")
        home.where.resultsDir = home.dir.filePath("missing/Results/");
    else
        QVERIFY(fixture::writeCp1251(home.dir.filePath("Results"), u"x"_qs));

    Report report;
    const auto r = ResultsStore::save(home.request(7, 0), report.writer());
    QCOMPARE(r.status, ResultsStore::SaveStatus::FolderError);
    QVERIFY(r.retryByHand());
    QVERIFY2(
        r.message.startsWith(u"Ошибка сохранения результатов теста!\r\nПроверьте в настройках папку для сохранения."
                             "\r\nПапка: "_qs),
        qPrintable(r.message));
    QVERIFY(report.lines.isEmpty());
    QVERIFY(!QFileInfo::exists(home.where.testResultDir()));
    QVERIFY(!QFileInfo::exists(home.where.logPath()));
    // With the test folder gone, the folders above it are still made (one level each).
    QCOMPARE(QFileInfo(home.where.categoryDir()).isDir(), case_ == u"gone");
}

void TestResultsStore::counterKeepsOtherComputersKeys()
{
    // Another computer's key and lines of result.ini stay; the counter is read from disk
    // each time, so a key written by hand in between is seen.
    Home home;
    QVERIFY(ResultsStore::tryMkDir(home.where, home.testFolder));
    QVERIFY(fixture::writeCp1251(home.where.counterPath(), u"[MAIN]\r\nLST3=5\r\nLST12=x\r\n"_qs));
    QCOMPARE(counterOnDisk(home.where, 3), 5);
    QCOMPARE(counterOnDisk(home.where, 12), 0); // not a number
    QCOMPARE(counterOnDisk(home.where, 7), 0); // missing key

    Report report;
    QVERIFY(ResultsStore::save(home.request(7, 0), report.writer()).ok());
    QCOMPARE(counterOnDisk(home.where, 3), 5);
    QCOMPARE(counterOnDisk(home.where, 7), 1);
    // A key written by hand after the save. The next read has to see 40, not the 1 the save left.
    QVERIFY(IniFile::write(home.where.counterPath(), u"MAIN", u"LST7", u"40"_qs));
    QCOMPARE(counterOnDisk(home.where, 7), 40);
    // The lines written by hand keep their order. save appended LST7 at the end, and the later
    // write replaced its value where it stood.
    QCOMPARE(cp1251::decode(fixture::readAll(home.where.counterPath())),
             u"[MAIN]\r\nLST3=5\r\nLST12=x\r\nLST7=40\r\n"_qs);
}

void TestResultsStore::countersOfComputersSavingAtOnceAreAllKept()
{
    // A class finishing a test together: each computer rewrites result.ini for its own key
    // at the same moment. Without a lock, one rewrite replaced the file another had just
    // written, and a lost key later sent that computer back onto an existing report's name.
    const int processes = 6, writes = 30;
    QTemporaryDir dir;
    const ResultsStore::Location where{dir.path() + u'/', u"day"_qs, u"category"_qs, u"test"_qs};
    QVERIFY(QDir().mkpath(where.testResultDir()));
    // One start moment, 400 ms ahead, is passed to every helper so that all of them begin writing
    // at about the same time once they have been launched.
    const qint64 start = QDateTime::currentMSecsSinceEpoch() + 400;
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int p = 1; p <= processes; ++p) {
        auto proc = std::make_unique<QProcess>();
        proc->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // COUNTERWRITER is a preprocessor macro giving the helper program's path. The arguments
        // are the results folder, the CompID, the number of writes and the start moment in
        // milliseconds since the epoch.
        proc->start(QStringLiteral(COUNTERWRITER),
                    {where.resultsDir, QString::number(p), QString::number(writes), QString::number(start)});
        QVERIFY2(proc->waitForStarted(), qPrintable(proc->errorString()));
        procs.push_back(std::move(proc));
    }
    for (auto &proc : procs) {
        QVERIFY(proc->waitForFinished(60000));
        QCOMPARE(proc->exitCode(), 0);
    }
    for (int p = 1; p <= processes; ++p)
        QCOMPARE(counterOnDisk(where, p), writes);
    // No lock file is left beside result.ini once all the writes are done.
    QVERIFY(!QFileInfo::exists(where.counterPath() + u".lock"_qs));
}

void TestResultsStore::logFailureStillRaisesTheCounter()
{
    // The report is written but Table.log cannot be: the counter is raised all the same (the
    // number is never given again), and the save stays to be completed: the next request
    // with the pending report only adds its record, once.
    Home home;
    // A folder at Table.log's path makes writing the log fail after the report has been written.
    QVERIFY(QDir().mkpath(home.where.logPath())); // a folder where the log should be
    Report report;
    const auto r = ResultsStore::save(home.request(7, 0), report.writer());
    QCOMPARE(r.status, ResultsStore::SaveStatus::LogError);
    QVERIFY(r.retryByHand());
    QVERIFY(r.message.contains(u"Table.log"_qs));
    QVERIFY(QFileInfo::exists(r.reportPath));
    QVERIFY(r.pending.isSet());
    // The counter is raised to 1 even though the save failed, so Num_01 is not handed out a second
    // time.
    QCOMPARE(r.counter, 1);
    QCOMPARE(counterOnDisk(home.where, 7), 1);

    QVERIFY(QDir(home.where.logPath()).removeRecursively());
    // The retry carries the raised counter 1 and the pending report. It completes the earlier save
    // instead of writing Num_02, so done.reportPath is still Num_01.
    auto retry = home.request(7, r.counter);
    retry.pending = r.pending;
    const auto done = ResultsStore::save(retry, report.writer());
    QVERIFY2(done.ok(), qPrintable(done.message));
    QCOMPARE(done.reportPath, r.reportPath);
    QVERIFY(!done.pending.isSet());
    QVERIFY(ResultsStore::logHasReport(home.where.logPath(), r.reportPath));
    // Running the same retry again still succeeds, and the CP1251 count of the save-line prefix in
    // Table.log stays at 1.
    QVERIFY(ResultsStore::save(retry, report.writer()).ok()); // a second completion logs nothing
    QCOMPARE(fixture::readAll(home.where.logPath()).count(cp1251::encode(u">>Сохранение в файл:"_qs)), 1);
    // A fresh request built from the returned counter 1 gives the next report, Num_02.
    const auto next = ResultsStore::save(home.request(7, done.counter), report.writer());
    QVERIFY2(next.ok(), qPrintable(next.message));
    QVERIFY(next.reportPath.endsWith(u"Num_02.rtf"_qs));
}

// The answers' line is the save's last step: when it cannot be written the report, counter and
// record stand, and the completion adds the line alone, once.
void TestResultsStore::answersLineFailureIsCompletedOnce()
{
    Home home;
    // A folder at the answers file's path makes the answers step fail after the report, the
    // counter and the record are done.
    QVERIFY(QDir().mkpath(home.where.answersPath())); // a folder where the file should be
    Report report;
    auto request = home.request(7, 0);
    QString keyGiven;
    // The callback is given the report's key, which is the day, category, test and report name
    // joined by slashes. It returns the JSON line to be appended.
    request.answersLine = [&keyGiven](const QString &key) {
        keyGiven = key;
        return QByteArray(R"({"format":"veritor-answers",)") + AnswersLog::reportField(key) + '}';
    };
    const auto r = ResultsStore::save(request, report.writer());
    QCOMPARE(r.status, ResultsStore::SaveStatus::AnswersError);
    QVERIFY(r.message.contains(u"Answers.jsonl"_qs));
    QVERIFY(r.pending.isSet());
    QCOMPARE(keyGiven, u"2026-03-05/Физика/newton/CompID_07-Num_01.rtf"_qs);
    // The counter and the Table.log record are already in place when the answers step fails.
    QCOMPARE(counterOnDisk(home.where, 7), 1);
    QVERIFY(ResultsStore::logHasReport(home.where.logPath(), r.reportPath));

    QVERIFY(QDir(home.where.answersPath()).removeRecursively());
    auto retry = request;
    retry.counter = r.counter;
    retry.pending = r.pending;
    // Two completions with the same pending state write the line once, and Table.log keeps a
    // single record.
    for (int i = 0; i < 2; ++i) {
        const auto done = ResultsStore::save(retry, report.writer());
        QVERIFY2(done.ok(), qPrintable(done.message));
    }
    const QByteArray lines = fixture::readAll(home.where.answersPath());
    QCOMPARE(lines.count('\n'), 1);
    QVERIFY(lines.contains(AnswersLog::reportField(keyGiven)));
    QCOMPARE(fixture::readAll(home.where.logPath()).count(cp1251::encode(u">>Сохранение в файл:"_qs)), 1);
}

void TestResultsStore::answersAppendKeepsWholeLines_data()
{
    // before is the file's content ahead of the append, where empty means no file; after is the
    // whole file expected.
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("completing"); // a save completed: the line only when not there
    QTest::addColumn<QByteArray>("after");
    const QByteArray mine = R"({"report":"d/t/r1.rtf","x":1})";
    const QByteArray other = R"({"report":"d/t/r0.rtf","x":0})";
    QTest::newRow("first line") << QByteArray() << false << mine + '\n';
    QTest::newRow("appended after whole lines") << other + '\n' << false << other + '\n' + mine + '\n';
    // The file ends in part of a line with no newline. It is cut back to the last newline before
    // mine is added, so after holds only other and mine.
    QTest::newRow("a torn last line is cut back")
        << other + "\n{\"report\":\"d/t/r9" << false << other + '\n' + mine + '\n';
    QTest::newRow("completed: a whole line of the report is there") << mine + '\n' << true << mine + '\n';
    // The first 20 bytes of mine stand at the end with no newline. That torn piece does not count
    // as the report's line, so it is cut and mine is written whole.
    QTest::newRow("completed: its torn line is not taken for it")
        << other + '\n' + mine.first(20) << true << other + '\n' + mine + '\n';
}

void TestResultsStore::answersAppendKeepsWholeLines()
{
    QFETCH(QByteArray, before);
    QFETCH(bool, completing);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(AnswersLog::kFileName));
    if (!before.isEmpty())
        QVERIFY(fixture::writeCp1251(path, QString::fromLatin1(before)));
    QString why;
    const QByteArray line = R"({"report":"d/t/r1.rtf","x":1})";
    QVERIFY2(ResultsStore::appendAnswers(path, line, u"d/t/r1.rtf"_qs, completing, &why), qPrintable(why));
    QCOMPARE(fixture::readAll(path), after);
    QVERIFY(!QFileInfo::exists(path + u".lock"_qs));
}

void TestResultsStore::saveAfterMidnightUsesTheStartDay()
{
    Home home;
    // The run started at 23:50 on 5 March, so its day stays 2026-03-05.
    home.where.day = StartStamp::at(QDateTime(QDate(2026, 3, 5), QTime(23, 50, 0))).day;
    auto request = home.request(7, 0);
    request.now = QDateTime(QDate(2026, 3, 6), QTime(0, 10, 0));
    Report report;
    const auto r = ResultsStore::save(request, report.writer());
    QVERIFY(r.ok());
    // The report goes into the start day's folder although it is saved on 6 March at 0:10, and the
    // save line shows the hour without a leading zero.
    QVERIFY(r.reportPath.contains(u"/Results/2026-03-05/Физика/newton/"_qs));
    QVERIFY(r.saveLines.endsWith(u"06.03.2026 0:10:00"_qs));
}

void TestResultsStore::saveTypes_data()
{
    // balls is passed to buttonCaption. shownUnscored is what displayedCode returns for the code
    // when scoring is off.
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("balls");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("shownUnscored");

    // With balls 0, codes 4, 6, 8 and 9 take the caption of the code that displayedCode gives them
    // unscored: 4 and 8 show Опрос like code 2, and 6 and 9 show Стандартный like code 3.
    QTest::newRow("0") << 0 << 1 << "Ручное сохранение" << 0;
    QTest::newRow("1") << 1 << 0 << "Автосохранение" << 1;
    QTest::newRow("2") << 2 << 1 << "Опрос" << 2;
    QTest::newRow("3") << 3 << 2 << "Стандартный" << 3;
    QTest::newRow("4 scored") << 4 << 1 << "Только набр. баллы" << 2;
    QTest::newRow("4 unscored") << 4 << 0 << "Опрос" << 2;
    QTest::newRow("5 scored") << 5 << 2 << "Только итог" << 2;
    QTest::newRow("6 scored") << 6 << 1 << "Станд, набр. баллы" << 3;
    QTest::newRow("6 unscored") << 6 << 0 << "Стандартный" << 3;
    QTest::newRow("7 scored") << 7 << 1 << "Станд, итог" << 3;
    QTest::newRow("8 scored") << 8 << 2 << "Набр. баллы, итог" << 2;
    QTest::newRow("8 unscored") << 8 << 0 << "Опрос" << 2;
    QTest::newRow("9 scored") << 9 << 1 << "Станд, набр. баллы, итог" << 3;
    QTest::newRow("9 unscored") << 9 << 0 << "Стандартный" << 3;
    // Code 12 takes code 0's caption, but displayedCode passes it through as 12.
    QTest::newRow("out of range as 0") << 12 << 1 << "Ручное сохранение" << 12;
}

void TestResultsStore::saveTypes()
{
    QFETCH(int, code);
    QFETCH(int, balls);
    QFETCH(QString, caption);
    QFETCH(int, shownUnscored);

    QCOMPARE(ResultsStore::buttonCaption(code, balls), caption);
    QCOMPARE(ResultsStore::displayedCode(code, false), shownUnscored);
    QCOMPARE(ResultsStore::displayedCode(code, true), code);
}

void TestResultsStore::chooserEntriesInCodeOrder()
{
    const QStringList entries = ResultsStore::chooserEntries();
    QCOMPARE(entries.size(), 10);
    QVERIFY(entries[0].startsWith(u"Ручное сохранение. Все результаты видны. Есть кнопка \"Сохранить\""_qs));
    QVERIFY(entries[1].startsWith(u"Автосохранение."_qs));
    // marks[code - 2] is the three-flag mark expected at the start of that code's entry. For
    // example, code 7 starts with [+-+].
    const char *marks[] = {"[---]", "[+--]", "[-+-]", "[--+]", "[++-]", "[+-+]", "[-++]", "[+++]"};
    for (int code = 2; code <= 9; ++code)
        QVERIFY2(entries[code].startsWith(QLatin1StringView(marks[code - 2])), qPrintable(entries[code]));
    QCOMPARE(ResultsStore::chooserCaption(), u"Выбрать тип сохранения теста"_qs);
    QVERIFY(ResultsStore::chooserLegend().startsWith(u"Флажки типов сохранения теста [123]: \r\n1) "_qs));
}

QTEST_GUILESS_MAIN(TestResultsStore)
#include "tst_resultsstore.moc"
