// Verilook on a day's result folder of 2,000 reports: listing the folder, opening a report
// with its folder listed, and stepping to the next report (list selection and RTF load).

#include "ReportFixture.h"
#include "RichTextBox.h"
#include "Services.h"
#include "viewer/ReportFolder.h"
#include "ViewForm.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QTemporaryDir>

namespace {

// Set by makeFolder before the benchmarks run: g_folder is the day's category folder, and g_middle
// is the report opened and listed from.
constexpr int kReports = 2000;
QString g_folder;
QString g_middle;

void makeFolder(const QString &root)
{
    g_folder = root + QStringLiteral("/Results/2026-03-05/Физика/");
    // 40 computers with 50 reports each, as a classroom's shared folder holds them.
    int n = 0;
    for (int comp = 1; comp <= 40; ++comp) {
        // n counts from 0 across all files. The middle report is n = 1000, that is computer 21 and
        // number 1, so "CompID_21-Num_01.rtf".
        for (int num = 1; num <= 50; ++num, ++n) {
            const QString name = QString::asprintf("CompID_%02d-Num_%02d.rtf", comp, num);
            reportfixture::write(g_folder + name, reportfixture::report(n, 6));
            if (n == kReports / 2)
                g_middle = g_folder + name;
        }
    }
}

void BM_ListFolder(benchmark::State &state)
{
    ReportFolder list;
    for (auto _ : state) {
        // Each iteration lists the folder again around the same file.
        list.fill(g_middle, ReportFolder::RtfFiles);
        benchmark::DoNotOptimize(list.selected());
    }
    // Checked after the loop, on the last listing.
    if (list.count() != kReports)
        state.SkipWithError("not every report was listed");
}
BENCHMARK(BM_ListFolder)->Unit(benchmark::kMillisecond);

void BM_OpenReportWithFolder(benchmark::State &state)
{
    ScriptedServices services;
    ViewForm form(services.services(), g_folder);
    form.resize(ViewForm::kDesignWidth, ViewForm::kDesignHeight);
    for (auto _ : state) {
        // Opens the same report every iteration, with its folder listed.
        form.openFile(g_middle);
        benchmark::DoNotOptimize(form.textBox()->document()->characterCount());
    }
    if (form.list().count() != kReports || form.list().selected() < 0)
        state.SkipWithError("the report was not opened");
}
BENCHMARK(BM_OpenReportWithFolder)->Unit(benchmark::kMillisecond);

void BM_StepToNextReport(benchmark::State &state)
{
    ScriptedServices services;
    ViewForm form(services.services(), g_folder);
    form.resize(ViewForm::kDesignWidth, ViewForm::kDesignHeight);
    form.openFile(g_middle);
    for (auto _ : state) {
        // Before the last report, the view wraps back to the first while paused, so every timed
        // step is a real step to the next report.
        if (form.list().selected() == form.list().count() - 1) {
            state.PauseTiming();
            form.navigate(ReportFolder::Step::First);
            state.ResumeTiming();
        }
        form.navigate(ReportFolder::Step::Next);
        benchmark::DoNotOptimize(form.textBox()->document()->characterCount());
    }
    // A beep means that a step did not move the selection.
    if (services.sound.beepCount() != 0)
        state.SkipWithError("a step did not select the next report");
}
BENCHMARK(BM_StepToNextReport)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The fixture folder stays until main returns, after all benchmarks.
    QTemporaryDir dir;
    makeFolder(dir.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
