// The per-answer data: a save of a 99-question run with and without its line of Answers.jsonl
// (the line must cost the save under 10 ms on a local disk), and the item analysis the window
// "Анализ теста" opens with: one day of 30 runs of a 99-question test read and analysed.
//
// bench_analysis --make-results DIR [DAYS [RUNS_PER_DAY]] writes a results folder of DAYS day
// folders (200) each holding RUNS_PER_DAY runs (50) of the test Физика/t99 instead, for
// bench/compare-stats.sh, which times `veritool stats` on it as a whole process.

#include "analysis/AnalysisModels.h"
#include "analysis/AnswerData.h"
#include "analysis/ItemAnalysis.h"
#include "results/AnswersLog.h"
#include "results/ResultsStore.h"
#include "run/AnswerLine.h"
#include "run/RunJournal.h"
#include "run/TestRun.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// A run of 99 radio questions of 4 answers by a pupil of some ability: the journal the tester
// keeps, from which the save makes the line.
RunJournal journal(int run, QRandomGenerator &random)
{
    RunJournal j;
    j.compId = 1 + run % 30;
    j.day = u"2026-03-05"_qs;
    j.category = u"Физика"_qs;
    j.testFolder = u"/home/veritor/Testes/Физика/t99/"_qs;
    j.testTitle = u"Большой тест"_qs;
    j.participantName = u"Ученик "_qs + QString::number(run);
    j.participantGroup = u"9а"_qs;
    for (int n = 1; n <= 99; ++n)
        j.numbers.append(n);
    j.count = 99;
    j.started = QDateTime(QDate(2026, 3, 5), QTime(9, 0, 0));
    j.finished = j.started.addSecs(40 * 99);
    j.end = RunJournal::End::AllAnswered;
    const double ability = random.generateDouble();
    for (int p = 1; p <= 99; ++p) {
        JournalAnswer a;
        a.position = a.number = p;
        a.elapsed = 40 * p;
        a.order = {3, 1, 4, 2};
        a.kind = 'R';
        a.identity = QString::asprintf("%012x", 0x5000 + p);
        a.key = {1 + p % 4};
        const bool right = random.generateDouble() < ability * 0.6 + 0.3 * (p % 3) / 2;
        a.capture.taken[size_t(right ? p % 4 : (p + 1) % 4)] = true;
        a.capture.skipped = p % 37 == 0;
        a.judged = true;
        a.wrong = !right;
        a.scoring = true;
        a.points = right ? 1 : 0;
        a.max = 1;
        j.answers.append(a);
    }
    return j;
}

QByteArray lines(int runs, int first, QRandomGenerator &random, const QString &day)
{
    const TestRun run;
    QByteArray bytes;
    for (int r = 0; r < runs; ++r) {
        const QString report =
            day
            + u"/Физика/t99/CompID_%1-Num_%2.rtf"_qs.arg(1 + (first + r) % 30, 2, 10, QLatin1Char('0')).arg(first + r);
        bytes += AnswerLine::make(journal(first + r, random), run, report, QDateTime(QDate(2026, 3, 5), QTime(10, 0)))
                 + '\n';
    }
    return bytes;
}

void BM_SaveOf99Questions(benchmark::State &state)
{
    const bool withAnswers = state.range(0) != 0;
    QTemporaryDir dir;
    const QString testFolder = dir.filePath(u"Testes/Физика/t99/"_qs);
    QDir().mkpath(testFolder);
    QRandomGenerator random(1);
    const RunJournal j = journal(1, random);
    const TestRun run;
    const QByteArray report(60 * 1024, 'x'); // a report's size
    int counter = 0;
    for (auto _ : state) {
        ResultsStore::SaveRequest r;
        r.where = {dir.filePath(u"Results"_qs) + u'/', u"2026-03-05"_qs, u"Физика"_qs, u"t99"_qs};
        r.testFolder = testFolder;
        r.compId = 1;
        r.counter = counter % 98;
        r.now = QDateTime::currentDateTime();
        r.log = {1, u"Иванов Иван"_qs, u"9а"_qs, u"Физика"_qs, u"Большой тест"_qs, {}, u"99/99•0•99•0•0•\r\nx•-•-•"_qs};
        if (withAnswers)
            r.answersLine = [&](const QString &key) { return AnswerLine::make(j, run, key, r.now); };
        const auto result = ResultsStore::save(r, [&](const QString &) { return report; });
        if (!result.ok())
            state.SkipWithError(qPrintable(result.message));
        state.PauseTiming();
        QFile::remove(result.reportPath);
        ++counter;
        state.ResumeTiming();
    }
    state.counters["line_KB"] = withAnswers ? double(AnswerLine::make(j, run, u"x"_qs, {}).size()) / 1024 : 0;
}
BENCHMARK(BM_SaveOf99Questions)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the window does when it opens: the day's file read, the test's runs analysed, the
// questions' model filled.
void BM_AnalyseDayOf30(benchmark::State &state)
{
    QTemporaryDir dir;
    QRandomGenerator random(2);
    QDir().mkpath(dir.filePath(u"2026-03-05"_qs));
    QFile file(dir.filePath(u"2026-03-05/"_qs + QLatin1StringView(AnswersLog::kFileName)));
    if (!file.open(QIODevice::WriteOnly) || file.write(lines(30, 1, random, u"2026-03-05"_qs)) < 0)
        state.SkipWithError("the fixture could not be written");
    file.close();
    for (auto _ : state) {
        const Analysis::ReadResult read =
            Analysis::readDays(dir.path(), {u"2026-03-05"_qs}, {u"Физика"_qs, u"t99"_qs, {}, {}});
        const Analysis::Result result = Analysis::analyse(read.runs);
        Analysis::QuestionsModel model;
        model.setResult(&result);
        benchmark::DoNotOptimize(model.rowCount());
        if (read.runs.size() != 30)
            state.SkipWithError("not 30 runs read");
    }
    state.counters["file_KB"] = double(file.size()) / 1024;
}
BENCHMARK(BM_AnalyseDayOf30)->Unit(benchmark::kMillisecond);

int makeResults(const QString &dir, int days, int perDay)
{
    QRandomGenerator random(3);
    qint64 bytes = 0;
    for (int d = 0; d < days; ++d) {
        const QString day = QDate(2026, 1, 1).addDays(d).toString(Qt::ISODate);
        QDir().mkpath(dir + u'/' + day);
        QFile file(dir + u'/' + day + u'/' + QLatin1StringView(AnswersLog::kFileName));
        const QByteArray data = lines(perDay, d * perDay + 1, random, day);
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
        bytes += data.size();
    }
    std::printf("%d runs in %d day folders, %.1f MB\n", days * perDay, days, double(bytes) / 1e6);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc >= 3 && QByteArrayView(argv[1]) == "--make-results")
        return makeResults(QString::fromLocal8Bit(argv[2]), argc > 3 ? std::atoi(argv[3]) : 200,
                           argc > 4 ? std::atoi(argv[4]) : 50);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
