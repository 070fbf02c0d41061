// Covers Table.log: the header and record bytes written, appending from several processes at
// once, reading by the results table's rules with every error and its line, any bytes read
// without a crash, and the sort rules of the table's columns.
#include "../tools/TodayLog.h"
#include "files/Cp1251.h"
#include "Fixture.h"
#include "results/ResultsLog.h"
#include "results/SafeWrite.h"

#include <QDateTime>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

class TestResultsLog : public QObject
{
    Q_OBJECT
private slots:
    void headerIsTheSevenLinesOf298Bytes();
    void appendWritesHeaderOnceAndOneEmptyLineBetweenRecords();
    void fieldsThatWouldBreakTheLogAreCleaned();
    void appendFailsWhenTheFolderIsMissing();
    void concurrentAppendersKeepEveryRecordWhole();
    void reads_data();
    void reads();
    void damagedRecordAmongWholeOnes_data();
    void damagedRecordAmongWholeOnes();
    void rowsNumberOnAcrossLogs();
    void logWrittenTodayReadsWithItsEndTime();
    void fileReadInPiecesMatchesBytes();
    void missingAndOversizedFiles();
    void anyBytesReadWithoutCrash();
    void sorts_data();
    void sorts();
};

namespace {

const QString kLine1 = u"07•Иванов Иван•9А•Физика•Законы Ньютона•"_qs;
const QString kSave =
    u">>Сохранение в файл: /r/CompID_07-Num_01.rtf\r\n>>Дата и время сохранения: 05.03.2026 9:07:02"_qs;
const QString kLine4 = u"10/12•7•3•2•1•"_qs;
const QString kLine5 = u"05.03.2026 9:00:00/9:07:00, 7 мин•63%, 12/19•4•"_qs;

QString record(const QString &line1 = kLine1, const QString &line4 = kLine4, const QString &line5 = kLine5)
{
    return line1 + u"\r\n"_qs + kSave + u"\r\n"_qs + line4 + u"\r\n"_qs + line5 + u"\r\n"_qs;
}

QByteArray withHeader(const QString &body) { return ResultsLog::header() + cp1251::encode(body); }

ResultsLog::Record sampleRecord(int compId, const QString &name)
{
    ResultsLog::Record r;
    r.compId = compId;
    r.name = name;
    r.group = u"<ручн>"_qs;
    r.category = u"Физика"_qs;
    r.title = u"Законы Ньютона"_qs;
    r.saveLines = kSave;
    r.tail = kLine4 + u"\r\n"_qs + kLine5;
    return r;
}

} // namespace

void TestResultsLog::headerIsTheSevenLinesOf298Bytes()
{
    const QByteArray h = ResultsLog::header();
    QCOMPARE(h.size(), 298);
    const QStringList lines = cp1251::decode(h).split(u"\r\n"_qs);
    QCOMPARE(lines.size(), 8); // seven lines, each ended by CR LF
    QCOMPARE(lines[0], u"CompID•Имя•Группа•Категория•Тест"_qs);
    QCOMPARE(lines[3], u"Задано вопр./макс. вопр.•Правильно•Неправильно•Пропущено•Непров. ввод с клав."_qs);
    QCOMPARE(lines[5], QString());
    QCOMPARE(lines[6], u"[TABLE]"_qs);
    QCOMPARE(h.count('\x95'), 10); // the bullet is the single byte 0x95
}

void TestResultsLog::appendWritesHeaderOnceAndOneEmptyLineBetweenRecords()
{
    // Given a day without a log, when two records are appended, then the file is the
    // header, the first record right after "[TABLE]", one empty line and the second.
    QTemporaryDir dir;
    const QString path = dir.filePath("Table.log");
    QVERIFY(ResultsLog::append(path, sampleRecord(7, u"Иванов Иван"_qs)));
    QVERIFY(ResultsLog::append(path, sampleRecord(45, u"Петрова Анна"_qs)));

    QString second = record(u"45•Петрова Анна•<ручн>•Физика•Законы Ньютона•"_qs);
    const QByteArray expected =
        withHeader(record(u"07•Иванов Иван•<ручн>•Физика•Законы Ньютона•"_qs) + u"\r\n"_qs + second);
    QCOMPARE(fixture::readAll(path), expected);

    ResultsLog log;
    QVERIFY(!log.loadFile(path));
    QCOMPARE(log.rowCount(), 2);
    QCOMPARE(log.text(1, 1), u"45"_qs);
    QCOMPARE(log.text(1, 2), u"Петрова Анна"_qs);
}

