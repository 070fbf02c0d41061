/*
 * Replays a journal into a fresh TestRun and report. It first checks the test's askable records
 * against the journal, then prepares the run through a clock whose draws reproduce the journal's
 * question order. It then advances, ticks and records each journaled answer in turn, so the report
 * is written as the live run wrote it. Resume lines are placed by comparing each JournalResume's
 * answer count with the answers replayed so far. A running journal stops at its next question with
 * the clock caught up; an ended one is driven to the same end and finished.
 */
#include "run/RunReplay.h"

#include "clock/Ticker.h"
#include "files/IniFile.h"
#include "files/TestFolder.h"
#include "run/ReportComposer.h"
#include "run/ReportSteps.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// The start's shuffle of the questions draws from the clock: this one draws what brings the
// list into the journal's order, then hands over to the real clock.
class OrderClock : public Clock
{
public:
    OrderClock(Clock &base, QList<int> draws)
        : m_base(base)
        , m_draws(std::move(draws))
    { }
    QDateTime now() const override { return m_base.now(); }
    int random(int n) override
    {
        // Once the draws run out, or for n below 1, the base clock decides. With an empty list
        // this clock behaves exactly like the base one.
        if (m_draws.isEmpty() || n < 1)
            return m_base.random(n);
        return m_draws.takeFirst() % n;
    }
    std::unique_ptr<Ticker> makeTicker(int intervalMs, QObject *parent) override
    {
        return m_base.makeTicker(intervalMs, parent);
    }

private:
    Clock &m_base;
    QList<int> m_draws;
};

// The draws that make the shuffle (every position in turn swapped with a drawn one) turn
// `list` into `target`, a permutation of it.
QList<int> drawsFor(QList<int> list, const QList<int> &target)
{
    // Example: list [3,5,7] and target [7,3,5] give draws [2,2,2]. Swapping 7 to the front gives
    // [7,5,3], then 3 from index 2 gives [7,3,5], and 5 stays where it is.
    QList<int> draws;
    for (int i = 0; i < list.size(); ++i) {
        // The search starts at i because the positions before i already hold target's first i
        // values. rebuild checks with sorted copies that target is a permutation before calling.
        const int j = int(list.indexOf(target[i], i));
        draws.append(j);
        std::swap(list[i], list[j]);
    }
    return draws;
}

QString changed() { return QStringLiteral("тест изменен после начала: вопросы не совпадают с журналом"); }

} // namespace

void RunReplay::writeNote(ReportSteps &steps, const QString &line)
{
    // The first toEnd puts the note after everything written so far. The second toEnd and the
    // black format keep later text from continuing in maroon.
    steps.toEnd();
    steps.addLine(line);
    steps.setFormat(true, false, ReportColour::maroon);
    steps.toEnd();
    steps.setFormat(false, false, ReportColour::black);
}

