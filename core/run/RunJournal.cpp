/*
 * Keeps a JSON journal of a test run so that an interrupted run can be resumed, or a finished run
 * saved later. begin copies the run's set-up and clears the earlier answers, addAnswer appends one
 * entry per answered question, and markFinished records how and when the run ended. toBytes and
 * fromBytes convert the journal to and from JSON; fromBytes checks the format name and version and
 * caps every list. write replaces the file through QSaveFile and setAside renames it out of the
 * way. The remaining members build the texts shown about a journal; compId, participant, day and
 * results fields are not set by begin.
 */
#include "run/RunJournal.h"

#include "files/DateText.h"
#include "files/Participants.h"
#include "results/SafeWrite.h"
#include "results/SaveFault.h"
#include "run/AnswerLine.h"
#include "run/RunTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

// fromBytes refuses any file whose format name or version differs from these.
constexpr const char *kFormat = "veritor-run-journal";
constexpr int kVersion = 1;
// The pattern of the run's start text, parsed in begin and in markFinished.
const QString kDateFormat = QStringLiteral("dd.MM.yyyy H:mm:ss");

// An invalid time is stored as an empty string, and fromIso turns that back into an invalid time.
QString iso(const QDateTime &t) { return t.isValid() ? t.toString(Qt::ISODateWithMs) : QString(); }

QDateTime fromIso(const QJsonValue &v) { return QDateTime::fromString(v.toString(), Qt::ISODateWithMs); }

QJsonArray ints(const QList<int> &list)
{
    QJsonArray a;
    for (int v : list)
        a.append(v);
    return a;
}

// Reads at most max entries, and an entry that is not an integer becomes 0. The caps keep a
// damaged or oversized file from building long lists.
QList<int> intList(const QJsonValue &v, int max = 1000)
{
    QList<int> list;
    for (const QJsonValue &x : v.toArray()) {
        if (list.size() >= max)
            break;
        list.append(x.toInt());
    }
    return list;
}

// These names are what the file stores. byName maps them back, and a name it does not know falls
// back to the first value in its list (Running, None).
const char *stateName(RunJournal::State s)
{
    switch (s) {
    case RunJournal::State::Running: return "running";
    case RunJournal::State::Finished: return "finished";
    case RunJournal::State::Saving: return "saving";
    }
    return "running";
}

const char *endName(RunJournal::End e)
{
    switch (e) {
    case RunJournal::End::None: return "none";
    case RunJournal::End::AllAnswered: return "all answered";
    case RunJournal::End::TimeOut: return "time out";
    case RunJournal::End::Stopped: return "stopped";
    }
    return "none";
}

template<typename E, std::size_t N>
E byName(const QString &name, const std::array<E, N> &values, const char *(*nameOf)(E))
{
    for (E v : values)
        if (name == QLatin1StringView(nameOf(v)))
            return v;
    return values[0];
}

QJsonObject optionsJson(const RunOptions &o)
{
    return {{"limTime", o.limTime}, {"cntTime", o.cntTime},
            {"limVpr", o.limVpr},   {"arSort", o.arSort},
            {"exOtv", o.exOtv},     {"skip", o.skip},
            {"qFormat", o.qFormat}, {"blockRazb", o.blockRazb},
            {"persOwn", o.persOwn}, {"ots", ints({o.ots[0], o.ots[1], o.ots[2], o.ots[3]})}};
}

// Missing booleans read as false, and a missing cntTime or limVpr keeps its RunOptions default. At
// most four ots values are read, and the rest keep their defaults.
RunOptions optionsFrom(const QJsonObject &j)
{
    RunOptions o;
    o.limTime = j["limTime"].toBool();
    o.cntTime = j["cntTime"].toInt(o.cntTime);
    o.limVpr = j["limVpr"].toInt(o.limVpr);
    o.arSort = j["arSort"].toBool();
    o.exOtv = j["exOtv"].toBool();
    o.skip = j["skip"].toBool();
    o.qFormat = j["qFormat"].toBool();
    o.blockRazb = j["blockRazb"].toBool();
    o.persOwn = j["persOwn"].toBool();
    const QList<int> ots = intList(j["ots"], 4);
    for (int i = 0; i < ots.size(); ++i)
        o.ots[i] = ots[i];
    return o;
}

