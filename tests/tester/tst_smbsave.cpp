// Two computers of a classroom saving into one Samba share at once: a real smbd on loopback
// with a private configuration, its share mounted twice through the FUSE SMB client smbnetfs,
// a home saving through each mount. The second computer is killed (SIGKILL) in the middle of
// saves and started again, as after a crash; it completes the save its journal tells of.
// Then: every report logged once and whole, with one whole line of per-answer data, one
// header, both counters right, no report number given twice, no lock or temporary file left. Skipped, with the reason, where smbd,
// smbnetfs or FUSE cannot be had.
//
// VERITOR_SMB_SAVES (default 30) saves per computer and VERITOR_SMB_KILLS (default 2) kills;
// scripts/share-test.sh runs 500 saves per computer.
#include "FaultMounts.h"
#include "files/Cp1251.h"
#include "Fixture.h"
#include "results/AnswersLog.h"
#include "results/ResultsLog.h"
#include "results/ResultsStore.h"
#include "results/SafeWrite.h"

#include <QDirIterator>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

int envOr(const char *name, int fallback)
{
    return qEnvironmentVariableIsSet(name) ? qEnvironmentVariableIntValue(name) : fallback;
}

std::unique_ptr<QProcess> startSaver(const QString &results, int compId, int count, qint64 start,
                                     const QString &journal)
{
    auto p = std::make_unique<QProcess>();
    p->setProcessChannelMode(QProcess::SeparateChannels);
    p->setStandardInputFile(QProcess::nullDevice());
    p->start(QStringLiteral(STORESAVER), {results, QString::number(compId), QString::number(count),
                                          QString::number(start), u"--journal"_qs, journal});
    p->waitForStarted(5000);
    return p;
}

} // namespace

class TestSmbSave : public QObject
{
    Q_OBJECT
private slots:
    void twoComputersSaveOnOneSambaShare();
};

