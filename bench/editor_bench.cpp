// Vericraft's main window at its most frequent moments: a test of 99 full records opened
// into the question table, one record saved from the editor panel (its checks, the
// question, the write of test.ini and the row), and the status of all 99 records switched.

#include "BenchSamples.h"
#include "EditForm.h"
#include "editing/RecordTableModel.h"
#include "EditorContext.h"
#include "files/Cp1251.h"
#include "Services.h"
#include "ToolCommands.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

namespace {

// A test whose 99 records all hold every key, with long descriptions.
QString makeTest(QTemporaryDir &dir)
{
    const QString folder = dir.path() + u"/Testes/Категория/test/"_qs;
    QDir().mkpath(folder);
    QString ini = u"[AAA]\r\nDESC=Большой тест\r\nCOMM=Комментарий®в две строки\r\nIMG=0\r\nRAZB=1\r\nDOPINF=0\r\n"_qs;
    for (int n = 1; n <= 99; ++n) {
        ini += u"[%1]\r\nSTS=+\r\nCNT=8\r\nFLG=F\r\nVPR=Вопрос номер %2: %3\r\n"_qs.arg(n, 2, 10, QLatin1Char('0'))
                   .arg(n)
                   .arg(QString(200, u'ж'));
        for (int k = 1; k <= 8; ++k)
            ini += u"OTV%1=Ответ %1 вопроса %2 %3\r\nHEI%1=60\r\n"_qs.arg(k).arg(n).arg(QString(200, u'ы'));
        ini += u"RES=VNVNVNVN\r\nSOOTV=NNNNNNNN\r\nHEI0=200\r\nBLS=5\r\n"_qs;
    }
    QFile f(folder + u"test.ini"_qs);
    if (f.open(QIODevice::WriteOnly))
        f.write(cp1251::encode(ini));
    return folder + u"test.ini"_qs;
}

void BM_OpenTestOf99FullRecords(benchmark::State &state)
{
    QTemporaryDir dir;
    ScriptedServices services;
    EditorContext ctx(dir.path() + u'/', services.services());
    EditForm form(ctx);
    ctx.setTestFile(makeTest(dir));
    for (auto _ : state) {
        form.openTest();
        benchmark::DoNotOptimize(form.records().rowCount());
    }
}
BENCHMARK(BM_OpenTestOf99FullRecords)->Unit(benchmark::kMillisecond);

void BM_SaveRecord(benchmark::State &state)
{
    QTemporaryDir dir;
    ScriptedServices services;
    EditorContext ctx(dir.path() + u'/', services.services());
    EditForm form(ctx);
    ctx.setTestFile(makeTest(dir));
    form.openTest();
    form.loadRecord(50);
    int i = 0;
    for (auto _ : state) {
        // A change every time, so that the write is a real one.
        form.seBalls->setValue(1 + i++ % 100);
        services.dialogs.clear();
        services.dialogs.yes();
        if (!form.saveRecord())
            state.SkipWithError("not saved");
    }
}
BENCHMARK(BM_SaveRecord)->Unit(benchmark::kMillisecond);

// "Включить" / "Исключить" on all 99 rows, in turn, so that every write switches them all.
void BM_SwitchStatusOf99Records(benchmark::State &state)
{
    QTemporaryDir dir;
    ScriptedServices services;
    EditorContext ctx(dir.path() + u'/', services.services());
    EditForm form(ctx);
    ctx.setTestFile(makeTest(dir));
    form.openTest();
    form.sbSelectAll->click();
    bool on = false;
    for (auto _ : state) {
        services.dialogs.clear();
        services.dialogs.yes();
        ToolCommands::switchStatus(form, on);
        on = !on;
    }
    if (form.selectedRecords().size() != 99)
        state.SkipWithError("not all rows selected");
}
BENCHMARK(BM_SwitchStatusOf99Records)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return benchsamples::runGuiBenchmarks(argc, argv); }