void TestResultsLog::fieldsThatWouldBreakTheLogAreCleaned()
{
    // A bullet in a test title or a line break in a name would have made the log unreadable
    // from this record on; an empty field likewise.
    ResultsLog::Record r = sampleRecord(3, u"Иванов\r\nИван"_qs);
    r.title = u"Тема • часть 2"_qs;
    r.group.clear();
    const QString line1 = cp1251::decode(ResultsLog::recordBytes(r)).section(u"\r\n"_qs, 0, 0);
    QCOMPARE(line1, u"03•Иванов  Иван•-•Физика•Тема · часть 2•"_qs);

    ResultsLog log;
    QVERIFY(!log.load(ResultsLog::header() + ResultsLog::recordBytes(r)));
    QCOMPARE(log.rowCount(), 1);
}

void TestResultsLog::appendFailsWhenTheFolderIsMissing()
{
    QTemporaryDir dir;
    QString error;
    QVERIFY(!ResultsLog::append(dir.filePath("no-such-day/Table.log"), sampleRecord(1, u"А"_qs), &error));
    QVERIFY(!error.isEmpty());
}

void TestResultsLog::concurrentAppendersKeepEveryRecordWhole()
{
    // Several workstations save at the same moment into a day without a log: exactly one
    // of them writes the header, and every record arrives whole, none inside another.
    const int processes = 6, perProcess = 40, rounds = 3;
    for (int round = 0; round < rounds; ++round) {
        QTemporaryDir dir;
        const QString path = dir.filePath("Table.log");
        const qint64 start = QDateTime::currentMSecsSinceEpoch() + 400;
        std::vector<std::unique_ptr<QProcess>> procs;
        for (int p = 1; p <= processes; ++p) {
            auto proc = std::make_unique<QProcess>();
            proc->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            proc->start(QStringLiteral(LOGAPPENDER),
                        {path, QString::number(p), QString::number(perProcess), QString::number(start)});
            QVERIFY2(proc->waitForStarted(), qPrintable(proc->errorString()));
            procs.push_back(std::move(proc));
        }
        for (auto &proc : procs) {
            QVERIFY(proc->waitForFinished(60000));
            QCOMPARE(proc->exitStatus(), QProcess::NormalExit);
            QCOMPARE(proc->exitCode(), 0);
        }

        const QByteArray bytes = fixture::readAll(path);
        QVERIFY(bytes.startsWith(ResultsLog::header()));
        QCOMPARE(bytes.count("[TABLE]"), 1);
        QCOMPARE(bytes.count("\r\n\r\n"), 1 + processes * perProcess - 1); // header's own + separators

        ResultsLog log;
        const ResultsLog::Error err = log.load(bytes, path);
        QVERIFY2(!err, qPrintable(err.detail()));
        QCOMPARE(log.rowCount(), processes * perProcess);
        QSet<QString> seen;
        for (int row = 0; row < log.rowCount(); ++row) {
            const int id = log.text(row, 1).toInt();
            const QString name = log.text(row, 2);
            const int i = name.section(u'-', 1).section(u' ', 0, 0).toInt();
            QVERIFY2(name.startsWith(u"Участник %1-%2 "_qs.arg(id).arg(i)), qPrintable(name.left(40)));
            QCOMPARE(name.size(), QStringLiteral("Участник %1-%2 ").arg(id).arg(i).size() + 1500);
            QCOMPARE(log.text(row, 5), u"Тест %1"_qs.arg(i));
            QCOMPARE(log.text(row, 6), u"%1/20"_qs.arg(i));
            QCOMPARE(log.text(row, 12), u"%1%, %1/20"_qs.arg(i));
            seen.insert(u"%1/%2"_qs.arg(id).arg(i));
        }
        QCOMPARE(seen.size(), processes * perProcess);
    }
}

