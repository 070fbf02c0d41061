// Covers veritool as a teacher runs it: what check names in a broken test, the catalogue,
// logs as rows and as CSV, a test's item analysis and answers' matrix, and exit statuses for
// unusable input.
#include "analysis/AnalysisExport.h"
#include "files/Cp1251.h"
#include "Fixture.h"
#include "results/ResultsLog.h"
#include "table/ResultsTableModel.h"
#include "TodayLog.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Result of one veritool process: its exit status, standard output and error decoded as UTF-8, and
// standard output kept as bytes for exact comparisons such as the byte order mark or whole CSV
// files.
struct Run
{
    int status = -1;
    QString out, err;
    QByteArray raw; // standard output as bytes
};

// Starts the binary named by the VERITOOL_PATH macro with `args`, waits up to 60 seconds for it
// and collects everything it printed into a Run.
Run veritool(const QStringList &args)
{
    QProcess p;
    // As run from a terminal outside a desktop session.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removing these three variables leaves the child with no runtime folder, display or platform
    // plugin choice; onlyItsOwnOutput depends on this to prove no stray warnings reach standard
    // error.
    env.remove(u"XDG_RUNTIME_DIR"_qs);
    env.remove(u"DISPLAY"_qs);
    env.remove(u"QT_QPA_PLATFORM"_qs);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VERITOOL_PATH), args);
    p.waitForFinished(60000);
    // Standard output is read once and reused for both `out` and `raw`, because
    // readAllStandardOutput drains the buffer and a second call would return nothing.
    const QByteArray out = p.readAllStandardOutput();
    // The brace order follows Run's members: status, out, err, raw.
    return {p.exitCode(), QString::fromUtf8(out), QString::fromUtf8(p.readAllStandardError()), out};
}

// The log's rows as the results table reads them, printed the plain way: every cell a QString,
// columns as wide as their longest text up to 40, two blanks between, no blanks at a line's
// end; or as CSV. veritool prints from the bytes on its own path and must match this.
QByteArray expectedLog(const QStringList &files, bool csv)
{
    // Nothing from loadFile is checked, so each file contributes whatever rows it yields,
    // including a missing file and a record cut short, as veritool is expected to print before
    // reporting the error.
    ResultsLog log;
    for (const QString &f : files)
        log.loadFile(f);
    const QStringList &captions = ResultsTableModel::captions();
    // Row -1 stands for the caption line, which is why every loop below starts at -1 and prints
    // the captions first.
    auto cell = [&](int row, int c) { return row < 0 ? captions[c] : log.text(row, c); };
    QString text;
    if (csv) {
        // U+FEFF becomes the bytes EF BB BF once encoded as UTF-8, the mark logAsRowsAndCsv checks
        // for.
        text += QChar(0xFEFF);
        for (int row = -1; row < log.rowCount(); ++row) {
            QStringList cells;
            for (int c = 0; c < ResultsLog::kColumns; ++c) {
                QString t = cell(row, c);
                // A cell is quoted when it holds a comma, quote, semicolon or newline, and inner
                // quotes are doubled: 100%, 20/20 becomes "100%, 20/20", and a"b becomes "a""b".
                if (t.contains(u',') || t.contains(u'"') || t.contains(u';') || t.contains(u'\n'))
                    t = u'"' + t.replace(u'"', u"\"\""_qs) + u'"';
                cells << t;
            }
            // CSV lines end in CRLF, while the plain rows below end in a bare LF.
            text += cells.join(u',') + u"\r\n"_qs;
        }
        return text.toUtf8();
    }
    // Widths start at zero, so a column's width is set only by its caption and cells.
    QList<qsizetype> widths(ResultsLog::kColumns);
    for (int row = -1; row < log.rowCount(); ++row)
        for (int c = 0; c < ResultsLog::kColumns; ++c)
            widths[c] = std::min<qsizetype>(std::max(widths[c], cell(row, c).size()), 40);
    for (int row = -1; row < log.rowCount(); ++row) {
        QString line;
        for (int c = 0; c < ResultsLog::kColumns; ++c) {
            const QString t = cell(row, c);
            line += t;
            if (c + 1 < ResultsLog::kColumns)
                line += QString(std::max<qsizetype>(widths[c] - t.size(), 0) + 2, u' ');
        }
        // QChar::isSpace also counts the no-break space, so a cell ending in 0xA0 at the end of a
        // line is trimmed along with ordinary blanks.
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        // Each printed line ends in '\n', so the number of newlines equals the caption line plus
        // the rows, which is checked after the byte test.
        text += line + u'\n';
    }
    return text.toUtf8();
}

} // namespace

