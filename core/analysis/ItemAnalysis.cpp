/*
 * Turns the saved runs of one test into class statistics, figures for each question and answer,
 * flags, and an account of how the test changed between runs. analyse first fixes the current
 * version of each record, from Options or from the latest-saved run. It then computes run results,
 * the histogram and the summary, ranks runs into upper and lower groups, and gathers each counted
 * answer into per-record cells. From those cells come Cronbach's alpha and each QuestionStat, and
 * addFlags runs last on each question. The small statistics helpers return NaN when data is
 * lacking, and number and percentText print NaN as a dash.
 */
#include "analysis/ItemAnalysis.h"

#include <QLocale>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>

namespace Analysis {

// ---------------------------------------------------------------- statistics

double mean(const QVector<double> &v)
{
    // An empty vector gives NaN rather than dividing by zero, so callers can pass per-group lists
    // that may be empty.
    if (v.isEmpty())
        return qQNaN();
    return std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
}

// Takes the vector by value because nth_element reorders it.
double median(QVector<double> v)
{
    if (v.isEmpty())
        return qQNaN();
    const qsizetype half = v.size() / 2;
    // After nth_element, v[half] holds the value sorted order would put there and nothing before
    // it is larger, so for an even size the lower middle is the largest of the first half:
    // {4,1,3,2} gives upper 3, lower 2, median 2.5.
    std::nth_element(v.begin(), v.begin() + half, v.end());
    const double upper = v[half];
    if (v.size() % 2)
        return upper;
    return (*std::max_element(v.begin(), v.begin() + half) + upper) / 2;
}

double sampleSd(const QVector<double> &v)
{
    // Divides by n − 1; a single value has no spread, so fewer than two values give NaN.
    if (v.size() < 2)
        return qQNaN();
    const double m = mean(v);
    double sum = 0;
    for (double x : v)
        sum += (x - m) * (x - m);
    return std::sqrt(sum / double(v.size() - 1));
}

double pearson(const QVector<double> &x, const QVector<double> &y)
{
    const qsizetype n = std::min(x.size(), y.size());
    if (n < 2)
        return qQNaN();
    const double mx = mean(x), my = mean(y);
    double sxy = 0, sxx = 0, syy = 0;
    for (qsizetype i = 0; i < n; ++i) {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
        syy += (y[i] - my) * (y[i] - my);
    }
    // A near-zero sum of squares means one side has no spread, so NaN is returned instead of
    // dividing by almost zero; a question everyone got right therefore has no discrimination.
    if (sxx <= 1e-12 || syy <= 1e-12)
        return qQNaN();
    return sxy / std::sqrt(sxx * syy);
}

double cronbachAlpha(const QVector<QVector<double>> &rows)
{
    if (rows.size() < 2 || rows[0].size() < 2)
        return qQNaN();
    // The item count comes from the first row; rows are expected to be complete and of equal
    // length.
    const qsizetype k = rows[0].size();
    QVector<double> totals;
    double itemVariances = 0;
    // Sums each item's sample variance across runs, one column at a time.
    for (qsizetype j = 0; j < k; ++j) {
        QVector<double> item;
        for (const QVector<double> &row : rows)
            item << row.value(j);
        const double sd = sampleSd(item);
        itemVariances += sd * sd;
    }
    for (const QVector<double> &row : rows)
        totals << std::accumulate(row.begin(), row.end(), 0.0);
    const double sdTotal = sampleSd(totals);
    // The negated comparison makes a NaN total variance return NaN as well as a zero one.
    if (!(sdTotal * sdTotal > 1e-12))
        return qQNaN();
    // Example: k = 4, item variances summing to 1, total variance 2 gives 4/3 · (1 − 0.5) ≈ 0.67.
    return double(k) / double(k - 1) * (1 - itemVariances / (sdTotal * sdTotal));
}

QString number(double value, int decimals)
{
    if (std::isnan(value))
        return u"—"_qs;
    QString text = QString::number(value, 'f', decimals);
    // The ASCII hyphen becomes a true minus sign and the point a comma, so −0.4 with two decimals
    // prints "−0,40".
    if (text.startsWith(u'-'))
        text.replace(0, 1, u'−');
    return text.replace(u'.', u',');
}

QString percentText(double share)
{
    // 0.125 gives qRound(12.5) = 13, shown as "13 %".
    return std::isnan(share) ? u"—"_qs : QString::number(qRound(share * 100)) + u" %"_qs;
}

// ---------------------------------------------------------------- texts

QString QuestionStat::flagText() const
{
    QStringList reasons;
    for (const Flag &f : flags)
        reasons << f.reason;
    return reasons.join(u"; "_qs);
}

namespace {

QString numbers(const QList<int> &list)
{
    QStringList texts;
    for (int n : list)
        texts << QString::number(n);
    return texts.join(u", "_qs);
}

QString runsText(int n)
{
    // Picks the Russian plural form: 1 and 21 take the singular, 2–4 and 22–24 the paucal form,
    // and 11–14, 5–20 and 0 the genitive plural, so 12 gives "12 прохождений".
    const int tens = n % 100, ones = n % 10;
    const QString word = tens >= 11 && tens <= 14 ? u"прохождений"_qs
                         : ones == 1              ? u"прохождение"_qs
                         : ones >= 2 && ones <= 4 ? u"прохождения"_qs
                                                  : u"прохождений"_qs;
    return QString::number(n) + u' ' + word;
}

} // namespace

QString Versions::text() const
{
    // When every run is of the current version there is nothing to tell, and callers get an empty
    // string.
    if (!mixed())
        return QString();
    QStringList lines{
        u"Тест менялся между прохождениями; каждый вопрос разобран по прохождениям его текущей версии."_qs};
    for (const Group &g : groups) {
        // The current group only reports its run count; the other groups list how they differ.
        if (g.current()) {
            lines << u"Текущая версия: "_qs + runsText(g.runs) + u'.';
            continue;
        }
        QStringList what;
        // Singular and plural wording is chosen by the list size, and empty lists add no clause.
        if (g.changed.size() == 1)
            what << u"вопрос "_qs + numbers(g.changed) + u" был другим (не учтён)"_qs;
        else if (!g.changed.isEmpty())
            what << u"вопросы "_qs + numbers(g.changed) + u" были другими (не учтены)"_qs;
        if (g.added.size() == 1)
            what << u"вопроса "_qs + numbers(g.added) + u" не было"_qs;
        else if (!g.added.isEmpty())
            what << u"вопросов "_qs + numbers(g.added) + u" не было"_qs;
        if (g.removed.size() == 1)
            what << u"был вопрос "_qs + numbers(g.removed) + u", которого теперь нет"_qs;
        else if (!g.removed.isEmpty())
            what << u"были вопросы "_qs + numbers(g.removed) + u", которых теперь нет"_qs;
        lines << u"Прежняя версия: "_qs + runsText(g.runs) + u": "_qs + what.join(u"; "_qs) + u'.';
    }
    return lines.join(u'\n');
}

int Result::flagged() const
{
    // Counts the questions that have at least one flag.
    return int(
        std::count_if(questions.begin(), questions.end(), [](const QuestionStat &q) { return !q.flags.isEmpty(); }));
}

const QuestionStat *Result::question(int record) const
{
    // The returned pointer points into questions and stays valid only while that vector is left
    // unchanged.
    for (const QuestionStat &q : questions)
        if (q.record == record)
            return &q;
    return nullptr;
}

// ---------------------------------------------------------------- the analysis

namespace {

struct Current
{
    // One bit per record number 1..99; bit 0 is unused.
    std::bitset<100> records;
    // An identity of 0 means the record's version is unknown.
    std::array<quint64, 100> identity{};
};

Current currentVersion(const QVector<Run> &runs, const Options &options)
{
    Current c;
    // A version given in Options replaces the one taken from the runs; keys outside 1..99 are
    // ignored.
    if (!options.current.isEmpty()) {
        for (auto it = options.current.begin(); it != options.current.end(); ++it)
            if (it.key() >= 1 && it.key() <= 99) {
                c.records.set(size_t(it.key()));
                c.identity[size_t(it.key())] = it.value();
            }
        return c;
    }
    // The latest run by its save time decides; ties by their order.
    QVector<qsizetype> order(runs.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return runs[a].saved < runs[b].saved; });
    // Runs are walked in ascending save order, so later runs overwrite earlier ones. Each record
    // ends with the identity from the latest run that asked it with a non-zero identity.
    for (qsizetype i : order) {
        for (const QuestionAnswer &q : runs[i].questions)
            if (q.asked() && q.identity != 0)
                c.identity[size_t(q.record)] = q.identity;
    }
    // The set of askable records comes from the latest-saved run alone.
    if (!order.isEmpty())
        c.records = runs[order.last()].askable;
    return c;
}

// Whether run's answer to q is of the current version of its record.
bool counted(const QuestionAnswer &q, const Current &c)
{
    const quint64 now = c.identity[size_t(q.record)];
    // A zero identity on either side cannot be compared, so it counts as the current version.
    return q.identity == 0 || now == 0 || q.identity == now;
}

void addFlags(QuestionStat &s)
{
    // The facility flags need at least one scored run; bounds are inclusive, so 0.9 is already too
    // easy.
    if (!std::isnan(s.facility) && s.scored > 0) {
        if (s.facility >= 0.9)
            s.flags.append({Flag::Kind::TooEasy, u"почти все ответили верно ("_qs + percentText(s.facility) + u')'});
        else if (s.facility <= 0.1)
            s.flags.append(
                {Flag::Kind::TooHard, u"почти никто не ответил верно ("_qs + percentText(s.facility) + u')'});
    }
    if (!std::isnan(s.discrimination)) {
        if (s.discrimination < 0)
            s.flags.append({Flag::Kind::NegativeDiscrimination, u"отрицательная различающая способность (r = "_qs
                                                                    + number(s.discrimination)
                                                                    + u"): сильные ученики отвечают хуже слабых"_qs});
        else if (s.discrimination < 0.2)
            // Three decimals where two would round up to the bound itself ("0,20 < 0,2").
            s.flags.append({Flag::Kind::LowDiscrimination,
                            u"слабая различающая способность (r = "_qs
                                + number(s.discrimination, s.discrimination >= 0.195 ? 3 : 2) + u" < 0,2)"_qs});
    }
    // Each wrong answer the upper group preferred gets its own flag.
    for (const AnswerStat &a : s.answers)
        if (a.upperFavourite)
            s.flags.append({Flag::Kind::DistractorBeatsKey, u"неверный ответ "_qs + QString::number(a.answer)
                                                                + u" верхняя группа выбирает чаще верного ("_qs
                                                                + percentText(a.upperShare) + u')'});
}

} // namespace