void TestResultsLog::reads_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("line");

    using K = ResultsLog::ErrorKind;
    const QString r = record();
    auto add = [](const char *tag, const QByteArray &bytes, int rows, K kind, int line) {
        QTest::newRow(tag) << bytes << rows << int(kind) << line;
    };
    // The header has seven lines; the first record begins on line 8.
    add("header without records", ResultsLog::header(), 0, K::None, 0);
    add("one record", withHeader(r), 1, K::None, 0);
    add("two records, one empty line", withHeader(r + u"\r\n"_qs + r), 2, K::None, 0);
    add("two records, two empty lines", withHeader(r + u"\r\n\r\n"_qs + r), 2, K::None, 0);
    add("LF line ends", withHeader(r).replace("\r\n", "\n"), 1, K::None, 0);
    add("last line without line end", withHeader(r).chopped(2), 1, K::None, 0);
    add("text after the last bullet ignored", withHeader(record(kLine1 + u"хвост"_qs)), 1, K::None, 0);
    add("lines before [TABLE] skipped", cp1251::encode(u"что угодно•\r\n[TABLE]\r\n"_qs + r), 1, K::None, 0);
    add("a record cut short by an empty line", withHeader(kLine1 + u"\r\n\r\n"_qs + r), 2, K::CutShort, 8);
    add("no [TABLE] line", cp1251::encode(r), 0, K::NoTable, 0);
    add("[TABLE] must stand alone", cp1251::encode(u"[TABLE] \r\n"_qs + r), 0, K::NoTable, 0);
    add("CompID of one character", withHeader(record(u"7•Иванов•9А•Физика•Тест•"_qs)), 1, K::CompId, 8);
    add("CompID of three characters", withHeader(record(u"107•Иванов•9А•Физика•Тест•"_qs)), 1, K::CompId, 8);
    add("empty field in line 1", withHeader(record(u"07•Иванов••Физика•Тест•"_qs)), 1, K::EmptyField, 8);
    add("four fields in line 1", withHeader(record(u"07•Иванов•9А•Физика•"_qs)), 1, K::FieldCount, 8);
    add("six fields in line 1", withHeader(record(kLine1 + u"лишнее•"_qs)), 1, K::FieldCount, 8);
    add("save line without >>", withHeader(kLine1 + u"\r\n>>a\r\nb\r\n"_qs), 1, K::NotSaveLine, 10);
    add("four fields in line 4", withHeader(record(kLine1, u"10/12•7•3•2•"_qs)), 1, K::FieldCount, 11);
    add("line 4 starting with a bullet", withHeader(record(kLine1, u"•7•3•2•1•"_qs)), 1, K::EmptyField, 11);
    add("two fields in line 5", withHeader(record(kLine1, kLine4, u"время•63%•"_qs)), 1, K::FieldCount, 12);
    add("a sixth line", withHeader(r + u"лишняя строка\r\n"_qs), 1, K::ExtraLine, 13);
    add("error in the second record", withHeader(r + u"\r\n"_qs + record(u"7•a•b•c•d•"_qs)), 2, K::CompId, 14);
}

void TestResultsLog::reads()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, rows);
    QFETCH(int, error);
    QFETCH(int, line);

    ResultsLog log;
    const ResultsLog::Error err = log.load(bytes, u"/r/2026-03-05/Table.log"_qs);
    QCOMPARE(int(err.kind), error);
    QCOMPARE(err.line, line);
    QCOMPARE(log.rowCount(), rows);
    if (err)
        QCOMPARE(err.message(), u"Ошибка чтения Table.log\r\nИмя файла: /r/2026-03-05/Table.log"_qs);
    if (rows > 0 && error == int(ResultsLog::ErrorKind::None)) {
        const QStringList expected = {u"1"_qs,          u"07"_qs,     u"Иванов Иван"_qs,
                                      u"9А"_qs,         u"Физика"_qs, u"Законы Ньютона"_qs,
                                      u"10/12"_qs,      u"7"_qs,      u"3"_qs,
                                      u"2"_qs,          u"1"_qs,      u"05.03.2026 9:00:00/9:07:00, 7 мин"_qs,
                                      u"63%, 12/19"_qs, u"4"_qs};
        for (int c = 0; c < ResultsLog::kColumns; ++c)
            QCOMPARE(log.text(rows - 1, c), c == 0 ? QString::number(rows) : expected[c]);
    }
}

