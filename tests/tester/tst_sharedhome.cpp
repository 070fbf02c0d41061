// One home for a classroom: the README's commands run on a temporary root, then two accounts
// of the group (two uids, as root with setpriv) save in turn at one computer, each with the
// umask 022 of a usual login. The second must be able to write everything the first made:
// folders 2775, files 0664. Skipped, with the reason, where the test is not run as root.
#include "Fixture.h"
#include "results/ResultsLog.h"
#include "results/ResultsStore.h"
#include "run/RunJournal.h"

#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kGroup = 61000;
constexpr int kAccounts[] = {61001, 61002};

// The shell commands of the README's classroom set-up, moved under `root` and given the
// group by its number (no group is added to this machine).
QString classroomCommands(const QString &root, const QString &demoHome)
{
    const QString readme =
        QString::fromUtf8(fixture::readAll(qEnvironmentVariable("VERITOR_SOURCE_DIR") + u"/README.md"_qs));
    const qsizetype section = readme.indexOf(u"## One home for a classroom"_qs);
    const qsizetype begin = readme.indexOf(u"```sh\n"_qs, section);
    const qsizetype end = readme.indexOf(u"```"_qs, begin + 6);
    if (section < 0 || begin < 0 || end < 0)
        return QString();
    QString script = readme.mid(begin + 6, end - begin - 6);
    script.replace(u"/usr/share/veritor/home"_qs, demoHome);
    script.replace(u"/var/lib/veritor"_qs, root + u"/var/lib/veritor"_qs);
    script.replace(u"/etc/xdg/veritor"_qs, root + u"/etc/xdg/veritor"_qs);
    script.replace(QRegularExpression(u"groupadd [^&\n]*&& "_qs), QString());
    script.replace(u"chgrp -R veritor"_qs, u"chgrp -R "_qs + QString::number(kGroup));
    return script;
}

QString modeText(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return u"missing"_qs;
    return QString::number(st.st_mode & 07777, 8);
}

} // namespace

class TestSharedHome : public QObject
{
    Q_OBJECT
private slots:
    void twoAccountsOfTheGroupSaveInTurn();
};

void TestSharedHome::twoAccountsOfTheGroupSaveInTurn()
{
    if (::getuid() != 0)
        QSKIP("needs root: the test runs the set-up's commands and saves as two other uids");
    if (QStandardPaths::findExecutable(u"setpriv"_qs).isEmpty())
        QSKIP("no setpriv here (util-linux)");
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString root = tmp.path();
    ::chmod(QFile::encodeName(root).constData(), 0755); // the accounts must reach what is inside

    // A demo home as the package has it: a test folder and an empty results folder.
    const QString demo = root + u"/demo"_qs;
    QVERIFY(QDir().mkpath(demo + u"/Testes/Физика/t1"_qs));
    QVERIFY(QDir().mkpath(demo + u"/Results"_qs));
    const QString script = classroomCommands(root, demo);
    QVERIFY2(script.contains(u"chmod"_qs), "the README's classroom commands were not found");
    QString output;
    QProcess sh;
    sh.setProcessChannelMode(QProcess::MergedChannels);
    sh.start(u"/bin/sh"_qs, {u"-ec"_qs, script});
    QVERIFY(sh.waitForFinished(30000));
    QVERIFY2(sh.exitCode() == 0, sh.readAll().constData());

    const QString home = root + u"/var/lib/veritor/"_qs;
    const QString results = home + u"Results/"_qs;
    // Plain files of the copied home are not marked set-group-ID; folders are.
    QCOMPARE(modeText(home + u"Testes"_qs), u"2775"_qs);
    for (QDirIterator i(home, QDir::Files, QDirIterator::Subdirectories); i.hasNext();) {
        const QString file = i.next();
        QVERIFY2(modeText(file).size() <= 3, qPrintable(file + u": "_qs + modeText(file)));
    }

    int saved = 0;
    for (const int uid : kAccounts) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(u"setpriv"_qs,
                {u"--reuid="_qs + QString::number(uid), u"--regid="_qs + QString::number(uid),
                 u"--groups="_qs + QString::number(kGroup), u"--inh-caps=-all"_qs, u"/bin/sh"_qs, u"-c"_qs,
                 u"umask 022; exec \"$0\" \"$@\""_qs, QStringLiteral(STORESAVER), results, u"7"_qs,
                 QString::number(saved + 2), u"0"_qs, u"--journal"_qs, results, u"--keep-journal"_qs});
        QVERIFY(p.waitForFinished(60000));
        QVERIFY2(p.exitCode() == 0,
                 qPrintable(u"uid "_qs + QString::number(uid) + u": "_qs + QString::fromUtf8(p.readAll())));
        saved += 2;
    }

    const ResultsStore::Location where{results, u"2026-03-05"_qs, u"Физика"_qs, u"t1"_qs};
    QCOMPARE(ResultsStore::readDayCounter(where, 7), saved);
    ResultsLog log;
    QVERIFY(!log.loadFile(where.logPath()));
    QCOMPARE(log.rowCount(), saved);
    // Everything made by the programs, folders and files, is the group's to write.
    QStringList made{where.dayDir(),  where.categoryDir(), where.testResultDir(),
                     where.logPath(), where.counterPath(), RunJournal::filePath(results, 7)};
    for (int n = 1; n <= saved; ++n)
        made << where.testResultDir() + ResultsStore::reportFileName(7, n);
    for (const QString &path : made) {
        const bool folder = QFileInfo(path).isDir();
        QVERIFY2(modeText(path) == (folder ? u"2775"_qs : u"664"_qs), qPrintable(path + u": "_qs + modeText(path)));
    }
    QStringList leftovers;
    for (QDirIterator i(results, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
         i.hasNext();) {
        const QString name = QFileInfo(i.next()).fileName();
        if (name.contains(u".lock"_qs) || name.contains(u".tmp"_qs))
            leftovers << name;
    }
    QVERIFY2(leftovers.isEmpty(), qPrintable(leftovers.join(u", "_qs)));
}

QTEST_GUILESS_MAIN(TestSharedHome)
#include "tst_sharedhome.moc"