void TestSmbSave::twoComputersSaveOnOneSambaShare()
{
    const int saves = envOr("VERITOR_SMB_SAVES", 30);
    const int kills = envOr("VERITOR_SMB_KILLS", 2);
    SmbShare share;
    if (!share.ok())
        QSKIP(qPrintable(share.why()));
    const QString one = share.mount(u"pc1"_qs), two = share.mount(u"pc2"_qs);
    if (one.isEmpty() || two.isEmpty())
        QSKIP(qPrintable(share.why()));
    QTemporaryDir local; // each computer's own disk, where its run journal lives
    const QString journal1 = local.filePath(u"pc1"_qs), journal2 = local.filePath(u"pc2"_qs);

    const qint64 start = QDateTime::currentMSecsSinceEpoch() + 500;
    auto first = startSaver(one + u"Results"_qs, 1, saves, start, journal1);
    auto second = startSaver(two + u"Results"_qs, 2, saves, start, journal2);
    QByteArray said1, said2;

    // Kill the second computer once its report number reaches each mark, a few milliseconds
    // into that save (the report, the counter or the record being written), and start it again.
    QStringList killedAt;
    for (int k = 1; k <= kills; ++k) {
        const int mark = std::max(1, saves * k / (kills + 1));
        const QByteArray line = "report " + QByteArray::number(mark) + '\n';
        QByteArray out;
        QDeadlineTimer deadline(120000);
        while (!out.contains(line) && second->state() == QProcess::Running && !deadline.hasExpired()) {
            second->waitForReadyRead(50);
            out += second->readAllStandardOutput();
        }
        if (!out.contains(line))
            break;
        QThread::usleep(QRandomGenerator::global()->bounded(40000));
        ::kill(pid_t(second->processId()), SIGKILL);
        second->waitForFinished(10000);
        killedAt << QString::number(mark);
        second = startSaver(two + u"Results"_qs, 2, saves, 0, journal2);
    }
    for (QProcess *p : {first.get(), second.get()})
        QVERIFY(p->state() == QProcess::NotRunning || p->waitForFinished(600000));
    said1 = first->readAllStandardOutput();
    said2 = second->readAllStandardOutput();
    for (QProcess *p : {first.get(), second.get()})
        QVERIFY2(p->exitCode() == 0,
                 qPrintable(QString::fromUtf8(p->readAllStandardError()).replace(u"\r\n"_qs, u" | "_qs)));

    // What the server holds.
    const ResultsStore::Location where{share.served() + u"Results/"_qs, u"2026-03-05"_qs, u"Физика"_qs, u"t1"_qs};
    const QByteArray log = fixture::readAll(where.logPath());
    QCOMPARE(log.count(ResultsLog::header()), 1);
    ResultsLog rows;
    const ResultsLog::Error error = rows.load(log);
    QVERIFY2(!error, qPrintable(error.detail()));
    QCOMPARE(rows.rowCount(), 2 * saves);
    qint64 damaged = 0;
    QCOMPARE(SafeWrite::wholeLogEnd(log.right(65536), log.size(), &damaged), qint64(log.size()));
    QCOMPARE(damaged, qint64(-1));
    // Answers.jsonl: nothing but whole lines, one per report.
    const QByteArray answers = fixture::readAll(where.answersPath());
    QVERIFY(answers.endsWith('\n'));
    QCOMPARE(answers.count('\n'), 2 * saves);
    const QByteArray lineStart = "{\"format\":\"veritor-answers\",", lineEnd = "\"}";
    for (const QByteArray &line : answers.chopped(1).split('\n'))
        QVERIFY2(line.startsWith(lineStart) && line.endsWith(lineEnd) && line.size() > 4000,
                 line.left(100).constData());
    for (int h = 1; h <= 2; ++h) {
        QCOMPARE(ResultsStore::readDayCounter(where, h), saves);
        const QString mount = h == 1 ? one : two;
        const QStringList reports = QDir(where.testResultDir()).entryList({QString::asprintf("CompID_%02d-*", h)});
        QCOMPARE(reports.size(), saves); // no number skipped or given twice
        for (int n = 1; n <= saves; ++n) {
            const QString name = ResultsStore::reportFileName(h, n);
            const QByteArray report = fixture::readAll(where.testResultDir() + name);
            QVERIFY2(report.startsWith("{\\rtf1") && report.endsWith('}'), qPrintable(name));
            const QByteArray logged =
                "\r\n"
                + cp1251::encode(u">>Сохранение в файл: "_qs + mount + u"Results/2026-03-05/Физика/t1/"_qs + name)
                + "\r\n";
            QVERIFY2(log.count(logged) == 1, qPrintable(name + u" logged "_qs + QString::number(log.count(logged))));
            // Its line of per-answer data, once and whole.
            const QByteArray field = AnswersLog::reportField(u"2026-03-05/Физика/t1/"_qs + name);
            QVERIFY2(answers.count(field) == 1,
                     qPrintable(name + u" answers' lines "_qs + QString::number(answers.count(field))));
        }
    }
    QStringList left;
    for (QDirIterator i(share.served(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
         i.hasNext();) {
        const QString name = QFileInfo(i.next()).fileName();
        if (name.contains(u".lock"_qs) || name.contains(u".tmp"_qs))
            left << name;
    }
    QVERIFY2(left.isEmpty(), qPrintable(left.join(u", "_qs)));
    // Both computers' journals are gone: every save they began was completed.
    for (const QString &journal : {journal1, journal2})
        QVERIFY2(QDir(journal).entryList(QDir::Files).isEmpty(),
                 qPrintable(QDir(journal).entryList(QDir::Files).join(u", "_qs)));
    const QRegularExpression median(u"median ([0-9.]+) ms"_qs);
    qInfo("two computers through two smbnetfs mounts of one Samba share: %d saves each, the second killed at reports "
          "%s; median time per save %s and %s ms (the second's last start)",
          saves, qPrintable(killedAt.join(u", "_qs)), qPrintable(median.match(QString::fromLatin1(said1)).captured(1)),
          qPrintable(median.match(QString::fromLatin1(said2)).captured(1)));
}

QTEST_GUILESS_MAIN(TestSmbSave)
#include "tst_smbsave.moc"