// Each private slot is a test case that runs veritool as a separate process. The _data slots
// supply the rows their matching case is run with.
class TestVeritool : public QObject
{
    Q_OBJECT
private slots:
    void checkNamesEveryProblem();
    void checkPassesASoundTest();
    void catalogueInTesterOrder();
    void logAsRowsAndCsv();
    void logWrittenTodayShowsItsEndTime();
    void logPrintsEveryByteAsTheTableReadsIt_data();
    void logPrintsEveryByteAsTheTableReadsIt();
    void onlyItsOwnOutput_data();
    void onlyItsOwnOutput();
    void unusableInput_data();
    void unusableInput();
    void statsAndAnswersOfATest();
};

void TestVeritool::checkNamesEveryProblem()
{
    QTemporaryDir dir;
    // Only question 02 gets its question file below, so question 01 is expected to report a
    // reading error along with its two correct answers.
    fixture::writeCp1251(dir.filePath("test.ini"),
                         u"[AAA]\nDESC=Сломанный\nBALLS=2\n"
                         "[01]\nSTS=+\nVPR=Два верных у переключателей\nCNT=3\nFLG=R\nRES=VVNNNNNN\nBLS=5\n"
                         "[02]\nSTS=+\nVPR=Таблица баллов\nCNT=3\nFLG=R\nRES=NVNNNNNN\nBLS=-1\n"_qs);
    fixture::writeCp1251(dir.filePath("02_Vopr.rtf"), "{\\rtf1 x}");
    fixture::writeCp1251(dir.filePath("app.ini"), "[DESC]\nBL1=10\nBL2=20\nBL3=20\nBL4=40\n");
    fixture::writeCp1251(dir.filePath("Ballstab.ini"), "[02]\nBLSTBL1=3\nBLSTBL2=10\n"); // no key for answer 3
    const Run r = veritool({"check", dir.path()});
    // Status 1 means the test was read but has problems; unusable input gives 2 and a sound test
    // gives 0.
    QCOMPARE(r.status, 1);
    QVERIFY2(r.out.contains(u"Запись 01 [R] Два верных у переключателей: будет задан\n    ! ошибка чтения вопроса"_qs),
             qPrintable(r.out));
    QVERIFY(r.out.contains(u"таблица баллов Ballstab.ini неверна (ответ 3)"_qs));
    QVERIFY(r.out.contains(u"неверные границы суммы баллов BL1..BL4 (10, 20, 20, 40)"_qs));
    // The three problems are question 01's unreadable question, question 02's score table and the
    // BL1..BL4 bounds.
    QVERIFY(r.out.contains(u"проблем: 3"_qs));
}

void TestVeritool::checkPassesASoundTest()
{
    QTemporaryDir dir;
    fixture::writeCp1251(
        dir.filePath("test.ini"),
        u"[AAA]\nDESC=Хороший\nBALLS=1\n[01]\nSTS=+\nVPR=Вопрос\nCNT=2\nFLG=R\nRES=VNNNNNNN\nBLS=5\n"_qs);
    // The one question has its question file, so nothing is reported.
    fixture::writeCp1251(dir.filePath("01_Vopr.rtf"), "{\\rtf1 x}");
    const Run r = veritool({"check", dir.path()});
    QCOMPARE(r.status, 0);
    QVERIFY(r.out.contains(u"Задаваемых вопросов: 1;  проблем: 0"_qs));
}

void TestVeritool::catalogueInTesterOrder()
{
    QTemporaryDir dir;
    // Folder b is written before a, so the numbering expected below cannot come from the order the
    // folders were created.
    fixture::writeCp1251(dir.filePath(u"Физика/b/test.ini"_qs), u"[AAA]\nDESC=Оптика\n"_qs);
    fixture::writeCp1251(dir.filePath(u"Физика/a/test.ini"_qs), u"[AAA]\nDESC=Механика\n"_qs);
    const Run r = veritool({"catalogue", dir.path()});
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out,
             u"Физика: (тестов - 2)\n  Тест N 1: Механика  [a]\n  Тест N 2: Оптика  [b]\nНайдено тестов = 2\n"_qs);
}

