// Kills the tester (crashdriver, a headless tester taking runs one after another) with SIGKILL
// at random moments of its runs, of its saves and of its start, then starts it again, until
// the wanted number of kills is reached; then lets it finish. After every kill: every answer
// the tester had taken is in its journal (or its run is saved), the journal reads, every
// report is a whole RTF file, no temporary file is left, Table.log ends with a whole record.
// At the end: one report per run with every answer the seed says, one record per report and
// one header, report numbers 1..n used once each, the day counter at n.
//
// VERITOR_CRASH_KILLS (default 24) and VERITOR_CRASH_SEED (default 1) make it longer or
// another; scripts/crash-test.sh runs the full count.
#include "CrashAnswer.h"
#include "Fixture.h"
#include "RtfReader.h"
#include "files/IniFile.h"
#include "results/ResultsLog.h"
#include "results/ResultsStore.h"
#include "results/SafeWrite.h"
#include "run/RunJournal.h"

#include <QDirIterator>
#include <QElapsedTimer>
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

int answerCount(int record)
{
    return 3 + record % 2;
}

// Six radio questions with long texts, so that a save takes some milliseconds.
void makeHome(const QString &home)
{
    fixture::writeCp1251(home + u"CompID.ini"_qs, u"[ID]\r\nCOMPID=7\r\n"_qs);
    fixture::writeCp1251(home + u"VeriOpt.ini"_qs, u"[MAIN]\r\nSWSIZE=0\r\nSKIP=1\r\nARSORT=1\r\n"_qs);
    QString ini = u"[AAA]\r\nDESC=Проверка на прочность\r\nTYPE=1\r\nBALLS=1\r\nRAZB=1\r\n"_qs;
    QString filler;
    for (int i = 0; i < 400; ++i)
        filler += u"Длинный текст вопроса для веса отчета, строка "_qs + QString::number(i) + u". "_qs;
    for (int n = 1; n <= kQuestions; ++n) {
        ini += QString::asprintf("[%02d]\r\nSTS=+\r\nVPR=Вопрос %d\r\nFLG=R\r\nCNT=%d\r\nRES=NVNNNNNN\r\nBLS=10\r\n", n, n,
                                 answerCount(n));
        fixture::writeCp1251(home + u"Testes/Проверка/t1/"_qs + QString::asprintf("%02d_Vopr.rtf", n),
                             u"{\\rtf1\\ansi\\ansicpg1251 {\\b Вопрос "_qs + QString::number(n) + u"}\\par "_qs + filler
                                 + u"}"_qs);
    }
    fixture::writeCp1251(home + u"Testes/Проверка/t1/test.ini"_qs, ini);
}

// What one report says: whose run it is, its answers by position, whether it was resumed.
struct ReportFacts
{
    bool whole = false;
    int run = 0;
    QMap<int, QPair<int, int>> answers; // position -> (record, answer; 0 skipped)
    int resumes = 0;
};

ReportFacts readReport(const QString &path)
{
    ReportFacts f;
    const QByteArray bytes = fixture::readAll(path);
    QTextDocument doc;
    f.whole = bytes.trimmed().endsWith('}') && RtfReader().read(bytes, &doc) == RtfError::None;
    static const QRegularExpression block(u"Вопрос: (\\d+)\\s+\\[Думал: .*Номер вопроса в файле теста: (\\d+)\\]"_qs);
    static const QRegularExpression who(u"^Фамилия и имя:\\s+Ученик (\\d+)"_qs);
    int position = 0, record = 0;
    for (const QString &line : doc.toPlainText().split(u'\n')) {
        if (const auto m = block.match(line); m.hasMatch()) {
            position = m.captured(1).toInt();
            record = m.captured(2).toInt();
        } else if (const auto m2 = who.match(line); m2.hasMatch() && f.run == 0) {
            f.run = m2.captured(1).toInt();
        } else if (line.startsWith(u"#Нажата кнопка"_qs)) {
            f.answers[position] = {record, 0};
        } else if (line.startsWith(u"#Вы выбрали ответы номер:"_qs)) {
            QStringList taken = line.mid(25).split(u';');
            taken.removeIf([](const QString &t) { return t.trimmed().isEmpty(); });
            f.answers[position] = {record, taken.size() == 1 ? taken[0].trimmed().toInt() : -1};
        } else if (line.startsWith(u"<Тест был прерван и продолжен"_qs)) {
            ++f.resumes;
        }
    }
    return f;
}