QJsonObject answerJson(const JournalAnswer &a)
{
    // taken is stored as one character per entry, for example true, false, true → "101".
    QString taken;
    for (bool t : a.capture.taken)
        taken += t ? u'1' : u'0';
    QJsonObject j{{"position", a.position},
                  {"number", a.number},
                  {"elapsed", a.elapsed},
                  {"order", ints(a.order)},
                  {"skipped", a.capture.skipped},
                  {"taken", taken},
                  {"selected", ints(QList<int>(a.capture.selected.begin(), a.capture.selected.end()))},
                  {"judged", a.judged},
                  {"wrong", a.wrong},
                  {"scoring", a.scoring},
                  {"points", a.points},
                  {"max", a.max}};
    // The optional fields are written only when non-empty or non-zero. answerFrom reads their
    // absence back as empty, zero or the default.
    if (!a.capture.typed.isEmpty())
        j["typed"] = a.capture.typed;
    if (!a.typedRtf.isEmpty())
        j["typedRtf"] = QString::fromLatin1(a.typedRtf);
    if (a.kind != 0)
        j["kind"] = QString(QChar(a.kind));
    if (!a.identity.isEmpty())
        j["identity"] = a.identity;
    if (!a.key.isEmpty())
        j["key"] = ints(a.key);
    return j;
}

JournalAnswer answerFrom(const QJsonObject &j)
{
    JournalAnswer a;
    a.position = j["position"].toInt();
    a.number = j["number"].toInt();
    a.elapsed = j["elapsed"].toInt();
    a.order = intList(j["order"], 8);
    a.capture.skipped = j["skipped"].toBool();
    const QString taken = j["taken"].toString();
    for (int k = 0; k < 8 && k < taken.size(); ++k)
        a.capture.taken[k] = taken[k] == u'1';
    const QList<int> selected = intList(j["selected"], 8);
    for (int k = 0; k < selected.size(); ++k)
        a.capture.selected[k] = selected[k];
    a.capture.typed = j["typed"].toString();
    a.typedRtf = j["typedRtf"].toString().toLatin1();
    a.judged = j["judged"].toBool();
    a.wrong = j["wrong"].toBool();
    a.scoring = j["scoring"].toBool();
    a.points = j["points"].toInt();
    a.max = j["max"].toInt();
    const QString kind = j["kind"].toString();
    // The kind is accepted only as one letter from F, R, S, V, Z; anything else leaves a.kind as
    // constructed.
    if (kind.size() == 1 && QStringView(u"FRSVZ").contains(kind[0]))
        a.kind = char(kind[0].unicode());
    // identity is cut to 64 characters, and order, selected and key to 8 entries each.
    a.identity = j["identity"].toString().left(64);
    a.key = intList(j["key"], 8);
    return a;
}

} // namespace

// --- Taking a run's state ---

void RunJournal::begin(const TestRun &run)
{
    // Everything taken from a previous run is reset here (answers, resumes, end, finished time,
    // save), so a reused journal keeps nothing of it.
    testFolder = run.folder();
    saveType = run.saveType();
    options = run.options();
    numbers = run.numbers();
    count = run.count();
    started = QDateTime::fromString(run.startText(), kDateFormat);
    state = State::Running;
    elapsed = run.elapsed();
    answers.clear();
    resumes.clear();
    end = End::None;
    finished = QDateTime();
    save = {};
}