RunReplay::Result RunReplay::rebuild(const RunJournal &journal, TestRun &run, ReportComposer &report,
                                     ReportSteps &steps, Clock &clock, const BoxLoader &boxes,
                                     const QDateTime &resumedAt)
{
    Result result;
    // Every failure returns ok false with the Russian reason; result.next keeps its default Ended.
    const auto fail = [&](const QString &why) {
        result.ok = false;
        result.error = why;
        return result;
    };

    const QString &folder = journal.testFolder;
    const QString testIni = TestFolder::filePath(folder, TestFolder::kTestIni);
    if (!QFileInfo::exists(testIni))
        return fail(QStringLiteral("папка теста не найдена: ") + folder);

    // The same questions in the same order, or the answers would land on other questions.
    const QList<int> askable = TestRun::askableNumbers(IniFile(testIni));
    // The sorted copies compare only the set of records, so a record added or removed since the
    // start fails here. Without arSort no shuffle is replayed, so the test's own order must
    // already equal the journal's.
    QList<int> a = askable, b = journal.numbers;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    if (a != b || (!journal.options.arSort && askable != journal.numbers))
        return fail(changed());
    OrderClock order(clock, journal.options.arSort ? drawsFor(askable, journal.numbers) : QList<int>());
    const TestProperties props = TestFolder::readProperties(folder);
    // The prepared count and list are still compared with the journal, in case prepare drew
    // differently from the draws given.
    if (run.prepare(folder, props, journal.saveType, journal.options, order) != journal.count
        || run.numbers() != journal.numbers)
        return fail(changed());
    // The run starts at the journal's start time, not now, and the header below takes the
    // journal's CompID and day number.
    run.start(journal.started);
    report.header(run.headerText(journal.compId, journal.dayNumber), journal.participantDisplay(), journal.testTitle);

    const auto resumesAfter = [&](int answered) {
        for (const JournalResume &r : journal.resumes)
            if (r.afterAnswers == answered)
                writeNote(steps, RunJournal::resumeLine(r.at, answered));
    };
    // The clock only runs while a question is on screen, as in the question window.
    const auto tickTo = [&](int target) {
        // Returns false as soon as tick reports the time is up. It returns true if the question
        // leaves the screen before target, even though the clock is then short.
        while (run.elapsed() < target && run.questionOnScreen())
            if (run.tick())
                return false;
        return true;
    };

    for (int i = 0; i < journal.answers.size(); ++i) {
        const JournalAnswer &answer = journal.answers[i];
        // Resume lines recorded after i answers go before question i+1, where the live report had
        // them.
        resumesAfter(i);
        const TestRun::Next next = run.advance(report, clock);
        if (next == TestRun::Next::Ended || run.current() != answer.position
            || run.numbers().value(answer.position - 1) != answer.number)
            return fail(QStringLiteral("ответы журнала не совпадают с вопросами теста"));
        if (!tickTo(answer.elapsed))
            return fail(QStringLiteral("время теста вышло раньше ответа ") + QString::number(answer.position));
        const bool readError = next == TestRun::Next::ReadError;
        // Box 1 comes from the journal when typed RTF was kept. Other boxes are loaded as the
        // window would load them, or left empty when there is no loader.
        run.recordAnswer(answer.capture, report, [&](int box) {
            if (box == 1 && !answer.typedRtf.isEmpty())
                return answer.typedRtf;
            return boxes ? boxes(answer.number, box, readError) : QByteArray();
        });
    }
    const int answered = int(journal.answers.size());
    resumesAfter(answered);

    if (journal.state == RunJournal::State::Running) {
        if (resumedAt.isValid())
            writeNote(steps, RunJournal::resumeLine(resumedAt, answered));
        result.next = run.advance(report, clock);
        if (result.next != TestRun::Next::Ended) {
            // The time used counts; the last second of a limit is left for the window's clock
            // to end the run on, as it would have.
            int target = journal.elapsed;
            // Example: a 20-minute limit caps the target at 1199 seconds, so a journal that stood
            // at 1250 replays only to 1199.
            if (journal.options.limTime)
                target = std::min(target, journal.options.cntTime * 60 - 1);
            tickTo(target);
        }
        // ok is set even when advance reports Ended; the caller sees that in result.next.
        result.ok = true;
        return result;
    }

    // An ended run ends the way it did.
    switch (journal.end) {
    case RunJournal::End::AllAnswered:
        if (run.advance(report, clock) != TestRun::Next::Ended)
            return fail(QStringLiteral("в журнале нет ответов на все вопросы"));
        break;
    case RunJournal::End::TimeOut: {
        if (run.advance(report, clock) == TestRun::Next::Ended)
            return fail(QStringLiteral("в журнале нет вопроса, на котором кончилось время"));
        bool out = false;
        // The loop is capped at 864000 ticks, ten days of seconds, so a test without a limit
        // cannot loop forever.
        for (int n = 0; n < 10 * 24 * 3600 && !out && run.questionOnScreen(); ++n)
            out = run.tick();
        if (!out || run.advance(report, clock) != TestRun::Next::Ended)
            return fail(QStringLiteral("лимит времени в журнале не совпадает с тестом"));
        break;
    }
    case RunJournal::End::Stopped:
        if (run.advance(report, clock) == TestRun::Next::Ended)
            return fail(QStringLiteral("в журнале нет вопроса, на котором тест остановлен"));
        // The clock is brought to the last journaled time before stopping.
        tickTo(journal.elapsed);
        run.stop();
        if (run.advance(report, clock) != TestRun::Next::Ended)
            return fail(QStringLiteral("остановка теста в журнале не совпадает с тестом"));
        break;
    case RunJournal::End::None: return fail(QStringLiteral("в журнале не записано, как закончился тест"));
    }
    run.finish(journal.finished);
    if (resumedAt.isValid())
        writeNote(steps, RunJournal::restoreLine(resumedAt));
    result.ok = true;
    result.next = TestRun::Next::Ended;
    return result;
}
