// One write of the run journal, as the tester makes it after every answer: the journal of a
// run with 1, 30 or 99 answers composed and written whole (temporary file, fdatasync, rename,
// folder synced) on the disk of the temporary folder; and its composing alone. The wall time
// is what the pupil waits for between two questions; the CPU time is the program's share.

#include "run/RunJournal.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

RunJournal journal(int answers)
{
    RunJournal j;
    j.compId = 7;
    j.day = u"2026-03-05"_qs;
    j.category = u"Физика"_qs;
    j.testFolder = u"/home/veritor/Testes/Физика/Законы Ньютона/"_qs;
    j.testTitle = u"Законы Ньютона, 9 класс"_qs;
    j.saveType = 3;
    j.participantName = u"Иванова Мария"_qs;
    j.participantGroup = u"9б"_qs;
    for (int n = 1; n <= 99; ++n)
        j.numbers.append(n);
    j.count = 99;
    j.started = QDateTime(QDate(2026, 3, 5), QTime(9, 7, 2));
    j.elapsed = 40 * answers;
    for (int p = 1; p <= answers; ++p) {
        JournalAnswer a;
        a.position = p;
        a.number = p;
        a.elapsed = 40 * p;
        a.order = {3, 1, 4, 2};
        if (p % 5 == 0) {
            a.capture.typed = u"Сила равна массе, умноженной на ускорение"_qs;
            a.typedRtf = "{\\rtf1\\ansi\\ansicpg1251 \\'d1\\'e8\\'eb\\'e0 \\'f0\\'e0\\'e2\\'ed\\'e0 ...\\par}";
        } else {
            a.capture.taken[p % 4] = true;
        }
        a.judged = true;
        a.wrong = p % 3 == 0;
        a.scoring = true;
        a.points = a.wrong ? 0 : 10;
        a.max = 10;
        j.answers.append(a);
    }
    return j;
}

void BM_JournalWrite(benchmark::State &state)
{
    QTemporaryDir dir;
    const RunJournal j = journal(int(state.range(0)));
    const QString path = RunJournal::filePath(dir.filePath(u"Results"_qs), 7);
    for (auto _ : state)
        if (!j.write(path))
            state.SkipWithError("the journal could not be written");
    state.counters["bytes"] = double(j.toBytes().size());
}
BENCHMARK(BM_JournalWrite)->Arg(1)->Arg(30)->Arg(99)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_JournalCompose(benchmark::State &state)
{
    const RunJournal j = journal(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(j.toBytes());
}
BENCHMARK(BM_JournalCompose)->Arg(1)->Arg(30)->Arg(99)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