void RunJournal::addAnswer(const TestRun &run, const Capture &capture, const Judgement &j, const QByteArray &typedRtf)
{
    JournalAnswer a;
    a.position = j.position;
    a.number = j.number;
    a.elapsed = run.elapsed();
    a.order = run.question().order;
    a.capture = capture;
    a.typedRtf = typedRtf;
    a.judged = j.judged;
    a.wrong = j.wrong;
    a.scoring = j.scoring;
    a.points = j.questionPoints;
    a.max = j.questionMax;
    const QuestionState &q = run.question();
    // A record that failed to load keeps the previous question's kind and key: none is kept.
    if (q.loadFailed) {
        answers.append(a);
        elapsed = run.elapsed();
        return;
    }
    // Typing is stored as Z when verified against the word list and as V otherwise.
    switch (q.kind) {
    case QuestionKind::Boxes: a.kind = 'F'; break;
    case QuestionKind::Radio: a.kind = 'R'; break;
    case QuestionKind::Matching: a.kind = 'S'; break;
    case QuestionKind::Typed: a.kind = q.verified ? 'Z' : 'V'; break;
    }
    // The key is kept as 1-based numbers. For matching it is each answer's list line plus one, for
    // example key {2,0,1} → 3,1,2. For F and R it is the numbers of the correct answers, for
    // example key {1,0,1} → 1,3. Typing adds nothing.
    const int n = std::clamp(q.answerCount, 0, 8);
    for (int k = 0; k < n; ++k) {
        if (q.kind == QuestionKind::Matching)
            a.key << q.key[k] + 1;
        else if (!q.typed() && q.key[k] == 1)
            a.key << k + 1;
    }
    a.identity = AnswerLine::recordIdentity(run.folder(), j.number);
    answers.append(a);
    // elapsed is renewed with each answer, so the journal's time is that of the last step taken.
    elapsed = run.elapsed();
}

void RunJournal::markFinished(const TestRun &run)
{
    state = State::Finished;
    // End state 1 maps to AllAnswered, 2 to TimeOut, and any other value to Stopped.
    end = run.endState() == 1 ? End::AllAnswered : run.endState() == 2 ? End::TimeOut : End::Stopped;
    elapsed = run.elapsed();
    // The run keeps its end only as the text of its log tail: "start/end, duration•…".
    const QString startMark = run.startText() + u'/';
    // When the start mark is not in the log tail, finished is left unchanged.
    const qsizetype from = run.logTail().indexOf(startMark);
    if (from >= 0) {
        const qsizetype begin = from + startMark.size();
        const qsizetype comma = run.logTail().indexOf(u',', begin);
        // The end text is what lies between the start mark and the next comma. It is tried first
        // as a full date-time, then as a time of day.
        const QString endText = run.logTail().mid(begin, comma - begin);
        finished = QDateTime::fromString(endText, kDateFormat);
        if (!finished.isValid()) {
            // The end as a time of day only: the day of the start, or the next one.
            const QTime time = QTime::fromString(endText, QStringLiteral("H:mm:ss"));
            finished = QDateTime(started.date(), time);
            // Example: a start at 23:50:00 with an end text of "0:10:00" gives an end earlier than
            // the start on the same day, so it moves to the next day.
            if (time.isValid() && finished < started)
                finished = finished.addDays(1);
        }
    }
}

// --- The file ---

QString RunJournal::fileName(int compId) { return QString::asprintf("CompID_%2.2d-Run.journal", compId); }

QString RunJournal::filePath(const QString &localResultsDir, int compId)
{
    return QDir(localResultsDir).filePath(fileName(compId));
}