void TestResultsLog::damagedRecordAmongWholeOnes_data()
{
    // A record cut off (a writer killed, a save without the lock) with whole records before
    // and after it. Header lines 1-7, the first record 8-12, an empty line, the damaged one
    // from line 14; the writer after it put its empty line and record right behind the cut.
    QTest::addColumn<QString>("cut");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("line");
    using K = ResultsLog::ErrorKind;
    const QString save1 = kSave.section(u"\r\n"_qs, 0, 0);
    auto add = [](const char *tag, const QString &cut, K kind, int line) {
        QTest::newRow(tag) << cut << int(kind) << line;
    };
    add("after its second line", kLine1 + u"\r\n"_qs + save1 + u"\r\n\r\n"_qs, K::CutShort, 14);
    add("after its fourth line", kLine1 + u"\r\n"_qs + kSave + u"\r\n"_qs + kLine4 + u"\r\n\r\n"_qs, K::CutShort, 14);
    add("inside its first line", u"07•Иван\r\n"_qs, K::FieldCount, 14);
    add("inside a save line", kLine1 + u"\r\n>>Сохранение в фа\r\n"_qs, K::NotSaveLine, 16);
    add("inside its fourth line", kLine1 + u"\r\n"_qs + kSave + u"\r\n10/12•7\r\n"_qs, K::FieldCount, 17);
    add("inside its last line", kLine1 + u"\r\n"_qs + kSave + u"\r\n"_qs + kLine4 + u"\r\n05.03.2026 9:00\r\n"_qs,
        K::FieldCount, 18);
}

void TestResultsLog::damagedRecordAmongWholeOnes()
{
    QFETCH(QString, cut);
    QFETCH(int, error);
    QFETCH(int, line);
    const QString after = u"08•Петров Пётр•9Б•Физика•Законы Ньютона•"_qs;
    const QByteArray bytes = withHeader(record() + u"\r\n"_qs + cut + record(after));
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Table.log"_qs);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    f.close();

    // The table's reader, from bytes and from the file: the error with its line, and the
    // whole records on either side read right.
    for (const bool fromFile : {false, true}) {
        ResultsLog log;
        const ResultsLog::Error err = fromFile ? log.loadFile(path) : log.load(bytes);
        QCOMPARE(int(err.kind), error);
        QCOMPARE(err.line, line);
        QVERIFY(err.detail().startsWith(u"Строка %1: "_qs.arg(line)));
        QCOMPARE(log.rowCount(), 3);
        QCOMPARE(log.text(0, 2), u"Иванов Иван"_qs);
        QCOMPARE(log.text(2, 0), u"3"_qs);
        QCOMPARE(log.text(2, 1), u"08"_qs);
        QCOMPARE(log.text(2, 2), u"Петров Пётр"_qs);
        QCOMPARE(log.text(2, 13), u"4"_qs);
    }
    // veritool's undecoded reading: the same error, and the last record's fields.
    struct Names : ResultsLog::FieldSink
    {
        QList<QByteArray> names;
        void row(int) override { names.append(QByteArray()); }
        void fields(int first, const QByteArrayView *f, int count) override
        {
            if (first == 1 && count > 1)
                names.last() = f[1].toByteArray();
        }
    } names;
    const ResultsLog::Error scanned = ResultsLog::scanFile(path, names);
    QCOMPARE(int(scanned.kind), error);
    QCOMPARE(scanned.line, line);
    QCOMPARE(names.names.size(), 3);
    QCOMPARE(names.names.last(), cp1251::encode(u"Петров Пётр"_qs));

    // The save's check: the log ends whole, so nothing is cut, but the damage is found at
    // the damaged record's first line, whether the tail reaches the header or not.
    for (const qsizetype reach : {bytes.size(), bytes.size() - 300}) {
        qint64 at = -2;
        QCOMPARE(SafeWrite::wholeLogEnd(bytes.right(reach), bytes.size(), &at), qint64(bytes.size()));
        const int damagedLine = error == int(ResultsLog::ErrorKind::CutShort) ? 14 : line;
        QVERIFY(at >= 0);
        QCOMPARE(int(bytes.left(at).count('\n')) + 1, damagedLine);
    }
    qint64 at = -2;
    const QByteArray whole = withHeader(record() + u"\r\n"_qs + record(after));
    SafeWrite::wholeLogEnd(whole, whole.size(), &at);
    QCOMPARE(at, qint64(-1));

    // The last record short is no error: a workstation may be writing it right now.
    ResultsLog log;
    QVERIFY(!log.load(withHeader(record() + u"\r\n"_qs + kLine1 + u"\r\n"_qs)));
    QCOMPARE(log.rowCount(), 2);
}

