// Scanning a tests folder of 100 categories x 100 tests, and reading a test.ini of 99 full
// records. Run with --fixture-dir DIR to keep the generated tree (for compare-catalogue.sh).

#include "files/Catalogue.h"
#include "files/Cp1251.h"
#include "files/IniFile.h"
#include "files/TestFolder.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Root of the scanned tree. main sets it before any benchmark runs, and every scan reads it.
QString g_root;

// Unlike benchsamples::writeFile, this makes no folders, so makeTree creates each folder before
// writing into it.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// A [AAA] header followed by 99 records named by TestFolder::section. Each record holds eight
// answer texts with their heights, and the whole text is encoded in CP1251.
QByteArray fullTestIni()
{
    QString text =
        u"[AAA]\r\nDESC=Контрольная работа по физике, 9 класс\r\nCOMM=Проверьте лимит времени®и перемешивание\r\n"
        "IMG=0\r\nRAZB=1\r\nBALLS=1\r\nTYPE=3\r\nDOPINF=0\r\n"_qs;
    for (int n = 1; n <= 99; ++n) {
        text += u"\r\n["_qs + TestFolder::section(n)
                + u"]\r\nSTS=+\r\nCNT=8\r\nFLG=F\r\nRES=VNVNNNVN\r\n"
                  u"SOOTV=NNNNNNNN\r\nBLS=5\r\nVPR=Какой из приборов измеряет силу тока в цепи? Вопрос "_qs
                + QString::number(n) + u"\r\n"_qs;
        for (int k = 1; k <= 8; ++k)
            text += u"OTV"_qs + QString::number(k) + u"=Описание ответа номер "_qs + QString::number(k)
                    + u", которое показывается в разборе результата\r\nHEI"_qs + QString::number(k) + u"=40\r\n"_qs;
        text += u"HEI0=160\r\n"_qs;
    }
    return cp1251::encode(text);
}

// 100 categories of 100 test folders, 10,000 in all, each holding the same small test.ini.
void makeTree(const QString &root)
{
    const QByteArray small = cp1251::encode(u"[AAA]\r\nDESC=Тест номер X\r\nIMG=0\r\n");
    for (int c = 0; c < 100; ++c) {
        const QString cat = root + u"/Категория "_qs + QString::number(c);
        for (int t = 0; t < 100; ++t) {
            const QString folder = cat + u"/test_"_qs + QString::number(t);
            QDir().mkpath(folder);
            writeFile(folder + u"/test.ini"_qs, small);
        }
    }
}

void BM_ScanCategories(benchmark::State &state)
{
    int total = 0;
    for (auto _ : state) {
        auto cats = Catalogue::scanCategories(g_root);
        total = Catalogue::totalTests(cats);
        benchmark::DoNotOptimize(total);
    }
    // Taken from the last round; it is 10,000 on a freshly generated tree.
    state.counters["tests"] = total;
}
BENCHMARK(BM_ScanCategories)->Unit(benchmark::kMillisecond);

void BM_ScanOneCategory(benchmark::State &state)
{
    for (auto _ : state) {
        // One category of the 100, so 100 test folders are scanned each round.
        auto tests = Catalogue::scanTests(g_root, u"Категория 42"_qs);
        benchmark::DoNotOptimize(tests);
    }
}
BENCHMARK(BM_ScanOneCategory)->Unit(benchmark::kMillisecond);

void BM_ScanAllTests(benchmark::State &state)
{
    for (auto _ : state) {
        // The categories are listed again in every round and each one is scanned, making 100
        // category scans per round.
        for (const auto &c : Catalogue::scanCategories(g_root))
            benchmark::DoNotOptimize(Catalogue::scanTests(g_root, c.name));
    }
}
BENCHMARK(BM_ScanAllTests)->Unit(benchmark::kMillisecond);

void BM_ReadFullTestIni(benchmark::State &state)
{
    QTemporaryDir dir;
    const QByteArray bytes = fullTestIni();
    writeFile(dir.filePath("test.ini"), bytes);
    for (auto _ : state) {
        // The file is parsed anew in each round, and then all 99 records are read from that one
        // parse.
        const IniFile ini(dir.filePath("test.ini"));
        int askable = 0;
        for (int n = 1; n <= 99; ++n)
            askable += TestFolder::readRecord(ini, n).askable();
        benchmark::DoNotOptimize(askable);
    }
    // File size times rounds, so the report also shows a read rate.
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ReadFullTestIni)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QString keep;
    std::vector<char *> rest;
    for (int i = 0; i < argc; ++i) {
        // The option and its value are removed from the arguments passed to the library. A
        // --fixture-dir given last, with no value, is passed on unchanged.
        if (QByteArray(argv[i]) == "--fixture-dir" && i + 1 < argc)
            keep = QString::fromLocal8Bit(argv[++i]);
        else
            rest.push_back(argv[i]);
    }
    QTemporaryDir tmp;
    // With --fixture-dir the tree lives in that folder and outlives the run; otherwise it is
    // removed along with the temporary folder.
    g_root = keep.isEmpty() ? tmp.path() : keep;
    // makeTree writes category by category and test by test, so Категория 99/test_99 is its last
    // file. When that file exists, a tree kept by an earlier run is reused instead of rewritten.
    if (!QFile::exists(g_root + u"/Категория 99/test_99/test.ini"_qs))
        makeTree(g_root);
    int n = int(rest.size());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