QByteArray RunJournal::toBytes() const
{
    QJsonArray answerList;
    for (const JournalAnswer &a : answers)
        answerList.append(answerJson(a));
    QJsonArray resumeList;
    for (const JournalResume &r : resumes)
        resumeList.append(QJsonObject{{"afterAnswers", r.afterAnswers}, {"at", iso(r.at)}});
    QJsonObject j{
        {"format", kFormat},
        {"version", kVersion},
        {"compId", compId},
        {"day", day},
        {"category", category},
        {"testFolder", testFolder},
        {"testTitle", testTitle},
        {"saveType", saveType},
        {"participant", QJsonObject{{"name", participantName}, {"group", participantGroup}}},
        {"options", optionsJson(options)},
        {"numbers", ints(numbers)},
        {"count", count},
        {"started", iso(started)},
        {"dayNumber", dayNumber},
        {"resultsDir", resultsDir},
        {"resultsKind", QString::number(resultsKind)},
        {"state", stateName(state)},
        {"elapsed", elapsed},
        {"answers", answerList},
        {"resumes", resumeList},
        {"end", endName(end)},
        {"finished", iso(finished)},
    };
    // The save block is written only once isSet reports it is set.
    if (save.isSet())
        j["save"] =
            QJsonObject{{"reportPath", save.reportPath}, {"saveLines", save.saveLines}, {"number", save.number}};
    return QJsonDocument(j).toJson(QJsonDocument::Indented);
}

std::optional<RunJournal> RunJournal::fromBytes(QByteArrayView bytes, QString *error)
{
    const auto refuse = [error](const QString &why) -> std::optional<RunJournal> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // The checks run in this order: size, a JSON object, the format name, then the version. Each
    // failure returns its own message through error.
    if (bytes.size() > kMaxFileSize)
        return refuse(QStringLiteral("файл журнала слишком велик"));
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes.toByteArray(), &parse);
    if (parse.error != QJsonParseError::NoError || !doc.isObject())
        return refuse(QStringLiteral("файл поврежден или не является журналом теста"));
    const QJsonObject j = doc.object();
    if (j["format"].toString() != QLatin1StringView(kFormat))
        return refuse(QStringLiteral("файл не является журналом теста"));
    if (j["version"].toInt() != kVersion)
        return refuse(QStringLiteral("журнал другой версии программы"));

    RunJournal r;
    r.compId = j["compId"].toInt();
    r.day = j["day"].toString();
    r.category = j["category"].toString();
    r.testFolder = j["testFolder"].toString();
    r.testTitle = j["testTitle"].toString();
    r.saveType = j["saveType"].toInt();
    r.participantName = j["participant"]["name"].toString();
    r.participantGroup = j["participant"]["group"].toString();
    r.options = optionsFrom(j["options"].toObject());
    r.numbers = intList(j["numbers"], 99);
    r.count = j["count"].toInt();
    r.started = fromIso(j["started"]);
    // A missing dayNumber reads as 1 and a missing elapsed as -1. The texts clamp elapsed to at
    // least 0.
    r.dayNumber = j["dayNumber"].toInt(1);
    r.resultsDir = j["resultsDir"].toString();
    r.resultsKind = j["resultsKind"].toString().toULongLong();
    r.state = byName<State, 3>(j["state"].toString(), {State::Running, State::Finished, State::Saving}, stateName);
    r.elapsed = j["elapsed"].toInt(-1);
    for (const QJsonValue &a : j["answers"].toArray()) {
        if (r.answers.size() >= 99)
            break;
        r.answers.append(answerFrom(a.toObject()));
    }
    for (const QJsonValue &v : j["resumes"].toArray()) {
        if (r.resumes.size() >= 1000)
            break;
        r.resumes.append({v["afterAnswers"].toInt(), fromIso(v["at"])});
    }
    r.end = byName<End, 4>(j["end"].toString(), {End::None, End::AllAnswered, End::TimeOut, End::Stopped}, endName);
    r.finished = fromIso(j["finished"]);
    const QJsonObject s = j["save"].toObject();
    // Read even when the file has no save block; in that case all its fields are empty or zero.
    r.save = {s["reportPath"].toString(), s["saveLines"].toString(), s["number"].toInt()};

    // A journal is refused unless compId is 1..99, the folder is named, the start time is valid,
    // and count is between 1 and the number of question numbers read.
    if (r.compId < 1 || r.compId > 99 || r.testFolder.isEmpty() || !r.started.isValid() || r.count < 1
        || r.count > r.numbers.size())
        return refuse(QStringLiteral("в журнале не хватает сведений о тесте"));
    return r;
}