void TestResultsLog::rowsNumberOnAcrossLogs()
{
    // Several logs opened together: the rows run on from one log to the next, and a bad
    // second log keeps the rows of the first.
    ResultsLog log;
    QVERIFY(!log.load(withHeader(record() + u"\r\n"_qs + record())));
    QVERIFY(!log.load(withHeader(record())));
    QCOMPARE(log.rowCount(), 3);
    QCOMPARE(log.text(2, 0), u"3"_qs);
    QVERIFY(log.load(cp1251::encode(record())));
    QCOMPARE(log.rowCount(), 3);
    log.clear();
    QCOMPARE(log.rowCount(), 0);
}

void TestResultsLog::logWrittenTodayReadsWithItsEndTime()
{
    // A run saved today writes line 5 as start date and time, "/", the end time alone (it
    // once repeated the date); logs written before keep the long form and read as well.
    QTemporaryDir home;
    const QString path = todaylog::write(home.path());
    QVERIFY(!path.isEmpty());
    const QByteArray bytes = fixture::readAll(path);
    QVERIFY(bytes.contains(cp1251::encode(u"\r\n"_qs + todaylog::kTimes + u"•100%, 5/5•5•\r\n"_qs)));
    QFile f(path);
    QVERIFY(f.open(QIODevice::Append));
    f.write(cp1251::encode(u"\r\n"_qs + todaylog::olderRecord()));
    f.close();

    ResultsLog log;
    QVERIFY(!log.loadFile(path));
    QCOMPARE(log.rowCount(), 2);
    QCOMPARE(log.text(0, 11), todaylog::kTimes);
    QCOMPARE(log.text(1, 11), todaylog::kOlderTimes);
    QCOMPARE(log.text(0, 12), u"100%, 5/5"_qs);
}

void TestResultsLog::fileReadInPiecesMatchesBytes()
{
    // A file is read through a small buffer: records and a 3 MB line cut at the buffer's
    // edges must come out as from the whole bytes, with the same error line at the end.
    QString body;
    for (int i = 0; i < 6000; ++i)
        body += record(u"%1•Участник %2•9А•Физика•Тест•"_qs.arg(10 + i % 90).arg(i)) + u"\r\n"_qs;
    body += record(u"07•"_qs + QString(3 << 20, u'ж') + u"•9А•Физика•Тест•"_qs) + u"\r\n"_qs;
    body += record() + u"\r\n"_qs + record(u"7•a•b•c•d•"_qs);
    const QByteArray bytes = withHeader(body);
    QTemporaryDir dir;
    const QString path = dir.filePath("Table.log");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    f.close();

    ResultsLog whole, pieces;
    const ResultsLog::Error a = whole.load(bytes, path);
    const ResultsLog::Error b = pieces.loadFile(path);
    QCOMPARE(b.kind, ResultsLog::ErrorKind::CompId);
    QCOMPARE(b.kind, a.kind);
    QCOMPARE(b.line, a.line);
    QCOMPARE(b.line, 7 + 6002 * 6 + 1);
    QCOMPARE(pieces.rowCount(), 6003);
    QCOMPARE(pieces.rowCount(), whole.rowCount());
    for (int row = 0; row < whole.rowCount(); ++row)
        for (int c = 0; c < ResultsLog::kColumns; ++c)
            QCOMPARE(pieces.cell(row, c), whole.cell(row, c));
    QCOMPARE(pieces.text(6000, 2).size(), 3 << 20);
}

