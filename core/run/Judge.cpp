/*
 * Judges one answer and keeps a run's running score. judge fills a Judgement for the report and
 * counts the answer into a caller-owned RunScore, using tablePoints for radio questions scored by
 * a points table. checkAnswer runs before it to refuse an incomplete answer. percent, grade and
 * band turn the totals into a result. The score's scoring mode can only drop to None during
 * judging, which happens when a points table gives invalid values.
 */
#include "run/Judge.h"

namespace {

// The first answer i (1..n) whose entry is 1, or 0 when there is none.
int firstMarked(const std::array<int, 8> &values, int n)
{
    for (int i = 0; i < n; ++i)
        if (values[i] == 1)
            return i + 1;
    return 0;
}

} // namespace

// Mirrors the branch in judge that calls tablePoints, so a caller can read the table only when it
// will be used.
bool Judge::needsPointsTable(const RunScore &score, const QuestionState &q)
{
    return score.scoring != Scoring::None && score.questionMax == -1 && q.kind == QuestionKind::Radio;
}

Judgement Judge::judge(RunScore &score, const QuestionState &q, const Capture &capture, const PointsTable &table)
{
    Judgement j;
    j.number = q.number;
    j.kind = q.kind;
    j.skipped = capture.skipped;
    j.answerCount = q.answerCount;
    j.caseSensitive = q.strict;
    // answerCount is clamped to 0..8, so every loop below stays within the eight-element arrays.
    const int n = std::clamp(q.answerCount, 0, 8);
    const bool matching = q.kind == QuestionKind::Matching;

    // Every call counts as answered, skipped ones included.
    ++score.answered;
    if (capture.skipped)
        ++score.skipped;
    j.key = q.key;
    if (capture.skipped && matching)
        j.key.fill(32); // no list line has this number
    // Matching compares the key against an all-ones chosen array: key[i] becomes 1 only for a
    // correct match, so any bad match makes the answer wrong. A skipped matching answer has chosen
    // all 0 against key all 32, so it is always wrong.
    j.chosen.fill(matching && !capture.skipped ? 1 : 0);
    j.verified = q.typed() && q.verified;

    if (!capture.skipped) {
        if (q.typed()) {
            // Typing compares chosen[0], which is 1 when a word matched, against a key of 1.
            // Unverified typing leaves chosen[0] at 0, but it returns below before it is judged.
            j.key[0] = 1;
            // A word list without words cannot check anything: the typing is taken as it is.
            if (j.verified && q.choices.nonEmptyCount() == 0)
                j.verified = false;
            if (j.verified)
                j.chosen[0] = wordMatches(capture.typed, q.choices, q.strict) ? 1 : 0;
            else if (!q.loadFailed)
                ++score.unverifiable;
        } else if (matching) {
            const QStringList lines = q.offeredLines();
            for (int i = 0; i < n; ++i) {
                const int line = capture.selected[i];
                // A selection of -1 (none) never counts as a match, even against a key of -1.
                j.key[i] = line >= 0 && line == q.key[i] ? 1 : 0;
                j.matches.append(line >= 0 && line < lines.size() ? lines[line] : QString());
            }
        } else {
            for (int k = 0; k < 8; ++k)
                j.chosen[k] = capture.taken[k] ? 1 : 0;
        }
    }

    for (int i = 0; i < n; ++i)
        if (j.chosen[i] != j.key[i])
            j.wrong = true;
    // A question that failed to load was never seen: whatever the controls left from the
    // question before hold (nothing chosen against a key of zeros, say), it is never right.
    if (n == 0 || q.loadFailed)
        j.wrong = true;

    // Unverified typing is neither right nor wrong and carries no points.
    if (j.unverifiedTyping() && !q.loadFailed)
        return j;
    j.judged = true;

    if (score.scoring != Scoring::None) {
        // Radio with questionMax -1 takes its points from the table: the maximum is the correct
        // answer's entry, and the points are the picked answer's entry. Right and skipped answers
        // look up the correct answer, so a skip gets 0 points while the maximum still counts.
        if (score.questionMax == -1 && q.kind == QuestionKind::Radio) {
            const int correct = firstMarked(j.key, n);
            const int picked = !j.wrong || capture.skipped ? correct : firstMarked(j.chosen, n);
            const TablePoints t = tablePoints(table, picked, correct);
            score.questionMax = t.max;
            score.questionPoints = capture.skipped ? 0 : t.points;
            // Invalid table values switch scoring off for the rest of the run, and RunScore never
            // switches it back on.
            if (!t.valid)
                score.scoring = Scoring::None;
        } else {
            score.questionPoints = j.wrong ? 0 : score.questionMax;
        }
    }

    if (j.wrong)
        ++score.wrong;
    else
        ++score.right;

    if (score.scoring != Scoring::None) {
        // A maximum outside 1..100 adds nothing to the totals and only marks zeroPoints. For
        // example, BLS 0 leaves maxPoints and gained unchanged.
        if (score.questionMax < 1 || score.questionMax > 100) {
            score.zeroPoints = true;
        } else {
            score.maxPoints += score.questionMax;
            score.gained += score.questionPoints;
        }
    }
    j.scoring = score.scoring != Scoring::None;
    j.questionMax = score.questionMax;
    j.questionPoints = score.questionPoints;
    return j;
}