bool RunJournal::write(const QString &path, QString *error) const
{
    const QString folder = QFileInfo(path).absolutePath();
    QSaveFile file(path);
    // QSaveFile writes a temporary file, flushes it to the disk (fdatasync) and renames it
    // over the journal; the folder's entry is flushed after the rename.
    // In a home shared by a group (a setgid folder) the journal is the group's, as the
    // reports are: the next account at this computer must be able to rewrite it.
    const bool madeFolder = QFileInfo(folder).isDir() || SafeWrite::makeFolder(folder) || QDir().mkpath(folder);
    const bool shared = SafeWrite::sharedByGroup(folder);
    // Group read and write permission is added only in a folder shared by a group. Any step that
    // fails leaves the journal uncommitted, and the error is diagnosed from the folder and the
    // file's error text.
    const bool ok =
        madeFolder && file.open(QIODevice::WriteOnly)
        && (!shared || file.setPermissions(file.permissions() | QFileDevice::WriteGroup | QFileDevice::ReadGroup))
        && file.write(toBytes()) >= 0 && file.commit();
    if (!ok) {
        if (error)
            *error = SaveFault::diagnose(folder, file.errorString());
        return false;
    }
    SafeWrite::syncFolder(folder);
    return true;
}

std::optional<RunJournal> RunJournal::read(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    // Checks the size before readAll, with the same limit that fromBytes applies.
    if (file.size() > kMaxFileSize) {
        if (error)
            *error = QStringLiteral("файл журнала слишком велик");
        return std::nullopt;
    }
    return fromBytes(file.readAll(), error);
}

QString RunJournal::setAside(const QString &path, const QDateTime &now)
{
    const QFileInfo info(path);
    // The new name is the old base name, a dash and a time stamp, keeping the suffix. When that
    // name exists, "-2" up to "-999" is tried before the suffix. An empty result means the rename
    // failed or every one of these names was taken.
    const QString stem = info.completeBaseName() + u'-' + now.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    for (int n = 1; n < 1000; ++n) {
        const QString name = stem + (n == 1 ? QString() : u'-' + QString::number(n)) + u'.' + info.suffix();
        const QString target = info.dir().filePath(name);
        if (QFileInfo::exists(target))
            continue;
        // QFile::rename never replaces an existing file.
        if (!QFile::rename(path, target))
            return QString();
        SafeWrite::syncFolder(info.absolutePath());
        return target;
    }
    return QString();
}

// --- Texts ---

QString RunJournal::participantDisplay() const
{
    return Participants::Participant{participantName, participantGroup}.display();
}

QString RunJournal::question() const
{
    const QString who = u"Тест \""_qs + testTitle + u"\" участника "_qs + participantDisplay();
    const QString progress = u"\r\nОтветов дано: "_qs + QString::number(answers.size()) + u" из "_qs
                             + QString::number(count) + u". Время теста: "_qs
                             + RunTexts::durationText(std::max(elapsed, 0));
    // Only a running journal offers to continue; a finished or saving one offers to save. Both
    // texts end with the progress line.
    if (state == State::Running)
        return who + u" был прерван на вопросе "_qs + QString::number(interruptedAt()) + u". Продолжить?"_qs + progress;
    return who + u" закончен, но результаты не сохранены. Сохранить их сейчас?"_qs + progress;
}

QString RunJournal::resumeLine(const QDateTime &at, int answered)
{
    return u"\r\n<Тест был прерван и продолжен: "_qs + DateText::dateTime(at) + u". Ответов до прерывания: "_qs
           + QString::number(answered) + u'>';
}

