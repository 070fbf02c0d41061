// The results table: reading a Table.log of 100,000 records into the table (the model alone,
// and with the list view laid out and painted as the window shows it), and the cost of one
// watch tick while the log is unchanged (one stat, no read).
#include "results/ResultsLog.h"
#include "table/ResultsTableModel.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTreeView>

namespace {

constexpr int kRecords = 100000;

QString g_path;

QByteArray generateLog(int records)
{
    QByteArray out = ResultsLog::header();
    out.reserve(qsizetype(records) * 360);
    for (int i = 0; i < records; ++i) {
        ResultsLog::Record r;
        r.compId = 1 + i % 99;
        r.name = QStringLiteral("Кузнецова Мария %1").arg(i);
        r.group = i % 5 ? QStringLiteral("9А") : QStringLiteral("<ручн>");
        r.category = QStringLiteral("Физика");
        r.title = QStringLiteral("Контрольная работа № %1 по теме «Законы Ньютона»").arg(1 + i % 40);
        r.saveLines = QStringLiteral(">>Сохранение в файл: /srv/Results/2026-03-05/Физика/newton/CompID_%1-Num_01.rtf"
                                     "\r\n>>Дата и время сохранения: 05.03.2026 10:15:00")
                          .arg(r.compId, 2, 10, QChar(u'0'));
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

void BM_LoadIntoModel(benchmark::State &state)
{
    ResultsTableModel model;
    for (auto _ : state) {
        const auto r = model.refresh(g_path, true, false);
        if (r.error || model.rowCount() != kRecords)
            state.SkipWithError("the log did not read");
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_LoadIntoModel)->Unit(benchmark::kMillisecond);

// As the window does it: the model resets once, the view lays out and paints what it shows.
void BM_LoadIntoView(benchmark::State &state)
{
    ResultsTableModel model;
    QTreeView view;
    view.setModel(&model);
    view.setRootIsDecorated(false);
    view.setUniformRowHeights(true);
    view.setAllColumnsShowFocus(true);
    view.header()->setStretchLastSection(true);
    view.resize(870, 260);
    view.show();
    for (auto _ : state) {
        model.refresh(g_path, true, false);
        view.doItemsLayout();
        const QPixmap shown = view.grab();
        benchmark::DoNotOptimize(shown.cacheKey());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_LoadIntoView)->Unit(benchmark::kMillisecond);

// Every three seconds in watch mode: the log has not changed.
void BM_WatchTickUnchanged(benchmark::State &state)
{
    ResultsTableModel model;
    model.refresh(g_path, true, false);
    for (auto _ : state) {
        const auto r = model.refresh(g_path, false, false);
        if (r.loaded)
            state.SkipWithError("an unchanged log was read");
        benchmark::DoNotOptimize(r.blink);
    }
}
BENCHMARK(BM_WatchTickUnchanged);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    g_path = dir.filePath(QStringLiteral("Table.log"));
    {
        QFile f(g_path);
        if (!f.open(QIODevice::WriteOnly) || f.write(generateLog(kRecords)) < 0)
            return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
