// Kills the tester (crashdriver, a headless tester taking runs one after another) with SIGKILL
// at random moments of its runs, of its saves and of its start, and between the bytes of a
// Table.log record (the driver tears its own append through the log writer's test hook and
// kills itself), then starts it again, until the wanted number of kills is reached; then lets
// it finish. After every kill: every answer the tester had taken is in its journal as it was
// given (the chosen option alone marked, "skipped" set only on a skip), the journal reads,
// every report is a whole RTF file, no temporary file is left but that of a rewrite killed
// before its rename; a torn record is seen torn and the next save cuts it back. Every resume
// goes on at the first unanswered question. At the
// end: one report per run, each question block once, every answer the seed says, its counts,
// percent, points and time those of its record and of the seed's answers, the resume line of
// every resume it went on from; one record per report and one header, the log nothing but
// whole records, report numbers 1..n used once each, the day counter at n, no lock left.
// A second case has two computers save into one folder and kills one of them while it holds
// the log's lock in the middle of its record: the other breaks the stale lock and saves on.
// Both cases also kill the driver between a saved record and its line of per-answer data
// (Answers.jsonl, torn in its bytes or not begun): the next start adds the line once, and at
// the end every report has exactly one whole line whose answers and totals are the seed's.
//
// VERITOR_CRASH_KILLS (default 24) and VERITOR_CRASH_SEED (default 1) make it longer or
// another; scripts/crash-test.sh runs the full count.
#include "CrashAnswer.h"
#include "files/Cp1251.h"
#include "files/IniFile.h"
#include "Fixture.h"
#include "results/AnswersLog.h"
#include "results/ResultsLog.h"
#include "results/ResultsStore.h"
#include "results/SafeWrite.h"
#include "RtfReader.h"
#include "run/RunJournal.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

constexpr int kQuestions = 6;
constexpr int kPoints = 10; // each question's
constexpr int kRight = 2; // the right answer of every question

QString joined(const QList<int> &numbers)
{
    QStringList texts;
    for (const int n : numbers)
        texts << QString::number(n);
    return texts.join(u", "_qs);
}

int answerCount(int record) { return 3 + record % 2; }

// Six radio questions with long texts, so that a save takes some milliseconds. With
// `results`, the results go there (a folder shared by several computers).
void makeHome(const QString &home, int compId = 7, const QString &results = QString())
{
    fixture::writeCp1251(home + u"CompID.ini"_qs, u"[ID]\r\nCOMPID=%1\r\n"_qs.arg(compId));
    QString options = u"[MAIN]\r\nSWSIZE=0\r\nSKIP=1\r\nARSORT=1\r\n"_qs;
    if (!results.isEmpty())
        options += u"[PATH]\r\nSELECTDIRRESULT=1\r\nSTRDIRRESULT="_qs + results + u"\r\n"_qs;
    fixture::writeCp1251(home + u"VeriOpt.ini"_qs, options);
    QString ini = u"[AAA]\r\nDESC=Проверка на прочность\r\nTYPE=1\r\nBALLS=1\r\nRAZB=1\r\n"_qs;
    QString filler;
    for (int i = 0; i < 400; ++i)
        filler += u"Длинный текст вопроса для веса отчета, строка "_qs + QString::number(i) + u". "_qs;
    for (int n = 1; n <= kQuestions; ++n) {
        ini += QString::asprintf("[%02d]\r\nSTS=+\r\nVPR=Вопрос %d\r\nFLG=R\r\nCNT=%d\r\nRES=NVNNNNNN\r\nBLS=%d\r\n", n,
                                 n, answerCount(n), kPoints);
        fixture::writeCp1251(home + u"Testes/Проверка/t1/"_qs + QString::asprintf("%02d_Vopr.rtf", n),
                             u"{\\rtf1\\ansi\\ansicpg1251 {\\b Вопрос "_qs + QString::number(n) + u"}\\par "_qs + filler
                                 + u"}"_qs);
    }
    fixture::writeCp1251(home + u"Testes/Проверка/t1/test.ini"_qs, ini);
}

// What one report says: whose run it is, its answers by position, its totals, its resumes.
struct ReportFacts
{
    bool whole = false;
    int run = 0;
    QMap<int, QPair<int, int>> answers; // position -> (record, answer; 0 skipped)
    QStringList faults; // a question block or an answer printed twice
    QList<int> resumedAfter; // "Ответов до прерывания: N" of each resume line
    int asked = -1, of = -1, right = -1, wrong = -1, skipped = -1, unverified = -1, points = -1, max = -1;
    QString grade, time, saveLines;
};