bool Judge::wordMatches(const QString &typed, const ChoiceList &words, bool caseSensitive)
{
    // Only the typing is trimmed, not the list lines. A line with surrounding spaces can therefore
    // never match.
    const QString answer = typed.trimmed();
    // An empty answer would match the empty lines of every short list.
    if (answer.isEmpty() || answer.size() > 200)
        return false;
    const QString upper = answer.toUpper();
    for (const QString &line : words.lines) {
        // Case-insensitive matching upper-cases both sides, so "Paris" matches the line "PARIS".
        if (caseSensitive ? answer == line : upper == line.toUpper())
            return true;
    }
    return false;
}

Judge::TablePoints Judge::tablePoints(const PointsTable &table, int picked, int correct)
{
    // An answer number outside 1..8, such as 0 from firstMarked finding nothing, reads -1. That
    // makes the table invalid.
    const auto at = [&](int k) { return k >= 1 && k <= 8 ? table.points[k - 1] : -1; };
    TablePoints t;
    t.max = at(correct);
    // For example, with a table where answer 2 is worth 5 and answer 3 is worth 2: picked 3 and
    // correct 2 gives max 5 and points 2, which is valid. If answer 3 were also worth 5, the
    // result would be invalid.
    t.points = picked == correct ? t.max : at(picked);
    // A wrong answer must be worth less than the right one, and every value within 0..100.
    t.valid =
        !(picked != correct && t.points >= t.max) && t.points >= 0 && t.points <= 100 && t.max >= 1 && t.max <= 100;
    return t;
}

Judge::AnswerCheck Judge::checkAnswer(const QuestionState &q, const Capture &capture)
{
    // Typing is accepted once its trimmed text differs from what the box started with.
    if (q.typed())
        return capture.typed.trimmed() != q.initialTyping ? AnswerCheck::Accepted : AnswerCheck::TypeAnswer;

    // A broken first question shows no answers at all; there is nothing to choose.
    if (q.kind != QuestionKind::Matching && q.shown == 0)
        return AnswerCheck::Accepted;

    bool answered = false;
    if (q.kind == QuestionKind::Matching) {
        const QStringList lines = q.offeredLines();
        answered = true;
        // Every shown list needs a selected line that exists and is not empty. An empty line
        // counts as not chosen.
        for (int i = 0; i < std::clamp(q.listsShown, 0, 8); ++i) {
            const int line = capture.selected[i];
            if (line < 0 || line >= lines.size() || lines[line].isEmpty())
                answered = false;
        }
    } else {
        answered = std::find(capture.taken.begin(), capture.taken.end(), true) != capture.taken.end();
    }
    if (!answered)
        return AnswerCheck::ChooseAnswer;

    // Only the first answerCount selections are compared pairwise. Strict is already off in
    // QuestionSetup when the distinct lines or the key cannot allow all-different matches.
    if (q.kind == QuestionKind::Matching && q.strict) {
        const int n = std::clamp(q.answerCount, 0, 8);
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < i; ++k)
                if (capture.selected[i] == capture.selected[k])
                    return AnswerCheck::MatchesMustDiffer;
    }
    return AnswerCheck::Accepted;
}

QString Judge::answerCheckText(AnswerCheck check)
{
    switch (check) {
    case AnswerCheck::Accepted: return QString();
    case AnswerCheck::TypeAnswer: return u" Введите ответ с клавиатуры."_qs;
    case AnswerCheck::ChooseAnswer: return u" Выберите варианты ответа."_qs;
    case AnswerCheck::MatchesMustDiffer: return u"Выбранные соответствия должны различаться."_qs;
    }
    return QString();
}

int Judge::percent(int gained, int max)
{
    if (max <= 0)
        return 0;
    // 64-bit arithmetic keeps 100 * gained from overflowing an int.
    const long long num = 100LL * gained;
    long long q = num / max;
    long long r = num % max;
    if (r < 0) { // floor division for a negative sum
        --q;
        r += max;
    }
    // Halves round to even. For example, 1 of 8 gives 12.5, which becomes 12; 3 of 8 gives 37.5,
    // which becomes 38; -1 of 8 floors to q -13, r 4, then becomes -12.
    if (2 * r > max || (2 * r == max && q % 2 != 0))
        ++q;
    return int(q);
}

int Judge::grade(int percent, const std::array<int, 4> &bounds)
{
    if (percent < 0 || percent > 100)
        return 0;
    // With the standard bounds, 19 gives grade 1, 45 gives grade 3 (first bound at least 45 is
    // 59), and 80 gives grade 5.
    for (int i = 0; i < 4; ++i)
        if (percent <= bounds[i])
            return i + 1;
    return 5;
}

int Judge::band(int gained, const std::array<int, 4> &bounds)
{
    for (int i = 0; i < 4; ++i)
        if (gained <= bounds[i])
            return i + 1;
    return 5;
}