void TestVeritool::logAsRowsAndCsv()
{
    QTemporaryDir dir;
    const QString log = dir.filePath("Table.log");
    // The name carries a comma, so the CSV output has to quote that cell.
    ResultsLog::Record rec{7,
                           u"Иванов, Иван"_qs,
                           u"9а"_qs,
                           u"Физика"_qs,
                           u"Ток"_qs,
                           u">>Сохранение в файл: x\r\n>>Дата и время сохранения: y"_qs,
                           u"2/2•2•0•0•0•\r\n05.03.2026 9:00:00/9:05:00, 5 мин  0 сек •100%, 20/20•5•"_qs};
    QVERIFY(ResultsLog::append(log, rec));
    const Run rows = veritool({"log", log});
    QCOMPARE(rows.status, 0);
    QVERIFY(rows.out.contains(u"Иванов, Иван"_qs));
    const Run csv = veritool({"log", log, "--csv"});
    QCOMPARE(csv.status, 0);
    QVERIFY(csv.raw.startsWith("\xEF\xBB\xBF")); // the mark that makes a spreadsheet read UTF-8
    const QStringList lines = csv.out.split(u"\r\n"_qs, Qt::SkipEmptyParts);
    // The caption line and the one record, with empty pieces dropped by the split.
    QCOMPARE(lines.size(), 2);
    // The expected line is written plain and then has its two comma-bearing cells swapped for
    // quoted copies, which keeps the literal readable.
    QCOMPARE(
        lines[1],
        u"1,07,\"Иванов, Иван\",9а,Физика,Ток,2/2,2,0,0,0,05.03.2026 9:00:00/9:05:00, 5 мин  0 сек ,100%, 20/20,5"_qs
            .replace(u"05.03.2026 9:00:00/9:05:00, 5 мин  0 сек "_qs,
                     u"\"05.03.2026 9:00:00/9:05:00, 5 мин  0 сек \""_qs)
            .replace(u"100%, 20/20"_qs, u"\"100%, 20/20\""_qs));

    // A broken record: the rows before it, the error with its line, status 1.
    QFile f(log);
    QVERIFY(f.open(QIODevice::Append));
    // A record that cannot be read is appended after the good one. The good row must still print,
    // the error goes to standard error and the status is 1.
    f.write("\r\nbroken\r\n");
    f.close();
    const Run broken = veritool({"log", log});
    QCOMPARE(broken.status, 1);
    QVERIFY(broken.err.contains(u"Ошибка чтения Table.log"_qs));
    QVERIFY(broken.out.contains(u"Иванов, Иван"_qs));
}

// A log as the tester writes it today, with a record of the older form that repeated the
// end date: both show their start and end times, as rows and as CSV cells.
void TestVeritool::logWrittenTodayShowsItsEndTime()
{
    QTemporaryDir home;
    const QString log = todaylog::write(home.path());
    // An empty path means the run or the save inside todaylog::write did not reach its end.
    QVERIFY(!log.isEmpty());
    QFile f(log);
    QVERIFY(f.open(QIODevice::Append));
    // The older record is encoded to CP1251, like the rest of the file, and a CRLF is placed ahead
    // of it before appending.
    f.write(cp1251::encode(u"\r\n"_qs + todaylog::olderRecord()));
    f.close();

    const Run rows = veritool({"log", log});
    QCOMPARE(rows.status, 0);
    const QStringList lines = rows.out.split(u'\n', Qt::SkipEmptyParts);
    // The caption line, the record written today and the older record.
    QCOMPARE(lines.size(), 3);
    // The two blanks on each side are the column separators, so the times must fill one cell whole
    // rather than being split at the slash.
    QVERIFY2(lines[1].contains(u"  "_qs + todaylog::kTimes + u"  100%, 5/5"_qs), qPrintable(lines[1]));
    QVERIFY2(lines[2].contains(u"  "_qs + todaylog::kOlderTimes + u"  100%, 5/5"_qs), qPrintable(lines[2]));

    const Run csv = veritool({"log", log, "--csv"});
    QCOMPARE(csv.status, 0);
    const QStringList rowsCsv = csv.out.split(u"\r\n"_qs, Qt::SkipEmptyParts);
    QCOMPARE(rowsCsv.size(), 3);
    // Both the times cell and the percent cell contain commas, so each appears quoted and the
    // record's last cell follows.
    QVERIFY(rowsCsv[1].endsWith(u",\""_qs + todaylog::kTimes + u"\",\"100%, 5/5\",5"_qs));
    QVERIFY(rowsCsv[2].endsWith(u",\""_qs + todaylog::kOlderTimes + u"\",\"100%, 5/5\",5"_qs));
}