ReportFacts readReport(const QString &path)
{
    ReportFacts f;
    const QByteArray bytes = fixture::readAll(path);
    QTextDocument doc;
    f.whole = bytes.trimmed().endsWith('}') && RtfReader().read(bytes, &doc) == RtfError::None;
    static const QRegularExpression block(u"Вопрос: (\\d+)\\s+\\[Думал: .*Номер вопроса в файле теста: (\\d+)\\]"_qs);
    static const QRegularExpression who(u"^Фамилия и имя:\\s+Ученик (\\d+)"_qs);
    static const QRegularExpression resume(u"^<Тест был прерван и продолжен: .*Ответов до прерывания: (\\d+)>"_qs);
    static const QRegularExpression asked(u"^Получены ответы на (\\d+) вопросов из (\\d+)"_qs);
    static const QRegularExpression points(u"^Вы набрали (\\d+) баллов\\s+\\[max=(\\d+)\\]"_qs);
    static const QList<QPair<QString, int ReportFacts::*>> counts{
        {u"Правильных ответов: "_qs, &ReportFacts::right},
        {u"Неправильных ответов: "_qs, &ReportFacts::wrong},
        {u"Из них пропущенных: "_qs, &ReportFacts::skipped},
        {u"Непроверяемый ввод с клавиатуры: "_qs, &ReportFacts::unverified}};
    QSet<int> positions, records;
    int position = 0, record = 0;
    const auto answer = [&](int a) {
        if (f.answers.contains(position))
            f.faults << u"a second answer at position %1"_qs.arg(position);
        f.answers[position] = {record, a};
    };
    for (const QString &line : doc.toPlainText().split(u'\n')) {
        if (const auto m = block.match(line); m.hasMatch()) {
            position = m.captured(1).toInt();
            record = m.captured(2).toInt();
            if (positions.contains(position) || records.contains(record))
                f.faults << u"question block printed twice: position %1, record %2"_qs.arg(position).arg(record);
            positions.insert(position);
            records.insert(record);
        } else if (const auto m2 = who.match(line); m2.hasMatch() && f.run == 0) {
            f.run = m2.captured(1).toInt();
        } else if (line.startsWith(u"#Нажата кнопка"_qs)) {
            answer(0);
        } else if (line.startsWith(u"#Вы выбрали ответы номер:"_qs)) {
            QStringList taken = line.mid(25).split(u';');
            taken.removeIf([](const QString &t) { return t.trimmed().isEmpty(); });
            answer(taken.size() == 1 ? taken[0].trimmed().toInt() : -1);
        } else if (const auto m3 = resume.match(line); m3.hasMatch()) {
            f.resumedAfter << m3.captured(1).toInt();
        } else if (const auto m4 = asked.match(line); m4.hasMatch()) {
            f.asked = m4.captured(1).toInt();
            f.of = m4.captured(2).toInt();
        } else if (const auto m5 = points.match(line); m5.hasMatch()) {
            f.points = m5.captured(1).toInt();
            f.max = m5.captured(2).toInt();
        } else if (line.startsWith(u"Оценка: "_qs)) {
            f.grade = line.mid(8).trimmed();
        } else if (line.startsWith(u"Время начала/завершения, длительность: "_qs)) {
            f.time = line.mid(39).trimmed();
        } else if (line.startsWith(u">>"_qs)) {
            f.saveLines += (f.saveLines.isEmpty() ? u""_qs : u"\r\n"_qs) + line.trimmed();
        } else {
            for (const auto &[text, field] : counts)
                if (line.startsWith(text))
                    f.*field = line.mid(text.size()).trimmed().toInt();
        }
    }
    return f;
}

// Table.log read strictly: the header once, then nothing but whole five-line records with an
// empty line between them, so that a torn record left anywhere is found whatever the reader
// makes of it. The records by their report's path; an error says what is wrong.
QString readLog(const QByteArray &bytes, QHash<QString, QStringList> *records)
{
    const QByteArray &header = ResultsLog::header();
    if (!bytes.startsWith(header) || bytes.count(header) != 1)
        return u"not one header at the start"_qs;
    QByteArray body = bytes.mid(header.size());
    if (body.isEmpty())
        return QString();
    if (!body.endsWith("\r\n"))
        return u"the log ends inside a line"_qs;
    body.chop(2);
    for (qsizetype from = 0; from <= body.size();) {
        qsizetype end = body.indexOf("\r\n\r\n", from);
        if (end < 0)
            end = body.size();
        const QStringList lines = cp1251::decode(QByteArrayView(body).sliced(from, end - from)).split(u"\r\n"_qs);
        static const QString saved = u">>Сохранение в файл: "_qs;
        if (lines.size() != 5 || !lines[1].startsWith(saved) || !lines[2].startsWith(u">>"_qs))
            return u"a record that is not whole: "_qs + lines.join(u" | "_qs);
        const QString report = lines[1].mid(saved.size());
        if (records->contains(report))
            return u"two records of "_qs + report;
        records->insert(report, lines);
        from = end + 4;
    }
    return QString();
}

// Answers.jsonl read strictly: nothing but whole lines, each a JSON object, one per report.
// The lines by their report's key; an error says what is wrong.
QString readAnswers(const QByteArray &bytes, QHash<QString, QJsonObject> *lines)
{
    if (bytes.isEmpty())
        return QString();
    if (!bytes.endsWith('\n'))
        return u"Answers.jsonl ends inside a line"_qs;
    for (const QByteArray &line : bytes.chopped(1).split('\n')) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            return u"a line that is not whole: "_qs + QString::fromUtf8(line.left(200));
        const QString report = doc["report"].toString();
        if (lines->contains(report))
            return u"two lines of "_qs + report;
        lines->insert(report, doc.object());
    }
    return QString();
}

