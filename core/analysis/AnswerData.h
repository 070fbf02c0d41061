#pragma once
// @short Reading the per-answer data (Answers.jsonl) of one or many days into runs.
//
// Each day folder of the results folder may hold Answers.jsonl, one JSON line per saved run
// (see README.md, "Per-answer data"). The reader takes any bytes: a line that is not a
// readable run (cut short by a writer at work, damaged, of a later format version) is
// counted and skipped, never a crash. Days saved before the file existed simply have no runs
// here; their totals are still in Table.log. Parsing uses simdjson, so ten thousand runs of
// 99 questions (about 100 MB) read in a fraction of a second.

#include <array>
#include <bitset>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

namespace Analysis {

enum class Outcome : quint8 {
    Right,
    Wrong,
    Unverified, // typing not checked against words: neither right nor wrong
    Skipped,
    Unreached // the run ended (stopped, time out) before the question
};

// One question of one run.
struct QuestionAnswer
{
    // (Ordered by size: a term's runs hold a million of these.)
    quint64 identity = 0; // the record's identity (hash); 0 unknown
    QString typed; // V, Z
    int position = 0; // place in the run, 1-based
    int record = 0; // record number 1..99
    int points = -1, max = -1; // -1: no points counted
    int seconds = 0;
    char kind = 0; // 'F', 'R', 'S', 'V', 'Z'; 0 unknown (unreached)
    Outcome outcome = Outcome::Unreached;
    quint8 chosen = 0; // F, R: bit k set = answer k+1 taken
    quint8 key = 0; // F, R: bit k set = answer k+1 correct
    std::array<qint8, 8> matched{}; // S: line (1-based, 0 none) chosen for answer k+1
    std::array<qint8, 8> matchKey{}; // S: the right line of answer k+1
    std::array<qint8, 8> shown{}; // the answers in the order shown (0 past the last)

    bool asked() const { return outcome != Outcome::Unreached; }
    // The item score in 0..1: points / max when points were counted, else 1 right, 0 wrong,
    // skipped or unreached; -1 for unverified typing (no score).
    double score() const;
    // "2", "1;3", "1-3 2-1", the typed text; "" skipped or unreached.
    QString answerText() const;
};

// One saved run.
struct Run
{
    QString report; // key: path below the results folder
    QString day, category, test, title;
    int compId = 0;
    QString name, group;
    QString started, finished, saved; // ISO date and time
    int elapsed = 0; // seconds
    QString end; // "all answered", "time out", "stopped"
    int count = 0, answered = 0, right = 0, wrong = 0, skipped = 0, unverified = 0;
    QString scoring; // "none", "grade", "sum"
    int points = -1, max = -1, percent = -1, grade = 0, band = 0;
    std::array<int, 4> bounds{}; // grade: the percent bounds; sum: the points bounds
    bool hasBounds = false;
    QVector<QuestionAnswer> questions; // in asking order
    std::bitset<100> askable; // bit r set: record r could be asked in this version of the test

    // The run's result in percent for the statistics: the tester's percent when it scored
    // the run, else the share of right answers of the questions asked.
    double result() const;
    // The participant as the results table shows it: "Name" or "Name (group)".
    QString participant() const;
};

// Which runs to take: a test by its category and folder name (empty: any), and optionally
// only some computers and groups.
struct Selection
{
    QString category;
    QString test;
    QList<int> compIds; // empty: all
    QStringList groups; // empty: all
    bool accepts(const Run &run) const;
};

struct ReadResult
{
    QVector<Run> runs;
    int skippedLines = 0; // lines that were not a readable run
    int days = 0; // day folders that had per-answer data
    QStringList problems; // Russian, one per file that could not be read
};

// Reads one Answers.jsonl file, appending the selected runs.
void readFile(const QString &path, const Selection &selection, ReadResult &into);
// Reads the file of each day folder ("2026-03-05") of the results folder; empty days: all
// day folders there. Runs in day order, then file order.
ReadResult readDays(const QString &resultsDir, const QStringList &days, const Selection &selection);
// Reads runs from lines in memory (tests, benchmarks).
void readBytes(QByteArrayView bytes, const Selection &selection, ReadResult &into);

// A record identity as a line writes it (hex) to the value QuestionAnswer keeps.
quint64 identityValue(QStringView hex);

// The day folders of a results folder, "yyyy-MM-dd", in order.
QStringList dayFolders(const QString &resultsDir);

} // namespace Analysis
