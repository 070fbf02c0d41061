// The window "Анализ теста" opening for one day of 30 runs (the aim: under 300 ms): reading
// the day's Answers.jsonl, the analysis, both charts, the tables and the first question's text,
// laid out and painted as on the screen. A test of 6 questions (the demo test, with its texts)
// and one of 99 (the six kinds over and over; the texts past the sixth are missing).
#include "AnalysisFixture.h"
#include "AnalysisForm.h"
#include "Services.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

namespace af = analysisfixture;

QTemporaryDir *g_home = nullptr;
const QString kDay = QStringLiteral("2026-03-05");

// Results/<day>/Answers.jsonl of `questions` records, and the demo test's files.
bool makeHome(int questions)
{
    const QString results = g_home->filePath(QStringLiteral("Results%1/").arg(questions) + kDay);
    QDir().mkpath(results);
    QFile f(results + QStringLiteral("/Answers.jsonl"));
    return f.open(QIODevice::WriteOnly) && f.write(af::lines(kDay, 30, 0, QStringLiteral("8А"), questions)) > 0;
}

void BM_OpenAnalysisWindow(benchmark::State &state)
{
    const int questions = int(state.range(0));
    ScriptedServices services;
    AnalysisForm::Request request;
    request.resultsDir = g_home->filePath(QStringLiteral("Results%1").arg(questions));
    request.days = {kDay};
    request.selection.category = af::kCategory;
    request.title = af::kTitle;
    for (auto _ : state) {
        AnalysisForm form(services.services(), g_home->path() + u'/');
        if (!form.load(request))
            state.SkipWithError("no runs read");
        form.show();
        const QPixmap shown = form.grab(); // laid out and painted
        benchmark::DoNotOptimize(shown.cacheKey());
    }
}
BENCHMARK(BM_OpenAnalysisWindow)->Arg(6)->Arg(99)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    g_home = &home;
    const QString demo = QStringLiteral(VERITOR_SOURCE_DIR "/demo/home/Testes/") + af::kCategory + u'/' + af::kTest;
    const QString test = home.filePath(QStringLiteral("Testes/") + af::kCategory + u'/' + af::kTest);
    QDir().mkpath(test);
    for (const QFileInfo &f : QDir(demo).entryInfoList(QDir::Files))
        QFile::copy(f.filePath(), QDir(test).filePath(f.fileName()));
    if (!makeHome(6) || !makeHome(99))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