// How the runs of one computer went, as its driver told: resumes after how many answers
// (all, and those it answered on from), and the answers by position.
struct RunLog
{
    QSet<int> resumes, resumesAnswered;
    QMap<int, int> given; // position -> answer
};

// The results of one computer on the day: reports 1..counter, each whole, once, with the
// seed's answers and totals, the resume line of every resume it went on from, and a record of
// the same counts, percent, points and time. Returns the failures and the number of reports.
QStringList checkResults(const ResultsStore::Location &where, int compId, quint64 seed, const QHash<int, RunLog> &runs,
                         const QHash<QString, QStringList> &records, const QHash<QString, QJsonObject> &answers,
                         int *saved)
{
    QStringList failures;
    const int n = ResultsStore::readDayCounter(where, compId);
    *saved = n;
    const QString mask = u"CompID_%1-Num_*.rtf"_qs.arg(compId, 2, 10, QLatin1Char('0'));
    if (const qsizetype files = QDir(where.testResultDir()).entryList({mask}, QDir::Files).size(); files != n)
        failures << u"CompID %1: %2 reports, the day counter says %3"_qs.arg(compId).arg(files).arg(n);
    QSet<int> seen;
    for (int i = 1; i <= n; ++i) {
        const QString path = where.testResultDir() + ResultsStore::reportFileName(compId, i);
        const ReportFacts f = readReport(path);
        const QString at = u"%1 (run %2): "_qs.arg(QFileInfo(path).fileName()).arg(f.run);
        if (!f.whole) {
            failures << at + u"not whole"_qs;
            continue;
        }
        if (seen.contains(f.run))
            failures << at + u"the run saved twice"_qs;
        seen.insert(f.run);
        for (const QString &fault : f.faults)
            failures << at + fault;
        int right = 0, skipped = 0;
        for (int p = 1; p <= kQuestions; ++p) {
            const auto [record, answer] = f.answers.value(p, {0, -2});
            const int wanted = crashAnswer(seed, f.run, p, answerCount(record));
            if (record < 1 || record > kQuestions || answer != wanted)
                failures << at
                                + u"position %1 record %2: answer %3, the seed gave %4"_qs.arg(p)
                                      .arg(record)
                                      .arg(answer)
                                      .arg(wanted);
            right += wanted == kRight;
            skipped += wanted == 0;
        }
        if (f.answers.size() != kQuestions)
            failures << at + u"%1 answers"_qs.arg(f.answers.size());
        const int points = right * kPoints, max = kQuestions * kPoints;
        const QList<int> got{f.asked, f.of, f.right, f.wrong, f.skipped, f.unverified, f.points, f.max};
        const QList<int> wanted{kQuestions, kQuestions, right, kQuestions - right, skipped, 0, points, max};
        if (got != wanted)
            failures << at + u"totals (asked, of, right, wrong, skipped, unverified, points, max) "_qs + joined(got)
                            + u", the seed's "_qs + joined(wanted);
        // Resumes: the line of each one the run went on from, and of no other.
        const RunLog log = runs.value(f.run);
        const QSet<int> lines(f.resumedAfter.begin(), f.resumedAfter.end());
        if (!lines.contains(log.resumesAnswered) || !log.resumes.contains(lines))
            failures << at
                            + u"resume lines after %1 answers; resumed after %2, answering on after %3"_qs.arg(
                                joined(f.resumedAfter), joined(log.resumes.values()),
                                joined(log.resumesAnswered.values()));
        // Its record: the same run, counts, percent, points, grade and time. A run with a skip
        // leaves its grade to the teacher: the report marks it.
        QString grade = f.grade;
        if (grade.endsWith(u'*') != (skipped > 0))
            failures << at + u"grade "_qs + grade + u" with %1 skipped"_qs.arg(skipped);
        if (grade.endsWith(u'*'))
            grade.chop(1);
        const QStringList record = records.value(path);
        const int percent = qRound(100.0 * points / max);
        const QStringList recordWanted{
            u"%1•Ученик %2•<ручн>•Проверка•Проверка на прочность•"_qs.arg(compId, 2, 10, QLatin1Char('0')).arg(f.run),
            f.saveLines.section(u"\r\n"_qs, 0, 0), f.saveLines.section(u"\r\n"_qs, 1, 1),
            u"%1/%1•%2•%3•%4•0•"_qs.arg(kQuestions).arg(right).arg(kQuestions - right).arg(skipped),
            u"%1•%2%, %3/%4•%5•"_qs.arg(f.time).arg(percent).arg(points).arg(max).arg(grade)};
        if (record != recordWanted)
            failures << at + u"record\n  "_qs + record.join(u"\n  "_qs) + u"\nwanted\n  "_qs
                            + recordWanted.join(u"\n  "_qs);
        // Its line of per-answer data: the same run, every answer the seed's, the same totals.
        const QJsonObject line = answers.value(AnswersLog::reportKey(where.resultsDir, path));
        if (line.isEmpty()) {
            failures << at + u"no line in Answers.jsonl"_qs;
            continue;
        }
        const QJsonArray questions = line["questions"].toArray();
        const QList<int> lineTotals{line["right"].toInt(), line["skipped"].toInt(), line["points"].toInt(),
                                    line["max"].toInt(),   line["percent"].toInt(), int(questions.size())};
        const QList<int> totalsWanted{right, skipped, points, max, percent, kQuestions};
        if (line["name"].toString() != u"Ученик %1"_qs.arg(f.run) || line["compId"].toInt() != compId
            || lineTotals != totalsWanted)
            failures << at + u"Answers.jsonl: run of "_qs + line["name"].toString() + u", totals "_qs
                            + joined(lineTotals) + u", wanted "_qs + joined(totalsWanted);
        for (int p = 1; p <= questions.size() && p <= kQuestions; ++p) {
            const QJsonObject q = questions[p - 1].toObject();
            const int seedAnswer = crashAnswer(seed, f.run, p, answerCount(f.answers.value(p).first));
            const QJsonArray chosen = q["chosen"].toArray();
            const QString result = q["result"].toString();
            const QString resultWanted = seedAnswer == 0        ? u"skipped"_qs
                                         : seedAnswer == kRight ? u"right"_qs
                                                                : u"wrong"_qs;
            if (q["pos"].toInt() != p || q["rec"].toInt() != f.answers.value(p).first || result != resultWanted
                || chosen != (seedAnswer == 0 ? QJsonArray() : QJsonArray{seedAnswer}))
                failures << at
                                + u"Answers.jsonl position %1: record %2, %3 %4; the seed gave %5"_qs.arg(p)
                                      .arg(q["rec"].toInt())
                                      .arg(result,
                                           QString::fromUtf8(QJsonDocument(chosen).toJson(QJsonDocument::Compact)))
                                      .arg(seedAnswer);
        }
    }
    return failures;
}

