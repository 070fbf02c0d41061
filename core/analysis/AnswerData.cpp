/*
 * Turns Answers.jsonl lines into Run values. readDays gathers each day's file path and reads the
 * files on several threads through readInto; parseLines splits a file's bytes at LF and hands each
 * line to readRun, which calls readQuestion for each element of the questions array. A line that
 * fails to parse, or lacks the format, version, report, category or test, adds one to
 * skippedLines; a file that cannot be opened or is too large adds a Russian line to problems. The
 * Selection filters runs while reading, and every buffer handed to parseLines carries
 * SIMDJSON_PADDING zero bytes past its data.
 */
#include "analysis/AnswerData.h"

#include "results/AnswersLog.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <simdjson.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

using namespace simdjson;

namespace Analysis {

namespace {

// A larger file is reported in problems and not read, which bounds the buffer each reading thread
// allocates.
constexpr qint64 kMaxFileSize = 1024LL * 1024 * 1024; // a day of about 80,000 runs of 99 questions

// Copies the view into an owned QString at once, so nothing kept points into the parser's memory.
QString text(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Reads a value into `out`; false on a value of another type.
bool getInt(ondemand::value v, int &out)
{
    int64_t n = 0;
    // get() returns a nonzero error code on failure, hence the inverted tests here and throughout
    // this file.
    if (v.get_int64().get(n))
        return false;
    // Clamping keeps the narrowing to int from overflowing: 5000000000 becomes 1000000000.
    out = int(std::clamp<int64_t>(n, -1000000000, 1000000000));
    return true;
}

bool getString(ondemand::value v, QString &out)
{
    std::string_view s;
    if (v.get_string().get(s))
        return false;
    out = text(s);
    return true;
}

// Small arrays of answer numbers or lines.
template<typename Each>
bool eachInt(ondemand::value v, Each each)
{
    ondemand::array a;
    if (v.get_array().get(a))
        return false;
    // i counts every element, so callers can drop the ones past their array size.
    int i = 0;
    for (auto element : a) {
        int64_t n = 0;
        if (element.get_int64().get(n))
            return false;
        // Values are clamped to -1..127 to fit the qint8 arrays; the first non-integer element
        // fails the whole array, though earlier elements have already been passed on.
        each(i++, int(std::clamp<int64_t>(n, -1, 127)));
    }
    return true;
}

// Answer numbers 1..8 become bits 0..7: [1,3] gives binary 101, which is 5. Other numbers are
// dropped, and since eachInt's result is ignored, a value that is not an array leaves 0.
quint8 bits(ondemand::value v)
{
    quint8 mask = 0;
    eachInt(v, [&](int, int n) {
        if (n >= 1 && n <= 8)
            mask |= quint8(1u << (n - 1));
    });
    return mask;
}

Outcome outcomeOf(std::string_view s)
{
    if (s == "right")
        return Outcome::Right;
    if (s == "wrong")
        return Outcome::Wrong;
    if (s == "unverified")
        return Outcome::Unverified;
    if (s == "skipped")
        return Outcome::Skipped;
    // Any other string, including an unknown one, counts as not reached.
    return Outcome::Unreached;
}

bool readQuestion(ondemand::object o, QuestionAnswer &q)
{
    for (auto field : o) {
        std::string_view key;
        if (field.unescaped_key().get(key))
            return false;
        ondemand::value v;
        if (field.value().get(v))
            return false;
        bool ok = true;
        // Keys not listed here are passed over, so a line may carry fields this reader does not
        // know; only a known key with a value of the wrong type fails the question.
        if (key == "pos")
            ok = getInt(v, q.position);
        else if (key == "rec")
            ok = getInt(v, q.record);
        else if (key == "kind") {
            std::string_view s;
            // The kind must be exactly one character; an empty or longer string fails the line.
            ok = !v.get_string().get(s) && s.size() == 1;
            if (ok)
                q.kind = s[0];
        } else if (key == "id") {
            std::string_view s;
            ok = !v.get_string().get(s);
            quint64 id = 0;
            // Takes up to 16 hex digits at 4 bits each, filling at most 64 bits; or-ing 0x20
            // lowers capital letters. "1f" gives 1, then 1*16 + 15 = 31.
            for (char c : s.substr(0, 16))
                id = (id << 4) | (quint64(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10) & 0xF);
            q.identity = id;
        } else if (key == "result") {
            std::string_view s;
            ok = !v.get_string().get(s);
            // An unknown result string is taken as not reached rather than failing the line.
            q.outcome = outcomeOf(s);
        } else if (key == "chosen")
            q.chosen = bits(v);
        else if (key == "key") {
            // F, R: correct answers' numbers; S: each answer's right line.
            q.key = 0;
            // Up to 8 elements are kept. Every value goes into matchKey, while only 1..8 set key
            // bits: [2,4] gives key binary 1010 = 10 and matchKey {2,4,0,…}.
            ok = eachInt(v, [&](int i, int n) {
                if (i >= 8)
                    return;
                q.matchKey[i] = qint8(n);
                if (n >= 1 && n <= 8)
                    q.key |= quint8(1u << (n - 1));
            });
        } else if (key == "matched")
            ok = eachInt(v, [&](int i, int n) {
                if (i < 8)
                    q.matched[i] = qint8(n);
            });
        else if (key == "shown")
            ok = eachInt(v, [&](int i, int n) {
                if (i < 8)
                    q.shown[i] = qint8(n);
            });
        else if (key == "typed")
            ok = getString(v, q.typed);
        else if (key == "points")
            ok = getInt(v, q.points);
        else if (key == "max")
            ok = getInt(v, q.max);
        else if (key == "seconds")
            ok = getInt(v, q.seconds);
        if (!ok)
            return false;
    }
    // matchKey is filled whatever the kind because "kind" may come after "key" in the line; once
    // every field has been seen it is cleared for all but matching questions.
    if (q.kind != 'S')
        q.matchKey.fill(0);
    // A missing rec, or one outside 1..99, makes readRun fail and so the whole line counts as
    // skipped.
    return q.record >= 1 && q.record <= 99;
}

// False means an unreadable line; true with *selected false is a readable run that the selection
// does not want.
bool readRun(ondemand::document &doc, const Selection &selection, Run &run, bool *selected)
{
    *selected = false;
    ondemand::object o;
    if (doc.get_object().get(o))
        return false;
    // One pass over the fields. The tester writes the format, version, report, category and
    // test first: another test's run is left before its questions are read.
    bool formatSeen = false, versionSeen = false;
    // Compares only fields already read: an empty selection field or a run field not yet seen
    // counts as a match, so a run is never dropped too early. Category must match exactly, test
    // ignoring case.
    const auto otherTest = [&] {
        return (!selection.category.isEmpty() && !run.category.isEmpty() && run.category != selection.category)
               || (!selection.test.isEmpty() && !run.test.isEmpty()
                   && run.test.compare(selection.test, Qt::CaseInsensitive) != 0);
    };
    for (auto field : o) {
        std::string_view key;
        if (field.unescaped_key().get(key))
            return false;
        ondemand::value v;
        if (field.value().get(v))
            return false;
        bool ok = true;
        if (key == "format") {
            std::string_view format;
            if (v.get_string().get(format) || format != std::string_view(AnswersLog::kFormat))
                return false;
            formatSeen = true;
        } else if (key == "version") {
            int64_t version = 0;
            if (v.get_int64().get(version) || version != AnswersLog::kVersion)
                return false;
            versionSeen = true;
        } else if (key == "questions") {
            // Leaving with true marks the run as not selected rather than unreadable; formatSeen
            // is required so a line of another format still ends up counted as skipped.
            if (formatSeen && otherTest())
                return true;
            ondemand::array a;
            if (v.get_array().get(a))
                return false;
            // At most 99 questions are kept; later elements must still parse, or the line fails,
            // but are dropped.
            run.questions.reserve(99);
            for (auto element : a) {
                ondemand::object qo;
                QuestionAnswer q;
                if (element.get_object().get(qo) || !readQuestion(qo, q))
                    return false;
                if (run.questions.size() < 99)
                    run.questions.append(std::move(q));
            }
        } else if (key == "report")
            ok = getString(v, run.report);
        else if (key == "day")
            ok = getString(v, run.day);
        else if (key == "category" || key == "test") {
            // Each of the two keys fills its own field, then the early test is tried again, since
            // category and test may come in either order.
            ok = getString(v, key == "test" ? run.test : run.category);
            if (ok && formatSeen && otherTest())
                return true;
        } else if (key == "title")
            ok = getString(v, run.title);
        else if (key == "compId")
            ok = getInt(v, run.compId);
        else if (key == "name")
            ok = getString(v, run.name);
        else if (key == "group")
            ok = getString(v, run.group);
        else if (key == "started")
            ok = getString(v, run.started);
        else if (key == "finished")
            ok = getString(v, run.finished);
        else if (key == "saved")
            ok = getString(v, run.saved);
        else if (key == "elapsed")
            ok = getInt(v, run.elapsed);
        else if (key == "end")
            ok = getString(v, run.end);
        else if (key == "count")
            ok = getInt(v, run.count);
        else if (key == "answered")
            ok = getInt(v, run.answered);
        else if (key == "right")
            ok = getInt(v, run.right);
        else if (key == "wrong")
            ok = getInt(v, run.wrong);
        else if (key == "skipped")
            ok = getInt(v, run.skipped);
        else if (key == "unverified")
            ok = getInt(v, run.unverified);
        else if (key == "scoring")
            ok = getString(v, run.scoring);
        else if (key == "points")
            ok = getInt(v, run.points);
        else if (key == "max")
            ok = getInt(v, run.max);
        else if (key == "percent")
            ok = getInt(v, run.percent);
        else if (key == "grade")
            ok = getInt(v, run.grade);
        else if (key == "band")
            ok = getInt(v, run.band);
        else if (key == "bounds") {
            ok = eachInt(v, [&](int i, int n) {
                if (i < 4)
                    run.bounds[i] = n;
            });
            // hasBounds is true only when bounds was an integer array; elements past the fourth
            // are dropped.
            run.hasBounds = ok;
        } else if (key == "askable") {
            // Bits 1..99 are used, so a record number indexes the bitset directly and bit 0 stays
            // clear.
            ok = eachInt(v, [&](int, int n) {
                if (n >= 1 && n <= 99)
                    run.askable.set(size_t(n));
            });
        }
        if (!ok)
            return false;
    }
    // These fields are required whatever their order; a run without them is unreadable even if
    // every field parsed.
    if (!formatSeen || !versionSeen || run.report.isEmpty() || run.category.isEmpty() || run.test.isEmpty())
        return false;
    *selected = selection.accepts(run);
    return true;
}

} // namespace

// Folds hex just as the reader does with a line's "id", so identities from both sides compare
// equal; only the first 16 characters count.
quint64 identityValue(QStringView hex)
{
    quint64 id = 0;
    for (QChar c : hex.left(16)) {
        const int digit = c.isDigit() ? c.digitValue() : c.toLower().unicode() - 'a' + 10;
        id = (id << 4) | quint64(digit & 0xF);
    }
    return id;
}

double QuestionAnswer::score() const
{
    // Unverified typing gives -1, outside 0..1, and skipped or unreached gives 0; right and wrong
    // go on to the points test.
    switch (outcome) {
    case Outcome::Unverified: return -1;
    case Outcome::Skipped:
    case Outcome::Unreached: return 0;
    case Outcome::Right:
    case Outcome::Wrong: break;
    }
    // Counted points are scaled and capped at 1: 3 of 4 gives 0.75, 6 of 4 gives 1. A right answer
    // with 0 of 4 points scores 0.
    if (max > 0 && points >= 0)
        return std::min(1.0, double(points) / max);
    return outcome == Outcome::Right ? 1 : 0;
}

QString QuestionAnswer::answerText() const
{
    // Skipped and unreached questions show nothing, whatever their stored fields hold.
    if (outcome == Outcome::Skipped || outcome == Outcome::Unreached)
        return QString();
    if (kind == 'V' || kind == 'Z')
        return typed;
    QStringList parts;
    // Pairs of answer and line with no line chosen are left out: matched {3,1,0,…} gives "1-3
    // 2-1".
    if (kind == 'S') {
        for (int k = 0; k < 8; ++k)
            if (matched[k] > 0)
                parts << QString::number(k + 1) + u'-' + QString::number(matched[k]);
        return parts.join(u' ');
    }
    // A chosen mask of 5 (bits 0 and 2) gives "1;3".
    for (int k = 0; k < 8; ++k)
        if (chosen & (1u << k))
            parts << QString::number(k + 1);
    return parts.join(u';');
}

double Run::result() const
{
    // The tester's percent is used whenever it scored the run; a negative percent or scoring
    // "none" falls back to counting.
    if (percent >= 0 && scoring != u"none")
        return percent;
    // Every listed question except unverified ones counts in the denominator, skipped and
    // unreached included: 7 right among 10 listed with 2 unverified gives 100 × 7 / 8 = 87.5.
    int asked = 0, rightOnes = 0;
    for (const QuestionAnswer &q : questions) {
        asked += q.outcome != Outcome::Unverified;
        rightOnes += q.outcome == Outcome::Right;
    }
    // A run with no countable questions gives 0 rather than dividing by zero.
    return asked > 0 ? 100.0 * rightOnes / asked : 0;
}

QString Run::participant() const
{
    // The group "<ручн>" is shown like no group, just the name.
    return group.isEmpty() || group == u"<ручн>" ? name : name + u" ("_qs + group + u')';
}

bool Selection::accepts(const Run &run) const
{
    // Category must match exactly and test ignoring case; an empty filter field or list accepts
    // every run.
    if (!category.isEmpty() && run.category != category)
        return false;
    if (!test.isEmpty() && run.test.compare(test, Qt::CaseInsensitive) != 0)
        return false;
    if (!compIds.isEmpty() && !compIds.contains(run.compId))
        return false;
    return groups.isEmpty() || groups.contains(run.group);
}

// Parses the lines of `data`, which has SIMDJSON_PADDING readable bytes past `size`
// (simdjson reads up to that far past a line).
static void parseLines(const char *data, size_t size, const Selection &selection, ReadResult &into)
{
    // One parser serves every line of the file, so its internal buffers are allocated once per
    // call.
    ondemand::parser parser;
    for (size_t from = 0; from < size;) {
        const char *nl = static_cast<const char *>(std::memchr(data + from, '\n', size - from));
        if (!nl)
            break; // a last line without its LF is still being written
        const size_t length = size_t(nl - (data + from));
        // Empty lines, such as two LFs in a row, are passed over without counting as skipped.
        if (length > 0) {
            ondemand::document doc;
            Run run;
            bool selected = false;
            // The third argument tells simdjson how many bytes past the line start may be read:
            // the rest of the data plus the padding.
            if (parser.iterate(data + from, length, size - from + SIMDJSON_PADDING).get(doc)
                || !readRun(doc, selection, run, &selected))
                ++into.skippedLines;
            else if (selected)
                into.runs.append(std::move(run));
        }
        from += length + 1;
    }
}

void readBytes(QByteArrayView bytes, const Selection &selection, ReadResult &into)
{
    // The view may end with no readable bytes after it, so it is copied into a zero-filled buffer
    // with room for the padding.
    QByteArray padded(bytes.size() + SIMDJSON_PADDING, '\0');
    std::memcpy(padded.data(), bytes.data(), size_t(bytes.size()));
    parseLines(padded.constData(), size_t(bytes.size()), selection, into);
}

// Reads a file into `buffer` (kept between files, so its memory is had once) and parses it.
static void readInto(const QString &path, const Selection &selection, ReadResult &into, QByteArray &buffer)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        into.problems << u"Файл не читается: "_qs + QDir::toNativeSeparators(path) + u" ("_qs + file.errorString()
                             + u')';
        return;
    }
    const qint64 size = file.size();
    if (size > kMaxFileSize) {
        into.problems << u"Файл слишком большой: "_qs + QDir::toNativeSeparators(path);
        return;
    }
    // The buffer only grows: a 10 MB file after a 50 MB one reuses the larger buffer without
    // allocating.
    if (buffer.size() < size + qint64(SIMDJSON_PADDING))
        buffer = QByteArray(size + SIMDJSON_PADDING, Qt::Uninitialized);
    // Parsing uses the bytes actually read, which may be fewer than the size taken before reading.
    const qint64 got = file.read(buffer.data(), size);
    if (got < 0) {
        into.problems << u"Файл не читается: "_qs + QDir::toNativeSeparators(path) + u" ("_qs + file.errorString()
                             + u')';
        return;
    }
    // The zero padding goes right after the bytes read; this always fits, since the buffer holds
    // at least size plus the padding.
    std::memset(buffer.data() + got, 0, SIMDJSON_PADDING);
    parseLines(buffer.constData(), size_t(got), selection, into);
}

