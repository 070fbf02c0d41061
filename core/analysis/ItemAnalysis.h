#pragma once
// @short Item analysis of a test's runs: the class's results, reliability, and each question and answer.
//
// Give it the runs of one test (AnswerData); it works by record number. Figures:
// - the runs' result in percent (Run::result): count, mean, median, standard deviation
//   (n − 1), min, max, and the histogram in ten bins with the test's grade bounds;
// - Cronbach's alpha over the questions every counted run was asked, items scored as a
//   share of their maximum (for right/wrong items this is KR-20), and the standard error
//   of measurement SD · √(1 − α) in percentage points;
// - per question: facility (mean item score: share right, or mean points / max), its SD,
//   discrimination as the corrected item-total correlation (item against the sum of the
//   run's other items) and as the upper-lower index (facility in the upper 27 % of runs by
//   result less that in the lower 27 %), the share skipped, the median seconds spent;
// - per answer of a choice question (F, R): the share of the runs asked it that chose it,
//   and the same in the upper and lower groups;
// - flags with their reason in Russian: nearly everyone right (facility ≥ 0.9) or wrong
//   (≤ 0.1), discrimination under 0.2 or negative, a wrong answer the upper group chose more
//   often than the right one.
// A record changed since some runs (its identity differs) is analysed on the runs of its
// latest version (or of the version given as current); the others are not counted for it,
// and `versions` says how many runs each version had and which records differ.
// A figure that cannot be had (too few runs, no spread) is NaN; the texts show it as "—".

#include "analysis/AnswerData.h"

#include <QHash>
#include <QMap>

namespace Analysis {

struct Flag
{
    enum class Kind {
        TooEasy,
        TooHard,
        LowDiscrimination,
        NegativeDiscrimination,
        DistractorBeatsKey
    };
    Kind kind;
    QString reason; // Russian, e.g. "почти все ответили верно (95 %)"
};

struct AnswerStat
{
    int answer = 0; // 1..8
    bool correct = false;
    int chosen = 0, upperChosen = 0, lowerChosen = 0; // counts
    double share = 0, upperShare = 0, lowerShare = 0; // of the runs asked / of each group asked
    bool nobody = false; // a wrong answer nobody chose
    bool upperFavourite = false; // a wrong answer the upper group chose more than the right one
};

struct QuestionStat
{
    int record = 0;
    char kind = 0;
    int runs = 0; // runs of the counted version that were asked it (reached)
    int otherVersion = 0; // runs asked another version of the record, not counted
    int scored = 0; // runs with an item score (unverified typing has none)
    double facility = qQNaN();
    double sd = qQNaN();
    double discrimination = qQNaN(); // corrected item-total correlation
    double upperLower = qQNaN(); // upper-lower 27 % index
    double skippedShare = qQNaN();
    double medianSeconds = qQNaN();
    int answerCount = 0; // F, R: answers offered
    QVector<AnswerStat> answers; // F, R
    QVector<Flag> flags;
    // The flags' reasons joined with "; ".
    QString flagText() const;
};

struct Summary
{
    int runs = 0;
    double mean = qQNaN(), median = qQNaN(), sd = qQNaN(), min = qQNaN(), max = qQNaN();
    double alpha = qQNaN(); // Cronbach's alpha (KR-20 when every item is right/wrong)
    bool kr20 = false; // every item in alpha is right/wrong
    int alphaItems = 0; // questions in alpha: those every counted run was asked
    double sem = qQNaN(); // standard error of measurement, percentage points
    int groupSize = 0; // runs in each of the upper and lower groups
};

struct Histogram
{
    std::array<int, 10> bins{}; // 0–9 %, 10–19 %, …, 90–100 %
    std::array<int, 4> bounds{}; // the grade bounds of the test (percent), when it is graded
    bool hasBounds = false;
};

// How the test's records changed between runs. A run's version is told by the records its
// test could ask then and the identity of each record it was asked.
struct Versions
{
    struct Group
    {
        QList<int> changed; // records it was asked in another version than the current one
        QList<int> added; // records of the current version its test did not have
        QList<int> removed; // records its test had that the current version has not
        int runs = 0;
        bool current() const { return changed.isEmpty() && added.isEmpty() && removed.isEmpty(); }
    };
    QVector<Group> groups; // the current version first (when it has runs), then by runs
    QList<int> changed, added, removed; // over all groups
    bool mixed() const { return groups.size() > 1 || (groups.size() == 1 && !groups[0].current()); }
    // Russian text for the window and veritool: "" when every run is of the current version.
    QString text() const;
};

struct Result
{
    Summary summary;
    Histogram histogram;
    QVector<QuestionStat> questions; // by record number
    Versions versions;
    // The questions with at least one flag.
    int flagged() const;
    const QuestionStat *question(int record) const;
};

struct Options
{
    // The current version: each askable record of the test folder now with its identity
    // (AnswerLine::recordIdentity); empty: the latest run's records, each record's identity
    // that of the latest run that asked it.
    QHash<int, quint64> current;
    double groupShare = 0.27;
};

Result analyse(const QVector<Run> &runs, const Options &options = {});

// --- Statistics used above, for tests ---
double mean(const QVector<double> &v);
double median(QVector<double> v);
double sampleSd(const QVector<double> &v);
double pearson(const QVector<double> &x, const QVector<double> &y);
// Cronbach's alpha of a runs × items matrix (rows complete).
double cronbachAlpha(const QVector<QVector<double>> &rows);

// A figure for people: "0,85", "—" for NaN.
QString number(double value, int decimals = 2);
QString percentText(double share); // 0.953 -> "95 %"

} // namespace Analysis