struct Tally
{
    int kills = 0, inRun = 0, inSave = 0, atStart = 0, tears = 0, resumed = 0, tornLogs = 0, answerTears = 0;
};

} // namespace

class TestCrash : public QObject
{
    Q_OBJECT
private slots:
    void killedAtRandomMomentsLosesNothing();
    void oneOfTwoComputersKilledHoldingTheLog();

private:
    void killRound(int wanted, Tally &total);
    void checkAfterKill();
    void sharedRound(int tearPermille, int savesBeforeTear);
    void checkEnd(const QString &resultsDir, const QList<QPair<int, quint64>> &computers, const QStringList &homes);
    QString m_home;
    QString m_results;
    quint64 m_seed = 1;
    QHash<int, RunLog> m_runs;
    QHash<QString, ReportFacts> m_reports;
    QStringList m_failures;
    int m_journalRun = 0, m_journalAnswered = -1; // a run in progress found after the last kill
};

void TestCrash::checkAfterKill()
{
    const QString journalPath = m_home + u"Results/CompID_07-Run.journal"_qs;
    m_journalRun = 0;
    m_journalAnswered = -1;
    if (QFileInfo::exists(journalPath)) {
        QString error;
        const auto journal = RunJournal::read(journalPath, &error);
        if (!journal) {
            m_failures << u"journal unreadable: "_qs + error;
        } else {
            m_journalRun = journal->participantName.section(u' ', 1).toInt();
            if (journal->state == RunJournal::State::Running)
                m_journalAnswered = int(journal->answers.size());
            // Every answer as the seed gave it: the chosen option alone marked, "skipped"
            // set on a skip only; and every answer the driver told of is there.
            QSet<int> journaled;
            for (const JournalAnswer &a : journal->answers) {
                journaled.insert(a.position);
                const int wanted = crashAnswer(m_seed, m_journalRun, a.position, answerCount(a.number));
                std::array<bool, 8> taken{};
                if (wanted > 0)
                    taken[wanted - 1] = true;
                if (a.capture.skipped != (wanted == 0) || a.capture.taken != taken)
                    m_failures << u"run %1: the journal's answer at %2 is not %3 alone (skipped %4)"_qs
                                      .arg(m_journalRun)
                                      .arg(a.position)
                                      .arg(wanted)
                                      .arg(a.capture.skipped);
            }
            const QMap<int, int> &given = m_runs[m_journalRun].given;
            for (auto it = given.begin(); it != given.end(); ++it)
                if (!journaled.contains(it.key()))
                    m_failures << u"run %1: answer at %2 missing from the journal"_qs.arg(m_journalRun).arg(it.key());
        }
    }
    // Reports: whole, and together with the journal they hold every run that was answered.
    QSet<int> saved;
    const QDir dir(m_results + u"Проверка/t1"_qs);
    for (const QString &name : dir.entryList({u"*.rtf"_qs}, QDir::Files)) {
        const QString path = dir.filePath(name);
        if (!m_reports.contains(path)) {
            m_reports[path] = readReport(path);
            if (!m_reports[path].whole)
                m_failures << u"report not whole: "_qs + name;
        }
        saved.insert(m_reports[path].run);
    }
    for (auto it = m_runs.begin(); it != m_runs.end(); ++it)
        if (!it.value().given.isEmpty() && it.key() != m_journalRun && !saved.contains(it.key()))
            m_failures << u"run %1 lost: neither journal nor report"_qs.arg(it.key());
    // A rewrite killed between making its temporary file and the rename leaves ".NAME.tmpXXXX",
    // which the next rewrite of the name clears; any other temporary file is a fault.
    static const QRegularExpression rewrite(u"/\\.(result\\.ini|CompID_\\d\\d-Run\\.journal)\\.tmp[0-9a-z]+$"_qs);
    for (QDirIterator i(m_home + u"Results"_qs, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         i.hasNext();) {
        const QString name = i.next();
        if (name.contains(u".tmp"_qs) && !rewrite.match(name).hasMatch())
            m_failures << u"temporary file left: "_qs + name;
    }
}

// A day folder holds at most 99 reports of a test, so a long count is taken in rounds, each
// on a home of its own with the next seed.
void TestCrash::killedAtRandomMomentsLosesNothing()
{
    const int wanted =
        qEnvironmentVariableIsSet("VERITOR_CRASH_KILLS") ? qEnvironmentVariableIntValue("VERITOR_CRASH_KILLS") : 24;
    const int firstSeed =
        qEnvironmentVariableIsSet("VERITOR_CRASH_SEED") ? qEnvironmentVariableIntValue("VERITOR_CRASH_SEED") : 1;
    constexpr int kKillsPerRound = 50;
    Tally total;
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; total.kills < wanted; ++round) {
        m_seed = quint64(firstSeed + round);
        killRound(std::min(kKillsPerRound, wanted - total.kills), total);
        if (QTest::currentTestFailed())
            return;
    }
    qInfo("in all: kills %d (in a run %d, in a save %d, at the start %d, between a record's bytes %d, before or in an "
          "answers' line %d); resumed %d times; Table.log seen torn after a kill %d times; %lld s",
          total.kills, total.inRun, total.inSave, total.atStart, total.tears, total.answerTears, total.resumed,
          total.tornLogs, clock.elapsed() / 1000);
}