QString RunJournal::restoreLine(const QDateTime &at)
{
    return u"\r\n<Результаты теста восстановлены из журнала после перезапуска программы: "_qs + DateText::dateTime(at)
           + u'>';
}

QString RunJournal::text() const
{
    QStringList lines;
    lines << u"Журнал теста CompID "_qs + QString::number(compId);
    lines << u"Состояние: "_qs
                 + (state == State::Running ? u"тест идет (прерван)"_qs
                    : state == State::Finished ? u"тест закончен, результаты не сохранены"_qs
                                               : u"результаты сохраняются"_qs);
    lines << u"Участник: "_qs + participantDisplay();
    lines << u"Тест: "_qs + testTitle + u" ["_qs + QDir::toNativeSeparators(testFolder) + u']';
    lines << u"Категория: "_qs + category + u";  папка дня: "_qs + day + u";  тип сохранения: "_qs
                 + QString::number(saveType);
    lines << u"Начало: "_qs + DateText::dateTime(started) + u";  время теста: "_qs
                 + RunTexts::durationText(std::max(elapsed, 0));
    QStringList order;
    for (int n : numbers.mid(0, count))
        order << QString::number(n);
    lines << u"Порядок вопросов ("_qs + QString::number(count) + u"): "_qs + order.join(u", "_qs);
    lines << u"Ответов: "_qs + QString::number(answers.size());
    for (const JournalAnswer &a : answers) {
        QString line = u"  "_qs + QString::number(a.position) + u". вопрос "_qs + QString::number(a.number) + u" ["_qs
                       + RunTexts::durationText(a.elapsed).trimmed() + u"]: "_qs;
        // Each answer is described by the first case that fits: skipped; typed (if only the RTF
        // was kept, the quotes stay empty); matches, when the first selection is set, listed up to
        // the first negative one; otherwise the chosen boxes, or "-" when none was chosen.
        if (a.capture.skipped) {
            line += u"пропущен"_qs;
        } else if (!a.capture.typed.isEmpty() || !a.typedRtf.isEmpty()) {
            line += u"введено \""_qs + a.capture.typed + u'"';
        } else if (a.capture.selected[0] >= 0) {
            QStringList s;
            for (int k = 0; k < 8 && a.capture.selected[k] >= 0; ++k)
                s << QString::number(k + 1) + u"->"_qs + QString::number(a.capture.selected[k] + 1);
            line += u"соответствия "_qs + s.join(u' ');
        } else {
            QStringList s;
            for (int k = 0; k < 8; ++k)
                if (a.capture.taken[k])
                    s << QString::number(k + 1);
            line += u"выбраны ответы "_qs + (s.isEmpty() ? u"-"_qs : s.join(u", "_qs));
        }
        line += !a.judged ? u" — не проверяется"_qs : a.wrong ? u" — неправильно"_qs : u" — правильно"_qs;
        // Points are shown only for a question that was both scored and judged.
        if (a.scoring && a.judged)
            line += u", баллы "_qs + QString::number(a.points) + u'/' + QString::number(a.max);
        lines << line;
    }
    for (const JournalResume &r : resumes)
        lines << u"Продолжен после прерывания: "_qs + DateText::dateTime(r.at) + u" (ответов было: "_qs
                     + QString::number(r.afterAnswers) + u')';
    if (state != State::Running) {
        // This table is indexed by the End value, in the order None, AllAnswered, TimeOut,
        // Stopped.
        static const char16_t *const ends[] = {u"-", u"получены ответы на все вопросы", u"закончен лимит времени",
                                               u"остановлен"};
        lines << u"Закончен: "_qs + DateText::dateTime(finished) + u" ("_qs + QString::fromUtf16(ends[int(end)]) + u')';
    }
    if (save.isSet())
        lines << u"Сохраняется в файл: "_qs + QDir::toNativeSeparators(save.reportPath);
    return lines.join(u'\n') + u'\n';
}