void TestResultsLog::missingAndOversizedFiles()
{
    QTemporaryDir dir;
    ResultsLog log;
    QCOMPARE(log.loadFile(dir.filePath("Table.log")).kind, ResultsLog::ErrorKind::Missing);

    // A sparse file just over the limit is refused before a byte of it is read.
    QFile big(dir.filePath("big.log"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    QVERIFY(big.resize(ResultsLog::kMaxFileSize + 1));
    big.close();
    const ResultsLog::Error err = log.loadFile(big.fileName());
    QCOMPARE(err.kind, ResultsLog::ErrorKind::TooLarge);
    QVERIFY(!err.detail().isEmpty());
}

void TestResultsLog::anyBytesReadWithoutCrash()
{
    // Random bytes, with and without a valid start, end in rows and at most one error.
    QRandomGenerator rng(20260305);
    const QByteArray alphabet = QByteArray("\r\n\x95>>[TABLE]07ab ", 16);
    for (int i = 0; i < 400; ++i) {
        QByteArray bytes(rng.bounded(2000), Qt::Uninitialized);
        for (char &c : bytes)
            c = i % 2 ? char(rng.bounded(256)) : alphabet[rng.bounded(alphabet.size())];
        if (i % 3 == 0)
            bytes.prepend(ResultsLog::header());
        ResultsLog log;
        const ResultsLog::Error err = log.load(bytes);
        for (int row = 0; row < log.rowCount(); ++row)
            for (int c = 0; c < ResultsLog::kColumns; ++c)
                (void)log.text(row, c);
        QVERIFY(err.line >= 0);
    }
}

void TestResultsLog::sorts_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("values"); // in file order, rows 1, 2, …
    QTest::addColumn<QList<int>>("order"); // row numbers after the sort

    QTest::newRow("Прав.: as text, 10 before 9") << 7 << QStringList{u"9"_qs, u"10"_qs, u"2"_qs} << QList<int>{2, 3, 1};
    QTest::newRow("name: case ignored") << 2 << QStringList{u"петров"_qs, u"Иванов"_qs, u"АНДРЕЕВ"_qs, u"ёлкин"_qs}
                                        << QList<int>{4, 3, 2, 1};
    QTest::newRow("ID: by Windows-1251 code, not Unicode")
        << 1 << QStringList{u"Я1"_qs, u"№1"_qs, u"z1"_qs} << QList<int>{3, 2, 1};
    QTest::newRow("ID: case counts") << 1 << QStringList{u"a"_qs, u"B"_qs} << QList<int>{2, 1};
    QTest::newRow("prefix sorts first") << 13 << QStringList{u"55"_qs, u"5"_qs} << QList<int>{2, 1};
    // Equal texts go by their row-number texts: "10" before "9".
    QTest::newRow("ties by row-number text")
        << 3 << QStringList{u"б"_qs, u"б"_qs, u"б"_qs, u"б"_qs, u"б"_qs, u"б"_qs, u"б"_qs, u"б"_qs, u"Б"_qs, u"б"_qs}
        << QList<int>{1, 10, 2, 3, 4, 5, 6, 7, 8, 9};
    QTest::newRow("row number as text") << 0 << QStringList(11, u"x"_qs)
                                        << QList<int>{1, 10, 11, 2, 3, 4, 5, 6, 7, 8, 9};
}

void TestResultsLog::sorts()
{
    QFETCH(int, column);
    QFETCH(QStringList, values);
    QFETCH(QList<int>, order);

    // One record per value, the value put in the sorted column.
    QString body;
    for (const QString &v : values) {
        QStringList f1 = {u"07"_qs, u"Имя"_qs, u"Гр"_qs, u"Кат"_qs, u"Тест"_qs};
        QStringList f4 = {u"1/1"_qs, u"1"_qs, u"0"_qs, u"0"_qs, u"0"_qs};
        QStringList f5 = {u"время"_qs, u"100%"_qs, u"5"_qs};
        if (column == 1) // the third character must stay a bullet
            f1[0] = v.left(2).leftJustified(2, u'0');
        else if (column >= 2 && column <= 5)
            f1[column - 1] = v;
        else if (column >= 6 && column <= 10)
            f4[column - 6] = v;
        else if (column >= 11)
            f5[column - 11] = v;
        if (!body.isEmpty())
            body += u"\r\n"_qs;
        body += record(f1.join(u'•') + u'•', f4.join(u'•') + u'•', f5.join(u'•') + u'•');
    }
    ResultsLog log;
    QVERIFY(!log.load(withHeader(body)));
    log.sortByColumn(column);
    QList<int> got;
    for (int row = 0; row < log.rowCount(); ++row)
        got.append(log.number(row));
    QCOMPARE(got, order);
}

QTEST_GUILESS_MAIN(TestResultsLog)
#include "tst_resultslog.moc"
