// Veritor's three moments that must feel instant: the start window shown over a tests folder
// of 1,000 tests (without the start-up window's pause), one question whose nine RTF texts hold
// 5 MB with pictures loaded and laid out, and the report of a 99-question run saved.

#include "BenchSamples.h"
#include "files/Catalogue.h"
#include "files/Cp1251.h"
#include "files/IniFile.h"
#include "files/TestFolder.h"
#include "results/ResultsStore.h"
#include "RtfWriter.h"
#include "run/ReportComposer.h"
#include "run/ReportDocument.h"
#include "run/TestRun.h"
#include "Services.h"
#include "StartForm.h"
#include "TesterContext.h"
#include "TestForm.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>

using namespace benchsamples;

namespace {

// A home with CompID 1 and 1,000 tests in 20 categories.
QString makeHome(QTemporaryDir &dir, int categories, int testsPerCategory)
{
    // COMPID=1 gives the computer's identity. The test folders are spread as categories ×
    // testsPerCategory, each with a single-question test.ini in CP1251.
    writeFile(dir.filePath("CompID.ini"), "[ID]\r\nCOMPID=1\r\n");
    writeFile(dir.filePath("VeriOpt.ini"), "[MAIN]\r\nSWSIZE=0\r\n");
    for (int c = 0; c < categories; ++c)
        for (int t = 0; t < testsPerCategory; ++t)
            writeFile(
                dir.filePath(u"Testes/Категория %1/test_%2/test.ini"_qs.arg(c).arg(t)),
                cp1251::encode(
                    u"[AAA]\r\nDESC=Тест номер %1\r\n[01]\r\nSTS=+\r\nVPR=Вопрос\r\nCNT=2\r\nFLG=R\r\nRES=VNNNNNNN\r\n"_qs
                        .arg(t)));
    // Returned with a trailing slash, in the form TesterContext takes as the home path.
    return dir.path() + u'/';
}

void BM_StartWindowShown(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString home = makeHome(dir, 20, 50);
    for (auto _ : state) {
        // Services, context and form are created inside the timed loop, so each iteration measures
        // construction too.
        ScriptedServices services;
        TesterContext ctx{home, {}, {}, StartStamp::at(services.clock.now()), false, false, services.services()};
        StartForm form(ctx);
        form.startUp(0);
        QApplication::processEvents();
        benchmark::DoNotOptimize(form.isVisible());
    }
}
BENCHMARK(BM_StartWindowShown)->Unit(benchmark::kMillisecond);

void BM_LoadHeavyQuestion(benchmark::State &state)
{
    QTemporaryDir dir;
    // Makes a home with no catalogue tests; the single test is written below.
    const QString home = makeHome(dir, 0, 0);
    const QString folder = dir.filePath(u"Testes/Тяжёлый/t/"_qs);
    writeFile(
        folder + u"test.ini"_qs,
        cp1251::encode(
            u"[AAA]\r\nDESC=Картинки\r\n[01]\r\nSTS=+\r\nVPR=Вопрос с картинками\r\nCNT=8\r\nFLG=F\r\nRES=VNNNNNNN\r\n"_qs));
    qint64 total = 0;
    // CNT=8 gives nine texts: k = 0 is the question text and k = 1 to 8 are the answers. total
    // sums their sizes for the rtf_MB counter.
    for (int k = 0; k <= 8; ++k) {
        const QByteArray rtf = heavyText(k);
        total += rtf.size();
        writeFile(k == 0 ? TestFolder::questionTextPath(folder, 1) : TestFolder::answerTextPath(folder, 1, k), rtf);
    }
    ScriptedServices services;
    TesterContext ctx{home, {}, {}, StartStamp::at(services.clock.now()), false, false, services.services()};
    ctx.identity.compId = 1;
    const TestProperties props = TestFolder::readProperties(folder);
    for (auto _ : state) {
        // Setup is paused: a fresh form, a run prepared and started, and an empty report. Only
        // begin and its events are timed.
        state.PauseTiming();
        TestForm form(ctx);
        TestRun run;
        run.prepare(folder, props, 1, RunOptions{}, services.clock);
        run.start(services.clock.now());
        QTextDocument report;
        ReportDocument steps(&report);
        ReportComposer composer(steps);
        state.ResumeTiming();
        form.begin(run, composer, u"Иванов Иван"_qs);
        QApplication::processEvents();
        state.PauseTiming();
        // A yes is queued on the scripted dialogs before requestStop, while paused, so each
        // iteration ends its run before the next form is made.
        services.dialogs.yes();
        form.requestStop();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rtf_MB"] = double(total) / 1e6;
}
BENCHMARK(BM_LoadHeavyQuestion)->Unit(benchmark::kMillisecond);

void BM_SaveReportOf99Questions(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString testFolder = dir.filePath(u"Testes/Физика/t/"_qs);
    QDir().mkpath(testFolder);
    // The report is composed once, outside the loop; only saving it is timed.
    QTextDocument doc;
    ReportDocument steps(&doc);
    ReportComposer composer(steps);
    composer.header(u"Начало теста: 05.03.2026 9:00:00"_qs, u"Иванов Иван"_qs, u"Большой тест"_qs);
    // The answer document is static, so the pointer the lambda returns stays valid. It is rendered
    // once, and every question takes the same RTF.
    const QByteArray answerRtf = RtfWriter().write([] {
        static QTextDocument d;
        d.setPlainText(u"Ответ с текстом средней длины, как в обычном тесте."_qs);
        return &d;
    }());
    for (int n = 1; n <= 99; ++n) {
        Judgement j;
        j.position = n;
        j.number = n;
        j.answerCount = 4;
        j.key = {1, 0, 0, 0};
        // The chosen answer differs from the key in all 99 questions, so each one is judged wrong.
        j.chosen = {0, 1, 0, 0};
        j.wrong = true;
        j.judged = true;
        composer.question(j, ReportStyle{false, 2, false}, u"Описание вопроса"_qs, {}, [&](int) { return answerRtf; });
    }
    composer.finalBlock(1, u"Иванов Иван"_qs, u"Большой тест"_qs,
                        EndTexts{u"Получены ответы на 99 вопросов из 99"_qs, {}, {}, {}});
    int counter = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        ResultsStore::SaveRequest r;
        r.where = {dir.filePath(u"Results"_qs) + u'/', u"2026-03-05"_qs, u"Физика"_qs, u"t"_qs};
        r.testFolder = testFolder;
        r.compId = 1;
        // counter % 98 cycles from 0 to 97, so report numbers come round again after 98 saves.
        r.counter = counter % 98;
        r.now = QDateTime::currentDateTime();
        r.log = {1, u"Иванов Иван"_qs, u"9а"_qs, u"Физика"_qs, u"Большой тест"_qs, {}, u"99/99•0•99•0•0•\r\nx•-•-•"_qs};
        // Composes the report's RTF inside the timed save. bytes keeps the last size for the
        // report_KB counter.
        const auto result = ResultsStore::save(r, [&](const QString &) {
            const QByteArray out = RtfWriter().write(&doc);
            bytes = out.size();
            return out;
        });
        benchmark::DoNotOptimize(result.ok());
        state.PauseTiming();
        // The saved report is deleted while paused, so the folder does not fill up with reports.
        QFile::remove(result.reportPath);
        ++counter;
        state.ResumeTiming();
    }
    state.counters["report_KB"] = double(bytes) / 1024;
}
BENCHMARK(BM_SaveReportOf99Questions)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return benchsamples::runGuiBenchmarks(argc, argv); }