void TestVeritool::logPrintsEveryByteAsTheTableReadsIt_data()
{
    QTest::addColumn<bool>("csv");
    QTest::newRow("rows") << false;
    QTest::newRow("csv") << true;
}

// Two logs numbered on, with what the byte-by-byte printing could get wrong: a field longer
// than a column may be, blanks and a no-break space (0xA0) at a line's end, an unassigned
// byte (0x98), quotes, commas and semicolons, every byte of the code page, a record cut
// short by an error (its cells up to the error stay), a missing file between them.
void TestVeritool::logPrintsEveryByteAsTheTableReadsIt()
{
    QFETCH(bool, csv);
    QTemporaryDir dir;
    QByteArray every;
    // Every byte from 0x20 to 0xFF goes into one field except 0x95, which separates the fields in
    // the records below. That gives 223 bytes, well over the 40-column cap.
    for (int b = 0x20; b < 0x100; ++b)
        if (b != 0x95)
            every += char(b);
    // The first log holds three records: one with quotes, commas, a semicolon, 0x98, a long field
    // and trailing blanks; one carrying every byte; and a last one whose second line has only two
    // fields.
    const QByteArray first = ResultsLog::header() + "07\x95\xC8\xE2\xE0\xED\xEE\xE2 \"\xC8\xE2\xE0\xED\", \xEC\xEB.\x95"
                             + "9\xE0 \xA0\x95\xD4\xE8\xE7\xE8\xEA\xE0;\x98\x95" + QByteArray(57, 'T')
                             + "\x95\r\n>>a\r\n>>b\r\n2/2\x95"
                               "2\x95"
                               "0\x95"
                               "0\x95"
                               "0\x95\r\n"
                             + "05.03.2026 9:00:00/9:05:00, 5 \xEC\xE8\xED  0 \xF1\xE5\xEA \x95"
                               "100%, 20/20\x95"
                               "5 \xA0\x95\r\n\r\n"
                             + "12\x95" + every
                             + "\x95-\x95-\x95-\x95\r\n>>a\r\n>>b\r\n1/1\x95"
                               "1\x95"
                               "0\x95"
                               "0\x95"
                               "0\x95\r\n"
                             + "x\x95y\x95z\x95\r\n\r\n"
                             + "13\x95\xC0\x95\xC1\x95\xC2\x95\xC3\x95\r\n>>a\r\n>>b\r\n1/1\x95"
                               "1\x95\r\n";
    // The second log's record has cells of blanks only and ends without a final CRLF.
    const QByteArray second = ResultsLog::header() + "99\x95z \x95 \x95 \x95 \x95\r\n>>a\r\n>>b\r\n"
                              + "1\x95"
                                "2\x95"
                                "3\x95"
                                "4\x95"
                                "5\x95\r\n"
                                "6\x95"
                                "7\x95"
                                "8\x95";
    // The missing file in the middle is what turns the status into 2, while both real files are
    // still read.
    const QStringList files{dir.filePath("a/Table.log"), dir.filePath("missing/Table.log"),
                            dir.filePath("b/Table.log")};
    QVERIFY(QDir(dir.path()).mkpath("a") && QDir(dir.path()).mkpath("b"));
    for (const auto &[path, bytes] : {std::pair{files[0], first}, std::pair{files[2], second}}) {
        QFile f(path);
        // Each file must be written completely, so the bytes veritool reads are exactly the ones
        // built above.
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    }
    QStringList args{"log"};
    args << files;
    if (csv)
        args << "--csv";
    const Run r = veritool(args);
    QCOMPARE(r.status, 2); // the missing file
    QCOMPARE(r.err.count(u"Ошибка чтения Table.log"_qs), 2); // it and the cut record
    // The cut record's second line has two fields where five are required; the error names that
    // line.
    QVERIFY2(r.err.contains(u"Строка 23: полей 2, должно быть 5"_qs), qPrintable(r.err));
    const QByteArray expected = expectedLog(files, csv);
    // The four rows are records 07, 12, the cut record 13 with its cells up to the error, and 99.
    QCOMPARE(expected.count('\n'), 5); // the captions and four rows
    // On a mismatch the output is compared line by line, so the failure shows the first differing
    // line as text instead of two long byte arrays; a difference in line count is caught last.
    if (r.raw != expected) {
        const QList<QByteArray> got = r.raw.split('\n'), want = expected.split('\n');
        for (qsizetype i = 0; i < std::min(got.size(), want.size()); ++i)
            QCOMPARE(QString::fromUtf8(got[i]), QString::fromUtf8(want[i]));
        QCOMPARE(got.size(), want.size());
    }
}

