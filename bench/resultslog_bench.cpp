// Reading a Table.log of 100,000 records, as the results table does at every change, and
// sorting it by a text column.
//   --write-fixture PATH  writes the generated log to PATH and exits (for compare-log.sh);
//   --read PATH           reads PATH once and prints the row count, so that a whole-process
//                         timing can stand beside `wc -l`.
#include "files/Cp1251.h"
#include "results/ResultsLog.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Number of records in the generated fixture; main and --write-fixture both use it, so a written
// fixture matches the one timed here.
constexpr int kRecords = 100000;

// Builds the whole log in memory: the header, then the records separated by CRLF, with no
// separator after the last one. Each field cycles on its own period, so the rows vary but the
// output is the same on every run.
QByteArray generateLog(int records)
{
    static const char16_t *const surnames[] = {u"Иванов", u"Петрова", u"Сидоренко", u"Кузнецова",
                                               u"Smith",  u"Ёлкин",   u"Абрамов",   u"Жукова"};
    static const char16_t *const names[] = {u"Иван", u"Анна", u"Пётр", u"Мария", u"John", u"Елена"};
    QByteArray out = ResultsLog::header();
    // Reserves about 360 bytes per record.
    out.reserve(qsizetype(records) * 360);
    for (int i = 0; i < records; ++i) {
        ResultsLog::Record r;
        r.compId = 1 + i % 99;
        // The surname cycles every 8 records and the first name every 6. Appending i makes every
        // name distinct, so sorting by name has no ties.
        r.name =
            QString::fromUtf16(surnames[i % 8]) + u' ' + QString::fromUtf16(names[i % 6]) + u' ' + QString::number(i);
        // Every fifth record (i % 5 == 0) gets "<ручн>". The others get a class from 5 to 11 and
        // one of the letters from А to Г; Cyrillic А to Г are consecutive code points. Example: i
        // = 13 gives 5 + 6 = 11 and А + 1 = Б, so "11Б".
        r.group = i % 5 ? QStringLiteral("%1%2").arg(5 + i % 7).arg(QChar(u'А' + i % 4)) : QStringLiteral("<ручн>");
        r.category = QStringLiteral("Физика");
        r.title = QStringLiteral("Контрольная работа № %1 по теме «Законы Ньютона»").arg(1 + i % 40);
        // CompID is compId padded to two digits, and Num is 1 + i / 99 % 99. Example: i = 250
        // gives CompID 1 + 52 = 53 and Num 1 + 2 = 3, so "CompID_53-Num_03".
        r.saveLines = QStringLiteral(">>Сохранение в файл: /srv/Results/2026-03-05/Физика/newton/CompID_%1-Num_%2.rtf"
                                     "\r\n>>Дата и время сохранения: 05.03.2026 10:15:00")
                          .arg(r.compId, 2, 10, QChar(u'0'))
                          .arg(1 + i / 99 % 99, 2, 10, QChar(u'0'));
        // right runs from 0 to 20. The tail's fields are right, 20 - right, right * 5 percent and
        // the grade 1 + right / 5. Example: right = 13 gives 13, 7, 65% and grade 3.
        const int right = i % 21;
        r.tail = QStringLiteral("20/20•%1•%2•0•1•\r\n05.03.2026 10:00:00/10:14:59, 14 мин 59 сек•%3%, %1/20•%4•")
                     .arg(right)
                     .arg(20 - right)
                     .arg(right * 5)
                     .arg(1 + right / 5);
        if (i > 0)
            out += "\r\n";
        out += ResultsLog::recordBytes(r);
    }
    return out;
}

// Both are set in main before any benchmark runs. g_size is the fixture's byte count, used for the
// throughput counters.
QString g_path;
qint64 g_size = 0;

void BM_ReadTableLog(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state) {
        // A fresh ResultsLog each iteration, so every load starts from empty.
        ResultsLog log;
        const auto err = log.loadFile(g_path);
        if (err)
            state.SkipWithError(qPrintable(err.detail()));
        rows = log.rowCount();
        benchmark::DoNotOptimize(rows);
    }
    state.SetBytesProcessed(state.iterations() * g_size);
    // rows comes from the last iteration. The iteration-invariant rates multiply by the iteration
    // count and divide by the elapsed time.
    state.counters["rows"] = rows;
    state.counters["rows/s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["MB/s"] = benchmark::Counter(double(g_size) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReadTableLog)->Unit(benchmark::kMillisecond);

// The same file read without decoding, as veritool log reads it (twice: for the widths, then
// for the lines).
class CountFields : public ResultsLog::FieldSink
{
public:
    // Counts rows and sums field byte lengths without decoding any text. That keeps the scan's
    // work visible to the optimiser.
    qint64 bytes = 0;
    int rows = 0;
    void row(int) override { ++rows; }
    void fields(int, const QByteArrayView *fields, int count) override
    {
        for (int f = 0; f < count; ++f)
            bytes += fields[f].size();
    }
};

void BM_ScanTableLog(benchmark::State &state)
{
    for (auto _ : state) {
        CountFields sink;
        const auto err = ResultsLog::scanFile(g_path, sink);
        if (err)
            state.SkipWithError(qPrintable(err.detail()));
        benchmark::DoNotOptimize(sink.bytes);
    }
    state.SetBytesProcessed(state.iterations() * g_size);
}
BENCHMARK(BM_ScanTableLog)->Unit(benchmark::kMillisecond);

void BM_SortByName(benchmark::State &state)
{
    ResultsLog log;
    // The load result is not checked here; rowCount is reported afterwards.
    log.loadFile(g_path);
    for (auto _ : state) {
        // The copy is made while timing is paused, so only the sort of an unsorted copy is
        // measured. Without the copy, later iterations would sort rows that are already in order.
        state.PauseTiming();
        ResultsLog copy = log;
        state.ResumeTiming();
        // Column 2 is the name column that the fixture makes unique per row.
        copy.sortByColumn(2);
        benchmark::DoNotOptimize(copy.number(0));
    }
    state.counters["rows"] = log.rowCount();
}
BENCHMARK(BM_SortByName)->Unit(benchmark::kMillisecond);

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // True only if the file opened and every byte was written.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<char *> rest;
    // Only the first --write-fixture or --read followed by a path is handled, and the program
    // exits after it. A flag with no path after it is passed through to the benchmark library like
    // any other argument.
    for (int i = 0; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if ((arg == "--write-fixture" || arg == "--read") && i + 1 < argc) {
            const QString path = QString::fromLocal8Bit(argv[++i]);
            if (arg == "--write-fixture")
                return writeFile(path, generateLog(kRecords)) ? 0 : 1;
            ResultsLog log;
            const auto err = log.loadFile(path);
            // The row count is printed even when loading failed; the exit code then reports the
            // failure.
            std::printf("%d\n", log.rowCount());
            return err ? 1 : 0;
        }
        rest.push_back(argv[i]);
    }
    // The fixture lives in a temporary folder that is removed when main returns.
    QTemporaryDir tmp;
    g_path = tmp.filePath("Table.log");
    const QByteArray bytes = generateLog(kRecords);
    g_size = bytes.size();
    if (!writeFile(g_path, bytes))
        return 1;
    int n = int(rest.size());
    // Only the arguments not consumed above reach benchmark::Initialize.
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
