#pragma once
// @short Judging one answer, its points, and the scoring of a whole run.

#include "files/TestFolder.h"
#include "run/QuestionSetup.h"

#include <array>
#include <QString>
#include <QStringList>

// How a run counts points, as the test's BALLS value says: not at all, into a grade by the
// percentage gained, or as a sum placed between the test's own bounds.
enum class Scoring {
    None = 0,
    Grade = 1,
    Sum = 2,
};

// The counters and points of a run, grown by every judged answer.
struct RunScore
{
    int answered = 0, right = 0, wrong = 0, skipped = 0, unverifiable = 0;
    Scoring scoring = Scoring::None; // only ever switched off during a run
    int maxPoints = 0; // sum of the judged and unreached questions' maximum points
    int gained = 0;
    int questionMax = 0; // of the question on screen: BLS, -1 for a points table, or 0
    int questionPoints = 0; // given for its answer
    bool zeroPoints = false; // some question carried no points
};

// What the participant did with the question on screen, as plain data taken from the controls.
struct Capture
{
    bool skipped = false; // the skip was confirmed; judging counts it as skipped
    std::array<bool, 8> taken{}; // F, R: check box or radio button of answer k+1 is on
    std::array<int, 8> selected{-1, -1, -1, -1, -1, -1, -1, -1}; // S: line chosen in list k+1, -1 none
    QString typed; // typing: the text of the typing box
};

// One judged answer: everything the report block needs.
struct Judgement
{
    int position = 0; // the question's place in the run (1-based)
    int number = 0; // its record number
    int thinkSeconds = 0; // seconds since the previous answer
    QuestionKind kind = QuestionKind::Boxes;
    bool skipped = false;
    bool verified = false; // typing checked against words (Z with at least one word)
    bool caseSensitive = false; // Z: the check respects case
    int answerCount = 0;
    std::array<int, 8> key{}; // S: 1 for a correctly matched answer; skipped S: all 32
    std::array<int, 8> chosen{}; // 1 for an answer taken (S: all 1 unless skipped)
    QStringList matches; // S: the text of the line chosen in list 1..N
    bool wrong = false;
    bool judged = false; // false for unverified typing: neither right nor wrong
    bool scoring = false; // scoring still on after the points: the report shows them
    int questionMax = 0;
    int questionPoints = 0;

    bool unverifiedTyping() const { return kind == QuestionKind::Typed && !verified; }
};

class Judge
{
public:
    // Judges the answer to q and counts it into score (skipped, answered, right or wrong,
    // points). `table` is the record's points table, used when q carries table points.
    static Judgement judge(RunScore &score, const QuestionState &q, const Capture &capture, const PointsTable &table);
    // Whether judging q will look into its points table (a radio question with BLS -1).
    static bool needsPointsTable(const RunScore &score, const QuestionState &q);

    // Kind Z: the trimmed answer equals one of the 16 lines, ignoring case unless caseSensitive.
    static bool wordMatches(const QString &typed, const ChoiceList &words, bool caseSensitive);

    struct TablePoints
    {
        int max = -1;
        int points = -1;
        bool valid = false;
    };
    // Looks answers `picked` and `correct` (1..8) up; a missing entry reads -1 and spoils the table.
    static TablePoints tablePoints(const PointsTable &table, int picked, int correct);

    // The answer command's check before the window moves on.
    enum class AnswerCheck {
        Accepted,
        TypeAnswer,
        ChooseAnswer,
        MatchesMustDiffer
    };
    static AnswerCheck checkAnswer(const QuestionState &q, const Capture &capture);
    // The information box for a refused answer: " Введите ответ с клавиатуры." and the like.
    static QString answerCheckText(AnswerCheck check);

    // gained * 100 / max, rounded to the nearest integer, a half to the even one.
    static int percent(int gained, int max);
    // Grade 1..5 by the four upper bounds (inclusive); 0 when percent is outside 0..100.
    static int grade(int percent, const std::array<int, 4> &bounds);
    // Band 1..5 of a sum by the four upper bounds (inclusive).
    static int band(int gained, const std::array<int, 4> &bounds);
    static constexpr std::array<int, 4> kStandardBounds{19, 39, 59, 79};
};