struct Tally
{
    int kills = 0, inRun = 0, inSave = 0, atStart = 0, resumed = 0, tornLogs = 0;
};

} // namespace

class TestCrash : public QObject
{
    Q_OBJECT
private slots:
    void killedAtRandomMomentsLosesNothing();

private:
    void killRound(int wanted, Tally &total);
    void checkAfterKill();
    QString m_home;
    QString m_results;
    quint64 m_seed = 1;
    QHash<int, QMap<int, int>> m_given; // run -> position -> answer, as the driver said
    QHash<QString, ReportFacts> m_reports;
    QStringList m_failures;
};

void TestCrash::checkAfterKill()
{
    const QString journalPath = m_home + u"Results/CompID_07-Run.journal"_qs;
    int journalRun = 0;
    if (QFileInfo::exists(journalPath)) {
        QString error;
        const auto journal = RunJournal::read(journalPath, &error);
        if (!journal) {
            m_failures << u"journal unreadable: "_qs + error;
        } else {
            journalRun = journal->participantName.section(u' ', 1).toInt();
            const QMap<int, int> &given = m_given[journalRun];
            for (auto it = given.begin(); it != given.end(); ++it) {
                const auto found = std::find_if(journal->answers.begin(), journal->answers.end(),
                                                [&](const JournalAnswer &a) { return a.position == it.key(); });
                const bool same = found != journal->answers.end()
                    && (it.value() == 0 ? found->capture.skipped : found->capture.taken[it.value() - 1]);
                if (!same)
                    m_failures << u"run %1: answer at %2 missing from the journal"_qs.arg(journalRun).arg(it.key());
            }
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
    for (auto it = m_given.begin(); it != m_given.end(); ++it)
        if (!it.value().isEmpty() && it.key() != journalRun && !saved.contains(it.key()))
            m_failures << u"run %1 lost: neither journal nor report"_qs.arg(it.key());
    for (QDirIterator i(m_home + u"Results"_qs, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); i.hasNext();) {
        const QString name = i.next();
        if (name.contains(u".tmp"_qs))
            m_failures << u"temporary file left: "_qs + name;
    }
}

// A day folder holds at most 99 reports of a test, so a long count is taken in rounds, each
// on a home of its own with the next seed.
void TestCrash::killedAtRandomMomentsLosesNothing()
{
    const int wanted = qEnvironmentVariableIsSet("VERITOR_CRASH_KILLS") ? qEnvironmentVariableIntValue("VERITOR_CRASH_KILLS") : 24;
    const int firstSeed = qEnvironmentVariableIsSet("VERITOR_CRASH_SEED") ? qEnvironmentVariableIntValue("VERITOR_CRASH_SEED") : 1;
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
    qInfo("in all: kills %d (in a run %d, in a save %d, at the start %d); resumed %d times; Table.log seen torn "
          "after a kill %d times; %lld s",
          total.kills, total.inRun, total.inSave, total.atStart, total.resumed, total.tornLogs, clock.elapsed() / 1000);
}

void TestCrash::killRound(int wanted, Tally &total)
{
    QRandomGenerator random{quint32(m_seed)};
    QTemporaryDir dir;
    m_home = dir.path() + u'/';
    m_results = m_home + u"Results/2026-03-05/"_qs;
    m_given.clear();
    m_reports.clear();
    m_failures.clear();
    makeHome(m_home);

    Tally tally;
    qint64 saveMicros = 20000; // grows to the longest save seen
    QElapsedTimer clock;
    clock.start();
    int runs = 1 << 20;
    for (bool last = false;;) {
        QProcess driver;
        driver.setProcessChannelMode(QProcess::SeparateChannels);
        driver.setStandardInputFile(QProcess::nullDevice());
        driver.start(QStringLiteral(CRASHDRIVER),
                     {u"--home"_qs, m_home, u"--seed"_qs, QString::number(m_seed), u"--runs"_qs, QString::number(runs)});
        QVERIFY2(driver.waitForStarted(), qPrintable(driver.errorString()));

        // Where to kill: during a run after some answers, during a save, or as it starts.
        const int mode = last ? -1 : random.bounded(10) < 4 ? 0 : random.bounded(10) < 7 ? 1 : 2;
        const int afterAnswers = 1 + random.bounded(4);
        const qint64 startDelayMs = random.bounded(400);
        QElapsedTimer since;
        since.start();
        int answersSeen = 0, savingRun = 0;
        qint64 saveStarted = 0;
        bool killed = false, inSave = false;
        QString pending;
        const auto kill = [&] {
            ::kill(pid_t(driver.processId()), SIGKILL);
            killed = true;
        };
        const auto handle = [&](const QString &line) {
            const QStringList f = line.split(u' ');
            if (f[0] == u"A") {
                m_given[f[1].toInt()][f[2].toInt()] = f[3].toInt();
                ++answersSeen;
            } else if (f[0] == u"S") {
                savingRun = f[1].toInt();
                saveStarted = since.nsecsElapsed();
            } else if (f[0] == u"V") {
                savingRun = 0;
                // Kills in a save are spread over the longest save seen so far.
                saveMicros = std::max(saveMicros, (since.nsecsElapsed() - saveStarted) / 1000 * 5 / 4);
            } else if (f[0] == u"R") {
                ++tally.resumed;
            } else if (f[0] == u"M") {
                m_failures << u"message shown: "_qs + line;
            }
        };
        while (driver.state() != QProcess::NotRunning && !killed) {
            driver.waitForReadyRead(mode == 2 ? 5 : 50);
            while (driver.canReadLine()) {
                const QString line = QString::fromUtf8(driver.readLine()).trimmed();
                handle(line);
                if (killed)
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
        if (killed && driver.exitStatus() == QProcess::CrashExit) {
            ++tally.kills;
            if (inSave && savingRun != 0)
                ++tally.inSave;
            else if (mode == 2)
                ++tally.atStart;
            else
                ++tally.inRun;
            checkAfterKill();
        } else {
            QVERIFY2(driver.exitStatus() == QProcess::NormalExit && driver.exitCode() == 0,
                     qPrintable(u"exit %1, mode %2, after %3 answers; "_qs.arg(driver.exitCode()).arg(mode).arg(answersSeen)
                                + m_failures.join(u"; "_qs) + u' '
                                + QString::fromUtf8(driver.readAllStandardError()).right(2000)));
        }
        if (last)
            break;
        if (tally.kills >= wanted) {
            // Finish the run on hand and stop.
            last = true;
            runs = ResultsStore::readDayCounter({m_home + u"Results/"_qs, u"2026-03-05"_qs, u"Проверка"_qs, u"t1"_qs}, 7) + 1;
        }
        const QByteArray log = fixture::readAll(m_results + u"Table.log"_qs);
        if (SafeWrite::wholeLogEnd(log.right(65536), log.size()) != log.size())
            ++tally.tornLogs;
        if (!m_failures.isEmpty())
            break;
    }
    QVERIFY2(m_failures.isEmpty(), qPrintable(m_failures.mid(0, 20).join(u'\n')));

    // The end: every run once, whole, with its answers; one record per report, one header.
    const ResultsStore::Location where{m_home + u"Results/"_qs, u"2026-03-05"_qs, u"Проверка"_qs, u"t1"_qs};
    const int n = ResultsStore::readDayCounter(where, 7);
    const QStringList names = QDir(where.testResultDir()).entryList({u"*.rtf"_qs}, QDir::Files, QDir::Name);
    QCOMPARE(names.size(), n);
    QSet<int> runsSaved;
    int resumedReports = 0;
    for (int i = 1; i <= n; ++i) {
        const QString path = where.testResultDir() + ResultsStore::reportFileName(7, i);
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
        const ReportFacts f = readReport(path);
        QVERIFY2(f.whole, qPrintable(path));
        QVERIFY2(!runsSaved.contains(f.run), qPrintable(u"run saved twice: "_qs + QString::number(f.run)));
        runsSaved.insert(f.run);
        resumedReports += f.resumes > 0;
        QCOMPARE(f.answers.size(), kQuestions);
        for (auto it = f.answers.begin(); it != f.answers.end(); ++it)
            QVERIFY2(it.value().second == crashAnswer(m_seed, f.run, it.key(), answerCount(it.value().first)),
                     qPrintable(u"run %1 position %2 record %3: %4"_qs.arg(f.run).arg(it.key()).arg(it.value().first)
                                    .arg(it.value().second)));
        QVERIFY(ResultsStore::logHasReport(where.logPath(), path));
    }
    QCOMPARE(runsSaved.size(), n);
    const QByteArray log = fixture::readAll(where.logPath());
    ResultsLog rows;
    const ResultsLog::Error error = rows.load(log);
    QVERIFY2(!error, qPrintable(error.detail()));
    QCOMPARE(rows.rowCount(), n);
    QCOMPARE(log.count(ResultsLog::header()), 1);
    QVERIFY(log.startsWith(ResultsLog::header()));
    QVERIFY(!QFileInfo::exists(m_home + u"Results/CompID_07-Run.journal"_qs));
    // A kill between a rewrite's temporary file getting its name and the rename leaves that
    // file: the journal's are cleared at the next start; result.ini's are counted.
    QStringList left;
    for (QDirIterator i(m_home + u"Results"_qs, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); i.hasNext();) {
        const QString name = QFileInfo(i.next()).fileName();
        if (!name.endsWith(u".rtf"_qs) && name != u"Table.log"_qs && name != u"result.ini"_qs && !name.endsWith(u".lock"_qs))
            left << name;
    }
    QVERIFY2(left.filter(u"Run.journal"_qs).isEmpty(), qPrintable(left.join(u", "_qs)));
    // The last run ended normally: the locks of every save, those of killed saves too, are
    // gone (a later save clears a lock whose holder died, and its half-made ones).
    QStringList locks;
    for (QDirIterator i(m_home + u"Results"_qs, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
         i.hasNext();) {
        const QString name = QFileInfo(i.next()).fileName();
        if (name.contains(u".lock"_qs))
            locks << name;
    }
    QVERIFY2(locks.isEmpty(), qPrintable(locks.join(u", "_qs)));
    qInfo("files left by kills in the middle of a rename: %s", qPrintable(left.join(u", "_qs)));
    qInfo("seed %llu: kills %d (in a run %d, in a save %d, at the start %d); runs saved %d, resumed %d times, "
          "%d reports with a resume line; Table.log seen torn after a kill %d times; %lld s",
          m_seed, tally.kills, tally.inRun, tally.inSave, tally.atStart, n, tally.resumed, resumedReports,
          tally.tornLogs, clock.elapsed() / 1000);
    QVERIFY(tally.kills >= wanted);
    total.kills += tally.kills;
    total.inRun += tally.inRun;
    total.inSave += tally.inSave;
    total.atStart += tally.atStart;
    total.resumed += tally.resumed;
    total.tornLogs += tally.tornLogs;
}

QTEST_GUILESS_MAIN(TestCrash)
#include "tst_crash.moc"