Result analyse(const QVector<Run> &runs, const Options &options)
{
    Result r;
    const qsizetype n = runs.size();
    r.summary.runs = int(n);
    // With no runs only the count 0 is set, and every figure stays NaN.
    if (n == 0)
        return r;
    const Current current = currentVersion(runs, options);

    // Each run's place in the order of saving (ties by their order), compared in place of the texts.
    QVector<qsizetype> bySaving(n);
    std::iota(bySaving.begin(), bySaving.end(), 0);
    std::stable_sort(bySaving.begin(), bySaving.end(),
                     [&](qsizetype a, qsizetype b) { return runs[a].saved < runs[b].saved; });
    // rank[i] is run i's position in save order, so "later" becomes an integer comparison.
    QVector<qsizetype> rank(n);
    for (qsizetype i = 0; i < n; ++i)
        rank[bySaving[i]] = i;

    // The runs' results, the histogram and the grade bounds of the latest graded run.
    QVector<double> results(n);
    qsizetype boundsRank = -1;
    for (qsizetype i = 0; i < n; ++i) {
        results[i] = runs[i].result();
        // Example: result 95 goes to bin 9, 100 gives 10 and is clamped to 9, and anything below 0
        // goes to bin 0.
        r.histogram.bins[size_t(std::clamp(int(results[i] / 10), 0, 9))]++;
        // Comparing ranks keeps the bounds of the latest-saved graded run, whatever order the runs
        // arrive in.
        if (runs[i].hasBounds && rank[i] > boundsRank && runs[i].scoring == u"grade") {
            boundsRank = rank[i];
            r.histogram.bounds = runs[i].bounds;
            r.histogram.hasBounds = true;
        }
    }
    Summary &s = r.summary;
    s.mean = mean(results);
    s.median = median(results);
    s.sd = sampleSd(results);
    // Here n ≥ 1, so dereferencing min_element and max_element is valid.
    s.min = *std::min_element(results.begin(), results.end());
    s.max = *std::max_element(results.begin(), results.end());

    // Upper and lower groups: the 27 % best and worst runs by result (ties by their order).
    QVector<qsizetype> byResult(n);
    std::iota(byResult.begin(), byResult.end(), 0);
    std::stable_sort(byResult.begin(), byResult.end(),
                     [&](qsizetype a, qsizetype b) { return results[a] > results[b]; });
    // Example: n = 10 and share 0.27 give 2.7, rounded to 3 runs per group; n = 2 gives 1; a
    // single run gets no groups.
    const int g = n < 2 ? 0 : std::max(1, int(std::lround(options.groupShare * double(n))));
    s.groupSize = g;
    QVector<qint8> group(n, 0); // 1 upper, -1 lower
    for (int i = 0; i < g; ++i) {
        // The best g runs come from the front of the descending order and the worst g from its
        // back.
        group[byResult[i]] = 1;
        group[byResult[n - 1 - i]] = -1;
    }

    // Items of the counted versions; the runs' totals over them.
    struct Cell
    {
        qsizetype run;
        const QuestionAnswer *q;
        double score; // QuestionAnswer::score()
    };
    // Indexed by record number; each entry lists that record's counted answers, one per run that
    // had it.
    std::array<QVector<Cell>, 100> cells;
    for (QVector<Cell> &c : cells)
        c.reserve(n);
    std::array<int, 100> others{};
    QVector<double> totals(n, 0.0);
    // The key is a run's difference from the current version; the value is how many runs share
    // that exact difference.
    QMap<std::tuple<QList<int>, QList<int>, QList<int>>, int> groups;
    for (qsizetype i = 0; i < n; ++i) {
        QList<int> changed, added, removed;
        for (const QuestionAnswer &q : runs[i].questions) {
            if (!q.asked())
                continue;
            // An answer to another version is left out of every figure, and its record is noted
            // both for the question and for the run's group.
            if (!counted(q, current)) {
                ++others[size_t(q.record)];
                changed << q.record;
                continue;
            }
            const double score = q.score();
            cells[size_t(q.record)].append({i, &q, score});
            // A negative score means the answer has no item score; it adds nothing to the run's
            // total.
            totals[i] += std::max(score, 0.0);
        }
        // Added and removed records are only worked out when both the run and the current version
        // have a known askable set.
        if (runs[i].askable.any() && current.records.any())
            for (int rec = 1; rec <= 99; ++rec) {
                if (current.records[size_t(rec)] && !runs[i].askable[size_t(rec)])
                    added << rec;
                if (!current.records[size_t(rec)] && runs[i].askable[size_t(rec)])
                    removed << rec;
            }
        // Sorting makes two runs with the same changed records land in the same group, whatever
        // order they asked them in.
        std::sort(changed.begin(), changed.end());
        ++groups[{changed, added, removed}];
    }
    for (auto it = groups.begin(); it != groups.end(); ++it) {
        const auto &[changed, added, removed] = it.key();
        r.versions.groups.append({changed, added, removed, it.value()});
        // Builds the union lists across all groups, skipping duplicates.
        for (auto [from, into] :
             {std::pair{&changed, &r.versions.changed}, {&added, &r.versions.added}, {&removed, &r.versions.removed}})
            for (int rec : *from)
                if (!into->contains(rec))
                    into->append(rec);
    }
    std::stable_sort(r.versions.groups.begin(), r.versions.groups.end(),
                     [](const Versions::Group &a, const Versions::Group &b) {
                         // The current group goes first, then groups with more runs; the stable
                         // sort keeps map order for ties.
                         return a.current() != b.current() ? a.current() : a.runs > b.runs;
                     });
    for (QList<int> *list : {&r.versions.changed, &r.versions.added, &r.versions.removed})
        std::sort(list->begin(), list->end());

    // Alpha over the items every run had, of the counted version and scored.
    QList<int> complete;
    bool dichotomous = true;
    for (int rec = 1; rec <= 99; ++rec) {
        const QVector<Cell> &c = cells[size_t(rec)];
        // Only records counted in every run can enter alpha.
        if (c.size() != n)
            continue;
        bool scoredAll = true;
        for (const Cell &cell : c) {
            const double x = cell.score;
            scoredAll = scoredAll && x >= 0;
            // Any score other than 0, 1 or none among these records clears kr20.
            dichotomous = dichotomous && (x == 0 || x == 1 || x < 0);
        }
        // A record missing a score in any run is left out of alpha.
        if (scoredAll)
            complete << rec;
    }
    if (complete.size() >= 2) {
        // Rows are runs by run index; columns follow the order of complete.
        QVector<QVector<double>> rows(n, QVector<double>(complete.size()));
        for (qsizetype j = 0; j < complete.size(); ++j)
            for (const Cell &cell : cells[size_t(complete[j])])
                rows[cell.run][j] = cell.score;
        s.alpha = cronbachAlpha(rows);
        s.alphaItems = int(complete.size());
        s.kr20 = dichotomous;
        if (!std::isnan(s.alpha) && !std::isnan(s.sd))
            s.sem = s.sd * std::sqrt(std::max(0.0, 1 - s.alpha));
    }

    // Each question.
    for (int rec = 1; rec <= 99; ++rec) {
        const QVector<Cell> &c = cells[size_t(rec)];
        // A record that no run was asked in any version gets no QuestionStat.
        if (c.isEmpty() && others[size_t(rec)] == 0)
            continue;
        QuestionStat q;
        q.record = rec;
        q.runs = int(c.size());
        q.otherVersion = others[size_t(rec)];
        QVector<double> x, rest, seconds;
        x.reserve(c.size());
        rest.reserve(c.size());
        seconds.reserve(c.size());
        QVector<double> upper, lower;
        int skipped = 0;
        quint8 key = 0;
        qsizetype keyRank = -1;
        std::array<int, 8> chosen{}, upperChosen{}, lowerChosen{};
        int upperRuns = 0, lowerRuns = 0;
        for (const Cell &cell : c) {
            const QuestionAnswer &a = *cell.q;
            // The kind comes from the last cell that has a non-zero kind.
            if (a.kind != 0)
                q.kind = a.kind;
            seconds << a.seconds;
            skipped += a.outcome == Outcome::Skipped;
            const double score = cell.score;
            // Unscored answers are left out of facility, SD, correlation and the groups, but still
            // count toward runs, seconds and skips.
            if (score >= 0) {
                x << score;
                // The run's total without this item, so the correlation is not inflated by the
                // item correlating with itself.
                rest << totals[cell.run] - score;
                if (group[cell.run] > 0)
                    upper << score;
                else if (group[cell.run] < 0)
                    lower << score;
            }
            if (a.kind == 'F' || a.kind == 'R') {
                // The key is taken from the latest-saved run that was asked this question.
                if (rank[cell.run] > keyRank) {
                    keyRank = rank[cell.run];
                    key = a.key;
                }
                int shown = 0;
                for (qint8 k : a.shown)
                    shown = std::max(shown, int(k));
                // 32 − countl_zero gives the highest set bit's position: key|chosen = 0b0101 gives
                // 3, so answer 3 is listed even if shown reaches lower.
                q.answerCount = std::max({q.answerCount, shown, 32 - std::countl_zero(quint32(a.key | a.chosen))});
                // Group sizes here count only choice answers; they are the denominators of the
                // group shares.
                upperRuns += group[cell.run] > 0;
                lowerRuns += group[cell.run] < 0;
                // Bit k of the chosen mask is answer k + 1.
                for (int k = 0; k < 8; ++k)
                    if (a.chosen & (1u << k)) {
                        ++chosen[size_t(k)];
                        upperChosen[size_t(k)] += group[cell.run] > 0;
                        lowerChosen[size_t(k)] += group[cell.run] < 0;
                    }
            }
        }
        q.scored = int(x.size());
        q.facility = mean(x);
        q.sd = sampleSd(x);
        q.discrimination = pearson(x, rest);
        if (!upper.isEmpty() && !lower.isEmpty())
            q.upperLower = mean(upper) - mean(lower);
        // The skipped share is taken over all counted runs, scored or not.
        if (q.runs > 0)
            q.skippedShare = double(skipped) / q.runs;
        q.medianSeconds = median(seconds);
        // A group with no runs asked gives NaN rather than 0.
        const auto share = [](int count, int of) { return of > 0 ? double(count) / of : qQNaN(); };
        int leastRightUpper = std::numeric_limits<int>::max();
        for (int k = 0; k < q.answerCount; ++k) {
            AnswerStat a;
            a.answer = k + 1;
            a.correct = key & (1u << k);
            a.chosen = chosen[size_t(k)];
            a.upperChosen = upperChosen[size_t(k)];
            a.lowerChosen = lowerChosen[size_t(k)];
            a.share = share(a.chosen, q.runs);
            a.upperShare = share(a.upperChosen, upperRuns);
            a.lowerShare = share(a.lowerChosen, lowerRuns);
            a.nobody = !a.correct && a.chosen == 0 && q.runs > 0;
            // Tracks how often the upper group chose the least-chosen correct answer.
            if (a.correct)
                leastRightUpper = std::min(leastRightUpper, a.upperChosen);
            q.answers.append(a);
        }
        // With no key there is nothing to compare. Without a correct answer among those listed,
        // leastRightUpper stays at int max and nothing is marked.
        if (key != 0 && upperRuns > 0)
            for (AnswerStat &a : q.answers)
                a.upperFavourite = !a.correct && a.upperChosen > leastRightUpper;
        addFlags(q);
        r.questions.append(q);
    }
    return r;
}

} // namespace Analysis
