#pragma once
// @short Answers.jsonl, the day's per-answer data: one JSON line per saved run, appended whole.
//
// Beside Table.log in the day folder; UTF-8, one line per saved report, ended by LF (the
// fields are in README.md, "Per-answer data"). Many computers append to one file, taking
// turns under the lock "Answers.jsonl.lock" (a ShareLock), with Table.log's discipline: the
// end asked of the server, a line cut short at the end (a writer killed, a full disk) cut
// back first, the line written at that end, flushed and read back, and cut off again when it
// did not land whole. So the file holds whole lines only, but for its last line while a
// writer is at it; readers skip a last line without its LF.
//
// A line names its report by the path below the results folder ("2026-03-05/Физика/t1/
// CompID_07-Num_01.rtf"), the run's identity: a save completed after a crash adds its line
// only when no whole line of that report is there yet.

#include <QByteArray>
#include <QString>

namespace AnswersLog {

inline constexpr const char *kFileName = "Answers.jsonl";
// Every line's "format" and "version"; a reader skips lines of another format or a later version.
inline constexpr const char *kFormat = "veritor-answers";
inline constexpr int kVersion = 1;

// The report's key: its path below the results folder, with "/" between the names.
QString reportKey(const QString &resultsDir, const QString &reportPath);
// The bytes `"report":"KEY"` as every line of that report holds them (compact JSON).
QByteArray reportField(const QString &key);

// Appends `line` (one JSON object without line breaks; LF is added) to the file at `path`,
// creating it when missing. Call while holding the file's lock (ResultsStore::appendAnswers).
// On false, *error gets the system's message and *code its errno (EIO when the read-back
// differed).
bool append(const QString &path, const QByteArray &line, QString *error = nullptr, int *code = nullptr);
// Whether a whole line of the file holds reportField(key).
bool holds(const QString &path, const QString &key);
// Where the file should end to hold whole lines only: after its last LF.
qint64 wholeEnd(QByteArrayView bytes);

// Test hook, unset but in tests: called by append() under the lock with the open file, the
// bytes about to be written and where (a crash test writes part of them and kills itself).
inline void (*beforeAppendWrite)(int fd, const QByteArray &bytes, qint64 at) = nullptr;

} // namespace AnswersLog