void TestVeritool::onlyItsOwnOutput_data()
{
    QTest::addColumn<QString>("command");
    // Every command is run, and rtf2txt and rtf2html are both given the same question file.
    for (const char *c : {"check", "catalogue", "log", "rtf2txt", "rtf2html"})
        QTest::newRow(c) << QString::fromLatin1(c);
}

// Every command, run outside a desktop session, prints nothing but its own output: Qt's
// "QStandardPaths: XDG_RUNTIME_DIR not set" once came with each of them.
void TestVeritool::onlyItsOwnOutput()
{
    QFETCH(QString, command);
    QTemporaryDir dir;
    fixture::writeCp1251(dir.filePath("Физика/t1/test.ini"),
                         u"[AAA]\nDESC=Тест\nBALLS=1\n[01]\nSTS=+\nVPR=Вопрос\nCNT=2\nFLG=R\nRES=VNNNNNNN\nBLS=5\n"_qs);
    fixture::writeCp1251(dir.filePath("Физика/t1/01_Vopr.rtf"), "{\\rtf1\\ansi\\ansicpg1251 {\\b Вопрос}\\par}");
    ResultsLog::Record rec{7,
                           u"Иванов"_qs,
                           u"9а"_qs,
                           u"Физика"_qs,
                           u"Тест"_qs,
                           u">>a\r\n>>b"_qs,
                           u"1/1•1•0•0•0•\r\n05.03.2026 9:00:00/9:05:00, 5 мин  0 сек •100%, 5/5•5•"_qs};
    QVERIFY(ResultsLog::append(dir.filePath("Table.log"), rec));
    // Each command gets the one argument it reads: the test folder, the tests folder, the log or
    // the question file.
    const QString arg = command == u"check"       ? dir.filePath("Физика/t1")
                        : command == u"catalogue" ? dir.path()
                        : command == u"log"       ? dir.filePath("Table.log")
                                                  : dir.filePath("Физика/t1/01_Vopr.rtf");
    const Run r = veritool({command, arg});
    QCOMPARE(r.status, 0);
    QVERIFY(!r.out.isEmpty());
    // The reason for the stripped environment in veritool(): standard error must stay empty.
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
}

void TestVeritool::unusableInput_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("no such test folder") << QStringList{"check", "/no/such"} << u"это не папка теста"_qs;
    QTest::newRow("no such tests folder") << QStringList{"catalogue", "/no/such"} << u"Папка с тестами не найдена"_qs;
    QTest::newRow("no such log") << QStringList{"log", "/no/such/Table.log"} << u"Ошибка чтения Table.log"_qs;
    QTest::newRow("unknown command") << QStringList{"frobnicate"} << u"Неизвестная команда"_qs;
    // "/tmp" exists, so the error can only come from the missing --test option.
    QTest::newRow("stats without a test") << QStringList{"stats", "/tmp"} << u"не указан тест"_qs;
    QTest::newRow("stats of no results folder")
        << QStringList{"stats", "/no/such", "--test", "a/b"} << u"папка результатов не найдена"_qs;
    // The day is written day-first, not as YYYY-MM-DD, so it is refused before any folder is read.
    QTest::newRow("a day not written as one")
        << QStringList{"answers", "/tmp", "--test", "a/b", "--day", "5.3.2026"} << u"день пишется ГГГГ-ММ-ДД"_qs;
}