void TestCrash::killRound(int wanted, Tally &total)
{
    QRandomGenerator random{quint32(m_seed)};
    QTemporaryDir dir;
    m_home = dir.path() + u'/';
    m_results = m_home + u"Results/2026-03-05/"_qs;
    m_runs.clear();
    m_reports.clear();
    m_failures.clear();
    m_journalRun = 0;
    m_journalAnswered = -1;
    makeHome(m_home);

    Tally tally;
    qint64 saveMicros = 20000; // grows to the longest save seen
    QElapsedTimer clock;
    clock.start();
    int runs = 1 << 20;
    bool tornPending = false; // a record torn by the hook, to be cut back by the next save
    const auto logEndsWhole = [&] {
        const QByteArray log = fixture::readAll(m_results + u"Table.log"_qs);
        return SafeWrite::wholeLogEnd(log.right(65536), log.size()) == log.size();
    };
    for (bool last = false;;) {
        // Where to kill: during a run after some answers, during a save, as it starts, or
        // (the driver itself) between the bytes of a record; at least one such tear a round,
        // the first cut past the record's report line.
        // Or between a saved record and its answers' line: the first not begun, the second
        // written whole (the journal still says "saving"), the others torn at random.
        int mode = -1;
        if (!last)
            mode = (tally.tears == 0 && tally.kills >= wanted / 2) || random.bounded(8) == 0             ? 3
                   : (tally.answerTears < 2 && tally.kills >= wanted * 2 / 3) || random.bounded(10) == 0 ? 4
                   : random.bounded(10) < 4                                                              ? 0
                   : random.bounded(10) < 7                                                              ? 1
                                                                                                         : 2;
        const int tearPermille = tally.tears == 0 ? 900 : 1 + random.bounded(999);
        const int answersPermille = tally.answerTears == 0   ? 0
                                    : tally.answerTears == 1 ? 1000
                                                             : int(random.bounded(1001));
        QStringList args{u"--home"_qs,         m_home, u"--seed"_qs, QString::number(m_seed), u"--runs"_qs,
                         QString::number(runs)};
        if (mode == 3)
            args << u"--tear-log"_qs << QString::number(tearPermille);
        if (mode == 4)
            args << u"--tear-answers"_qs << QString::number(answersPermille);
        QProcess driver;
        driver.setProcessChannelMode(QProcess::SeparateChannels);
        driver.setStandardInputFile(QProcess::nullDevice());
        driver.start(QStringLiteral(CRASHDRIVER), args);
        QVERIFY2(driver.waitForStarted(), qPrintable(driver.errorString()));

        const int afterAnswers = 1 + random.bounded(4);
        const qint64 startDelayMs = random.bounded(400);
        QElapsedTimer since;
        since.start();
        int answersSeen = 0, savingRun = 0, savesDone = 0;
        qint64 saveStarted = 0;
        bool killed = false, inSave = false, torn = false, answersTorn = false;
        QPair<int, int> resumedAt{0, -1}; // run and answers, until its next answer
        const auto kill = [&] {
            ::kill(pid_t(driver.processId()), SIGKILL);
            killed = true;
        };
        const auto handle = [&](const QString &line) {
            const QStringList f = line.split(u' ');
            if (f[0] == u"A") {
                const int r = f[1].toInt(), p = f[2].toInt();
                RunLog &run = m_runs[r];
                if (run.given.contains(p))
                    m_failures << u"run %1: position %2 answered again"_qs.arg(r).arg(p);
                // A resume goes on at the first unanswered question, not earlier.
                if (resumedAt.first == r) {
                    if (p != resumedAt.second + 1)
                        m_failures << u"run %1 resumed after %2 answers went on at position %3"_qs.arg(r)
                                          .arg(resumedAt.second)
                                          .arg(p);
                    run.resumesAnswered.insert(resumedAt.second);
                    resumedAt = {0, -1};
                }
                run.given[p] = f[3].toInt();
                ++answersSeen;
            } else if (f[0] == u"S") {
                savingRun = f[1].toInt();
                saveStarted = since.nsecsElapsed();
            } else if (f[0] == u"V") {
                savingRun = 0;
                ++savesDone;
                // Kills in a save are spread over the longest save seen so far.
                saveMicros = std::max(saveMicros, (since.nsecsElapsed() - saveStarted) / 1000 * 5 / 4);
            } else if (f[0] == u"R") {
                ++tally.resumed;
                const int r = f[1].toInt(), k = f[2].toInt();
                m_runs[r].resumes.insert(k);
                if (r != m_journalRun || k != m_journalAnswered)
                    m_failures << u"run %1 taken up after %2 answers; the journal held run %3 with %4"_qs.arg(r)
                                      .arg(k)
                                      .arg(m_journalRun)
                                      .arg(m_journalAnswered);
                resumedAt = {r, k};
            } else if (f[0] == u"G") {
                // The run goes on after as many answers as its journal held.
                const int r = f[1].toInt(), c = f[2].toInt();
                if (r != resumedAt.first || c != resumedAt.second)
                    m_failures << u"run %1 goes on after %2 answers; it was taken up as run %3 after %4"_qs.arg(r)
                                      .arg(c)
                                      .arg(resumedAt.first)
                                      .arg(resumedAt.second);
            } else if (f[0] == u"T") {
                torn = true;
            } else if (f[0] == u"U") {
                answersTorn = true;
            } else if (f[0] == u"M") {
                m_failures << u"message shown: "_qs + line;
            }
        };
        while (driver.state() != QProcess::NotRunning && !killed) {
            driver.waitForReadyRead(mode == 2 ? 5 : 50);
            while (driver.canReadLine()) {
                const QString line = QString::fromUtf8(driver.readLine()).trimmed();
                handle(line);
                if (killed || torn || answersTorn)
                    continue;
                if (mode == 0 && line.startsWith(u"A "_qs) && answersSeen >= afterAnswers) {
                    QThread::usleep(random.bounded(3000));
                    kill();
                } else if (mode == 1 && line.startsWith(u"S "_qs)) {
                    QThread::usleep(random.bounded(quint32(saveMicros)));
                    kill();
                    inSave = true;
                }
            }
            if (mode == 2 && !killed && since.elapsed() >= startDelayMs)
                kill();
            if (!killed && since.elapsed() > 120000)
                QFAIL("the driver hangs");
        }
        if (driver.state() != QProcess::NotRunning)
            QVERIFY(driver.waitForFinished(30000));
        while (driver.canReadLine())
            handle(QString::fromUtf8(driver.readLine()).trimmed());
        if ((killed || torn || answersTorn) && driver.exitStatus() == QProcess::CrashExit) {
            ++tally.kills;
            if (torn)
                ++tally.tears;
            else if (answersTorn)
                ++tally.answerTears;
            else if (inSave && savingRun != 0)
                ++tally.inSave;
            else if (mode == 2)
                ++tally.atStart;
            else
                ++tally.inRun;
            checkAfterKill();
            if (torn && logEndsWhole())
                m_failures << u"a record torn in its bytes is not seen torn"_qs;
            if (answersTorn && answersPermille > 0 && answersPermille < 1000
                && fixture::readAll(m_results + QString::fromLatin1(AnswersLog::kFileName)).endsWith('\n'))
                m_failures << u"a line of Answers.jsonl torn in its bytes is not seen torn"_qs;
        } else {
            QVERIFY2(
                driver.exitStatus() == QProcess::NormalExit && driver.exitCode() == 0,
                qPrintable(u"exit %1, mode %2, after %3 answers; "_qs.arg(driver.exitCode()).arg(mode).arg(answersSeen)
                           + m_failures.join(u"; "_qs) + u' '
                           + QString::fromUtf8(driver.readAllStandardError()).right(2000)));
        }
        // The save after a torn record cuts it back before it appends its own.
        if (torn)
            tornPending = true;
        else if (tornPending && savesDone > 0) {
            QHash<QString, QStringList> records;
            if (const QString error = readLog(fixture::readAll(m_results + u"Table.log"_qs), &records);
                !error.isEmpty())
                m_failures << u"a torn record is not cut back by the next save: "_qs + error;
            tornPending = false;
        }
        if (last)
            break;
        if (tally.kills >= wanted) {
            // Finish the run on hand and stop.
            last = true;
            runs =
                ResultsStore::readDayCounter({m_home + u"Results/"_qs, u"2026-03-05"_qs, u"Проверка"_qs, u"t1"_qs}, 7)
                + 1;
        }
        if (!logEndsWhole())
            ++tally.tornLogs;
        if (!m_failures.isEmpty())
            break;
    }
    QVERIFY2(m_failures.isEmpty(), qPrintable(m_failures.mid(0, 20).join(u'\n')));
    QVERIFY2(tally.tears > 0 && tally.tornLogs >= tally.tears,
             qPrintable(u"tears %1, torn logs seen %2"_qs.arg(tally.tears).arg(tally.tornLogs)));
    QVERIFY2(wanted < 8 || tally.answerTears > 1, "fewer than two kills between a record and its answers' line");

    checkEnd(m_home + u"Results/"_qs, {{7, m_seed}}, {m_home});
    if (QTest::currentTestFailed())
        return;
    int resumedReports = 0;
    for (const ReportFacts &f : std::as_const(m_reports))
        resumedReports += !f.resumedAfter.isEmpty();
    qInfo("seed %llu: kills %d (in a run %d, in a save %d, at the start %d, between a record's bytes %d, before or "
          "in an answers' line %d); runs saved %d, resumed %d times, %d reports with a resume line seen after a kill; "
          "Table.log seen torn after a kill %d times; %lld s",
          m_seed, tally.kills, tally.inRun, tally.inSave, tally.atStart, tally.tears, tally.answerTears,
          ResultsStore::readDayCounter({m_home + u"Results/"_qs, u"2026-03-05"_qs, u"Проверка"_qs, u"t1"_qs}, 7),
          tally.resumed, resumedReports, tally.tornLogs, clock.elapsed() / 1000);
    QVERIFY(tally.kills >= wanted);
    total.kills += tally.kills;
    total.inRun += tally.inRun;
    total.inSave += tally.inSave;
    total.atStart += tally.atStart;
    total.tears += tally.tears;
    total.resumed += tally.resumed;
    total.tornLogs += tally.tornLogs;
    total.answerTears += tally.answerTears;
}

