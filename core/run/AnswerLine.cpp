/*
 * Turns a finished run into one compact JSON line, and fingerprints question records. make takes
 * the journal's per-answer entries and the run's totals, builds one object per asked question with
 * questionJson, appends the questions never reached, and then joins a small head object to the
 * body by hand so that the head's keys come first in the line. recordIdentity hashes a record's
 * test.ini fields, its choice list and its text files into a short hex string.
 */
#include "run/AnswerLine.h"

#include "files/TestFolder.h"
#include "results/AnswersLog.h"
#include "run/RunJournal.h"
#include "run/TestRun.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// An invalid time, such as a run that never finished, is written as an empty string rather than a
// date.
QString iso(const QDateTime &t) { return t.isValid() ? t.toString(Qt::ISODate) : QString(); }

QJsonArray ints(const QList<int> &list)
{
    QJsonArray a;
    for (int v : list)
        a.append(v);
    return a;
}

// End::None, and any value outside the four listed, falls through to "none".
const char *endName(RunJournal::End e)
{
    switch (e) {
    case RunJournal::End::AllAnswered: return "all answered";
    case RunJournal::End::TimeOut: return "time out";
    case RunJournal::End::Stopped: return "stopped";
    case RunJournal::End::None: break;
    }
    return "none";
}

// Builds one question's object. Negative seconds are written as 0. The fields depend on the kind
// letter: F, R, or no kind at all write the chosen answer numbers (1-based) and the key; S writes
// the list line matched per answer; every other kind writes the typed text. For example, taken[0]
// and taken[2] set give "chosen":[1,3].
QJsonObject questionJson(const JournalAnswer &a, int seconds)
{
    QJsonObject q{{"pos", a.position}, {"rec", a.number}, {"seconds", std::max(seconds, 0)}};
    if (a.kind != 0)
        q["kind"] = QString(QChar(a.kind));
    if (!a.identity.isEmpty())
        q["id"] = a.identity;
    q["shown"] = ints(a.order);
    const char kind = a.kind;
    if (kind == 'F' || kind == 'R' || kind == 0) {
        QList<int> chosen;
        for (int k = 0; k < 8; ++k)
            if (a.capture.taken[k])
                chosen << k + 1;
        q["chosen"] = ints(chosen);
        q["key"] = ints(a.key);
    } else if (kind == 'S') {
        // Per answer in number order, the list line chosen (1-based; 0 none).
        QList<int> matched;
        // Covers at least one list and at most eight, one per shown answer. A selection of -1
        // (none) becomes 0 through the +1.
        for (int k = 0; k < std::max<qsizetype>(a.order.size(), 1) && k < 8; ++k)
            matched << a.capture.selected[k] + 1;
        q["matched"] = ints(matched);
        q["key"] = ints(a.key);
    } else {
        q["typed"] = a.capture.typed;
    }
    // The order of precedence is skipped, then unjudged (written as "unverified"), then wrong,
    // then right. A skipped answer reads "skipped" even when it was judged wrong.
    const char *result = a.capture.skipped ? "skipped" : !a.judged ? "unverified" : a.wrong ? "wrong" : "right";
    q["result"] = QLatin1StringView(result);
    // Points appear only when the run still scored at this answer and the answer was judged;
    // unverified typing carries none.
    if (a.scoring && a.judged) {
        q["points"] = a.points;
        q["max"] = a.max;
    }
    return q;
}

} // namespace