void TestVeritool::unusableInput()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const Run r = veritool(args);
    // Every row here counts as unusable input and must exit with status 2.
    QCOMPARE(r.status, 2);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
}

// A day of 40 runs (the item analysis fixture): stats prints what the core computes, as text,
// CSV and JSON; answers prints the matrix or writes the workbook, never over a file unless told.
void TestVeritool::statsAndAnswersOfATest()
{
    QTemporaryDir dir;
    const QString results = dir.filePath(u"Results"_qs);
    QVERIFY(QDir().mkpath(results + u"/2026-03-05"_qs));
    // The fixture is taken from the source tree named by VERITOR_SOURCE_DIR and placed in a day
    // folder as Answers.jsonl.
    QVERIFY(QFile::copy(qEnvironmentVariable("VERITOR_SOURCE_DIR") + u"/tests/core/fixtures/analysis/answers.jsonl"_qs,
                        results + u"/2026-03-05/Answers.jsonl"_qs));
    // The expected figures are computed in this process by Analysis for the same folder and test
    // that veritool is asked about.
    const Analysis::ReadResult read = Analysis::readDays(results, {}, {u"Физика"_qs, u"t1"_qs, {}, {}});
    const Analysis::Result core = Analysis::analyse(read.runs);

    const Run text = veritool({u"stats"_qs, results, u"--test"_qs, u"Физика/t1"_qs});
    QCOMPARE(text.status, 0);
    QVERIFY2(text.out.contains(u"Прохождений: 40\n"_qs), qPrintable(text.out));
    // The value is formatted through Analysis::number, so the text matches however veritool rounds
    // it.
    QVERIFY(text.out.contains(u"альфа Кронбаха "_qs + Analysis::number(core.summary.alpha)));
    const Run json = veritool({u"stats"_qs, results, u"--test"_qs, u"Физика/t1"_qs, u"--json"_qs});
    const QJsonObject summary = QJsonDocument::fromJson(json.raw)["summary"].toObject();
    QCOMPARE(summary["runs"].toInt(), 40);
    // JSON numbers are compared within 1e-4 rather than exactly.
    QVERIFY(std::abs(summary["alpha"].toDouble() - core.summary.alpha) < 1e-4);
    QVERIFY(std::abs(summary["mean"].toDouble() - core.summary.mean) < 1e-4);
    const Run csv =
        veritool({u"stats"_qs, results, u"--test"_qs, u"Физика/t1"_qs, u"--csv"_qs, u"--day"_qs, u"2026-03-05"_qs});
    // With --day limited to the only day present, the CSV bytes must equal statsCsv exactly.
    QCOMPARE(csv.raw, Analysis::statsCsv(core));
    // Another day, or another test: no runs, said, status 1.
    const Run none = veritool({u"stats"_qs, results, u"--test"_qs, u"Физика/t2"_qs});
    QCOMPARE(none.status, 1);
    QVERIFY(none.err.contains(u"Нет данных об ответах"_qs));

    const Run matrix = veritool({u"answers"_qs, results, u"--test"_qs, u"Физика/t1"_qs});
    QCOMPARE(matrix.status, 0);
    QCOMPARE(matrix.raw, Analysis::matrixCsv(read.runs));
    // 41 line ends, one more than the 40 runs.
    QCOMPARE(matrix.raw.count("\r\n"), 41);
    const QString book = dir.filePath(u"9а.xlsx"_qs);
    QCOMPARE(veritool({u"answers"_qs, results, u"--test"_qs, u"Физика/t1"_qs, u"--xlsx"_qs, book}).status, 0);
    // An xlsx workbook is a zip archive, and zip files start with the signature PK\x03\x04.
    QVERIFY(fixture::readAll(book).startsWith("PK\x03\x04"));
    const Run again = veritool({u"answers"_qs, results, u"--test"_qs, u"Физика/t1"_qs, u"--xlsx"_qs, book});
    // Writing to a workbook that already exists without --force is refused with status 2, and the
    // message names the option; the same call with --force then succeeds.
    QCOMPARE(again.status, 2);
    QVERIFY(again.err.contains(u"--force"_qs));
    QCOMPARE(
        veritool({u"answers"_qs, results, u"--test"_qs, u"Физика/t1"_qs, u"--xlsx"_qs, book, u"--force"_qs}).status, 0);
}

// Runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestVeritool)
#include "tst_veritool.moc"