// The end of the day in a results folder: every computer's reports and records right (the
// runs of m_runs are those of the first), the log nothing but whole records, one per
// report, no journal, temporary file or lock left.
void TestCrash::checkEnd(const QString &resultsDir, const QList<QPair<int, quint64>> &computers,
                         const QStringList &homes)
{
    const ResultsStore::Location where{resultsDir, u"2026-03-05"_qs, u"Проверка"_qs, u"t1"_qs};
    const QByteArray log = fixture::readAll(where.logPath());
    QHash<QString, QStringList> records;
    const QString logError = readLog(log, &records);
    QVERIFY2(logError.isEmpty(), qPrintable(logError));
    QHash<QString, QJsonObject> answers;
    const QString answersError = readAnswers(fixture::readAll(where.answersPath()), &answers);
    QVERIFY2(answersError.isEmpty(), qPrintable(answersError));
    int reports = 0;
    QStringList failures;
    for (const auto &[compId, seed] : computers) {
        int n = 0;
        failures << checkResults(where, compId, seed, compId == computers[0].first ? m_runs : QHash<int, RunLog>(),
                                 records, answers, &n);
        reports += n;
    }
    for (const QString &failure : failures.mid(0, 10))
        qWarning("%s", qPrintable(failure)); // a failure's message is cut short
    QVERIFY2(failures.isEmpty(), qPrintable(u"%1 failures, the first: "_qs.arg(failures.size()) + failures.value(0)));
    QCOMPARE(records.size(), reports);
    QCOMPARE(answers.size(), reports);
    ResultsLog rows;
    const ResultsLog::Error error = rows.load(log);
    QVERIFY2(!error, qPrintable(error.detail()));
    QCOMPARE(rows.rowCount(), reports);
    for (const QString &home : homes) {
        const QStringList journals =
            QDir(home + u"Results"_qs).entryList({u"*Run.journal*"_qs}, QDir::Files | QDir::Hidden);
        QVERIFY2(journals.isEmpty(), qPrintable(journals.join(u", "_qs)));
    }
    // A kill between a rewrite's temporary file getting its name and the rename leaves that
    // file: the journal's are cleared at the next start; result.ini's are counted.
    QStringList left, locks;
    for (QDirIterator i(resultsDir, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
         i.hasNext();) {
        const QFileInfo file(i.next());
        const QString name = file.fileName();
        if (file.isDir() ? name.contains(u".lock"_qs) : file.path().contains(u".lock"_qs))
            locks << name;
        else if (file.isFile() && !name.endsWith(u".rtf"_qs) && name != u"Table.log"_qs && name != u"result.ini"_qs
                 && name != QLatin1StringView(AnswersLog::kFileName))
            left << name;
    }
    // The last runs ended normally: the locks of every save, those of killed saves too, are
    // gone (a later save clears a lock whose holder died, and its half-made ones).
    QVERIFY2(locks.isEmpty(), qPrintable(locks.join(u", "_qs)));
    qInfo("files left by kills in the middle of a rename: %s", qPrintable(left.join(u", "_qs)));
}

// Two computers save into one results folder; one is killed in the middle of a record, holding
// the log's lock. The other's next save finds the lock's holder gone, breaks it, cuts the torn
// record back and saves; the killed one, started again, completes its save from its journal.
// VERITOR_CRASH_SHARED rounds (1 by default), the first torn past its report line in the
// killed computer's third save, the others at random.
void TestCrash::oneOfTwoComputersKilledHoldingTheLog()
{
    const int rounds = std::max(1, qEnvironmentVariableIntValue("VERITOR_CRASH_SHARED"));
    QRandomGenerator random{quint32(qEnvironmentVariableIntValue("VERITOR_CRASH_SEED"))};
    for (int round = 0; round < rounds && !QTest::currentTestFailed(); ++round)
        sharedRound(round == 0 ? 900 : 1 + random.bounded(999), round == 0 ? 2 : random.bounded(4));
}

void TestCrash::sharedRound(int tearPermille, int savesBeforeTear)
{
    QTemporaryDir dir;
    const QString shared = dir.path() + u"/shared/"_qs;
    QVERIFY(QDir().mkpath(shared));
    struct Computer
    {
        QString home;
        int compId;
        quint64 seed;
        int runs;
        std::unique_ptr<QProcess> driver;
        int saves = 0;
        bool torn = false;
    };
    Computer computers[2]{{dir.path() + u"/a/"_qs, 7, 11, 8, nullptr}, {dir.path() + u"/b/"_qs, 8, 12, 12, nullptr}};
    Computer &killed = computers[0], &other = computers[1];
    m_runs.clear();
    QStringList failures;
    const auto start = [&](Computer &c, const QStringList &more) {
        makeHome(c.home, c.compId, shared);
        c.driver = std::make_unique<QProcess>();
        c.driver->setStandardInputFile(QProcess::nullDevice());
        c.driver->start(QStringLiteral(CRASHDRIVER),
                        QStringList{u"--home"_qs, c.home, u"--seed"_qs, QString::number(c.seed), u"--runs"_qs,
                                    QString::number(c.runs)}
                            + more);
        return c.driver->waitForStarted();
    };
    const auto read = [&](Computer &c) {
        while (c.driver->canReadLine()) {
            const QString line = QString::fromUtf8(c.driver->readLine()).trimmed();
            if (line.startsWith(u"V "_qs))
                ++c.saves;
            else if (line == u"T"_qs)
                c.torn = true;
            else if (line.startsWith(u"M "_qs) || line.startsWith(u"R "_qs))
                failures << u"CompID %1: "_qs.arg(c.compId) + line;
        }
    };
    // The first is killed in a save, while the other is saving too.
    QVERIFY(start(killed, {u"--tear-log"_qs, QString::number(tearPermille), u"--tear-after"_qs,
                           QString::number(savesBeforeTear)}));
    QVERIFY(start(other, {}));
    QElapsedTimer clock;
    clock.start();
    int savesBeforeKill = -1;
    bool restarted = false;
    while (clock.elapsed() < 60000 && failures.isEmpty()) {
        for (Computer &c : computers) {
            c.driver->waitForReadyRead(10);
            read(c);
        }
        if (savesBeforeKill < 0 && killed.driver->state() == QProcess::NotRunning) {
            QVERIFY2(killed.torn && killed.driver->exitStatus() == QProcess::CrashExit,
                     qPrintable(killed.driver->readAllStandardError().right(2000)));
            savesBeforeKill = other.saves;
        }
        if (other.driver->state() == QProcess::NotRunning) {
            read(other);
            QVERIFY2(other.driver->exitStatus() == QProcess::NormalExit && other.driver->exitCode() == 0,
                     qPrintable(other.driver->readAllStandardError().right(2000)));
            if (savesBeforeKill >= 0 && other.saves == savesBeforeKill) {
                // It had finished before the kill: a few more runs, saved after it.
                other.runs += 3;
                QVERIFY(start(other, {}));
            } else if (restarted) {
                if (killed.driver->state() == QProcess::NotRunning)
                    break;
            }
        }
        // Once the other has saved past the dead holder's lock, the killed one starts again.
        if (!restarted && savesBeforeKill >= 0 && other.saves > savesBeforeKill) {
            QVERIFY(start(killed, {}));
            restarted = true;
        }
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    const auto ended = [](QProcess &p) { return p.state() == QProcess::NotRunning || p.waitForFinished(30000); };
    QVERIFY2(restarted && ended(*killed.driver) && ended(*other.driver), "the drivers hang");
    read(killed);
    QVERIFY2(killed.driver->exitStatus() == QProcess::NormalExit && killed.driver->exitCode() == 0,
             qPrintable(killed.driver->readAllStandardError().right(2000)));
    checkEnd(shared, {{killed.compId, killed.seed}, {other.compId, other.seed}}, {killed.home, other.home});
    const ResultsStore::Location where{shared, u"2026-03-05"_qs, u"Проверка"_qs, u"t1"_qs};
    QCOMPARE(ResultsStore::readDayCounter(where, killed.compId), killed.runs);
    QCOMPARE(ResultsStore::readDayCounter(where, other.compId), other.runs);
    qInfo("torn at %d per mille of its save %d; the other computer saved %d times before the kill, %d in all; %lld ms",
          tearPermille, savesBeforeTear + 1, savesBeforeKill, other.saves, clock.elapsed());
}

QTEST_GUILESS_MAIN(TestCrash)
#include "tst_crash.moc"