// Each text field is followed by a NUL byte so that field boundaries count: "ab","c" hashes
// differently from "a","bc". The fields go in a fixed order, so a change of order would change
// every identity already written.
QString AnswerLine::recordIdentity(const QString &testFolder, int number)
{
    const QuestionRecord r = TestFolder::readRecord(testFolder, number);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const auto add = [&hash](const QString &text) {
        hash.addData(text.toUtf8());
        hash.addData(QByteArrayView("\0", 1));
    };
    for (const QString *field : {&r.vpr, &r.flg, &r.cnt, &r.res, &r.sootv, &r.bls})
        add(*field);
    for (const QString &otv : r.otv)
        add(otv);
    if (r.kind() == AnswerKind::S || r.kind() == AnswerKind::Z) {
        const ChoiceList choices = TestFolder::readChoiceList(testFolder, number);
        for (const QString &line : choices.lines)
            add(line);
        // For S and Z records the choice list's orig flag is part of the identity, after its
        // lines.
        add(choices.orig ? u"1"_qs : u"0"_qs);
    }
    // The texts as files: a picture changed in a question changes it too.
    QFile question(TestFolder::questionTextPath(testFolder, number));
    // A text file that cannot be opened adds nothing, but the separator after it is still added.
    // This way a missing question text and an empty one hash alike, and the answer files keep
    // their places.
    if (question.open(QIODevice::ReadOnly))
        hash.addData(&question);
    add(QString());
    // The answer count is clamped to 0..8, so a bad CNT reads at most eight answer files and none
    // when it is negative.
    for (int k = 1; k <= std::clamp(r.answerCount(), 0, 8); ++k) {
        QFile answer(TestFolder::answerTextPath(testFolder, number, k));
        if (answer.open(QIODevice::ReadOnly))
            hash.addData(&answer);
        add(QString());
    }
    // Keeps the first 12 hex digits, i.e. the first 6 bytes of the SHA-1.
    return QString::fromLatin1(hash.result().toHex().left(12));
}

QByteArray AnswerLine::make(const RunJournal &journal, const TestRun &run, const QString &reportKey,
                            const QDateTime &saved)
{
    // The head holds the keys a reader checks first. Its keys and the body's keys are distinct, so
    // joining the two gives one object without repeats.
    const RunScore &s = run.score();
    // What a reader looks at first comes first: the format, the report, the test (a reader
    // passes over another test's runs without reading their questions).
    const QJsonObject head{
        {"format", AnswersLog::kFormat},
        {"version", AnswersLog::kVersion},
        {"report", reportKey},
        {"category", journal.category},
        {"test", QDir(journal.testFolder).dirName()},
    };
    QJsonObject j{
        {"day", journal.day},
        {"title", journal.testTitle},
        {"compId", journal.compId},
        {"name", journal.participantName},
        {"group", journal.participantGroup},
        {"started", iso(journal.started)},
        {"finished", iso(journal.finished)},
        {"saved", iso(saved)},
        {"elapsed", std::max(journal.elapsed, 0)},
        {"end", endName(journal.end)},
        {"count", journal.count},
        {"answered", s.answered},
        {"right", s.right},
        {"wrong", s.wrong},
        {"skipped", s.skipped},
        {"unverified", s.unverifiable},
    };
    const char *scoring = s.scoring == Scoring::Grade ? "grade" : s.scoring == Scoring::Sum ? "sum" : "none";
    j["scoring"] = QLatin1StringView(scoring);
    if (s.scoring != Scoring::None) {
        j["points"] = s.gained;
        j["max"] = s.maxPoints;
        j["percent"] = run.percent();
        if (s.scoring == Scoring::Grade) {
            j["grade"] = run.grade();
            // Grade scoring writes the bounds it was graded by: the test's own percents when the
            // run uses them, otherwise the standard 19/39/59/79.
            const auto &b = run.ownPercents() ? run.options().ots : Judge::kStandardBounds;
            j["bounds"] = ints({b[0], b[1], b[2], b[3]});
        } else {
            j["band"] = run.band();
            const auto &b = run.sumBounds();
            j["bounds"] = ints({b[0], b[1], b[2], b[3]});
        }
    }

    QJsonArray questions;
    // The run's clock reads -1 until its first second: the first answer's time counts from there.
    int previous = -1;
    for (const JournalAnswer &a : journal.answers) {
        questions.append(questionJson(a, a.elapsed - previous));
        previous = a.elapsed;
    }
    // The questions the run never reached (stopped, time out): their place and record only.
    for (int p = int(journal.answers.size()) + 1; p <= journal.count && p <= journal.numbers.size(); ++p)
        questions.append(QJsonObject{{"pos", p}, {"rec", journal.numbers[p - 1]}, {"result", "unreached"}});
    j["questions"] = questions;
    // Every record the test could ask then, so that a reader can tell the test's versions apart.
    QList<int> askable = journal.numbers;
    // Sorted, so two runs of the same test give the same list whatever order they asked in.
    std::sort(askable.begin(), askable.end());
    j["askable"] = ints(askable);
    // QJsonDocument writes an object's keys in alphabetical order: the head is written apart.
    QByteArray line = QJsonDocument(head).toJson(QJsonDocument::Compact);
    line.chop(1);
    return line + ',' + QJsonDocument(j).toJson(QJsonDocument::Compact).mid(1);
}
