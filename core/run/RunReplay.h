#pragma once
// @short Rebuilding a test run and its report from its journal, as if it had never stopped.
//
// The run is prepared again on the same test with the journal's question order and settings,
// started at its start time, and every journaled answer is judged into the report again at
// the second of the clock it was given: the report comes out as the uninterrupted run's,
// with one line wherever the run was taken up after a crash. Only the test's files and the
// journal are read; nothing is judged by the journal's own judgements.

#include "run/RunJournal.h"

#include <functional>

class Clock;
class ReportComposer;
class ReportSteps;
class TestRun;

class RunReplay
{
public:
    // The RTF of a box of the question window for record `number`: 0 the question, 1..8 the
    // answers, as the window would hold it after loading the record; `readError` when the
    // record failed to load (the question box then says "Ошибка чтения вопроса!").
    using BoxLoader = std::function<QByteArray(int number, int box, bool readError)>;

    struct Result
    {
        bool ok = false;
        QString error; // why the run cannot be rebuilt, in Russian
        TestRun::Next next = TestRun::Next::Ended; // Running: the question the run now stands at
    };

    // A running journal ends with the next unanswered question loaded (not yet shown) and the
    // clock at the journal's time, a line with `resumedAt` marking the place in the report; an
    // ended one ends with the run finished at its end time and, with `resumedAt`, a line that
    // the result was restored. The header is written first.
    static Result rebuild(const RunJournal &journal, TestRun &run, ReportComposer &report, ReportSteps &steps,
                          Clock &clock, const BoxLoader &boxes, const QDateTime &resumedAt = QDateTime());

    // A line of its own in the report, in maroon; the format then back to plain black.
    static void writeNote(ReportSteps &steps, const QString &line);
};