void readFile(const QString &path, const Selection &selection, ReadResult &into)
{
    // A fresh buffer per call; readDays instead keeps one per thread.
    QByteArray buffer;
    readInto(path, selection, into, buffer);
}

QStringList dayFolders(const QString &resultsDir)
{
    static const QRegularExpression day(u"^\\d{4}-\\d{2}-\\d{2}$"_qs);
    QStringList days;
    // Sorting by name gives date order for yyyy-MM-dd names; the pattern checks only digits, not
    // that the date exists.
    for (const QString &name : QDir(resultsDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (day.match(name).hasMatch())
            days << name;
    return days;
}

ReadResult readDays(const QString &resultsDir, const QStringList &days, const Selection &selection)
{
    const QDir dir(resultsDir);
    QStringList paths;
    // With no days given, every day folder is used; a day without the file is passed over silently
    // and adds nothing to problems.
    for (const QString &day : days.isEmpty() ? dayFolders(resultsDir) : days) {
        const QString path = dir.filePath(day + u'/' + QLatin1StringView(AnswersLog::kFileName));
        if (QFile::exists(path))
            paths << path;
    }
    // The files are read on all the processor's cores (a term's 200 days hold some 150 MB), each
    // into a result of its own, then put together in day order.
    std::vector<ReadResult> parts(size_t(paths.size()));
    // hardware_concurrency may report 0, which the lower bound of 1 turns into one thread; there
    // are never more than 8 threads or more than the number of files.
    const int threads =
        int(std::clamp<qsizetype>(std::thread::hardware_concurrency(), 1, std::min<qsizetype>(8, paths.size())));
    // The atomic counter hands each file index to exactly one thread, and each thread writes only
    // its own slot of parts and reuses its own buffer, so no lock is needed.
    std::atomic<qsizetype> next = 0;
    const auto work = [&] {
        QByteArray buffer;
        for (qsizetype i; (i = next++) < paths.size();)
            readInto(paths[i], selection, parts[size_t(i)], buffer);
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(work);
    // The calling thread works too, so only threads − 1 extra threads are started.
    work();
    for (std::thread &t : pool)
        t.join();

    ReadResult result;
    // days counts files found, including ones that then could not be read.
    result.days = int(paths.size());
    qsizetype runs = 0;
    for (const ReadResult &part : parts)
        runs += part.runs.size();
    result.runs.reserve(runs);
    // Merging in the order of paths keeps day order whichever thread finished first; reserving the
    // total beforehand avoids repeated growth.
    for (ReadResult &part : parts) {
        for (Run &run : part.runs)
            result.runs.append(std::move(run));
        result.skippedLines += part.skippedLines;
        result.problems << part.problems;
    }
    return result;
}

} // namespace Analysis
