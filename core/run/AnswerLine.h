#pragma once
// @short A saved run's per-answer data: the line of Answers.jsonl made from its journal and run.
//
// One JSON object (UTF-8, compact, no line break) per saved report: the test, the participant,
// the computer, the report, the totals, and per question in asking order what was offered and
// taken, the judgement, points and seconds. README.md ("Per-answer data") lists the fields.
// Everything comes from the run journal, which keeps it until the save is done, and from the
// run's totals, so a save completed after a crash writes the same line as the save cut off.

#include <QByteArray>
#include <QDateTime>
#include <QString>

class RunJournal;
class TestRun;

namespace AnswerLine {

// A record's identity in the test: a short hash of its test.ini keys, its choice list and the
// bytes of its question and answer texts. Two runs asked the same question where it is equal.
QString recordIdentity(const QString &testFolder, int number);

// The line of a run for the report with key `reportKey` (AnswersLog::reportKey), saved at `saved`.
QByteArray make(const RunJournal &journal, const TestRun &run, const QString &reportKey, const QDateTime &saved);

} // namespace AnswerLine
