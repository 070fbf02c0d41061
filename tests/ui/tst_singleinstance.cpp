// Covers the single-instance lock between processes: a running holder blocks a second start,
// a holder that ended or crashed does not, and the lock names do not block each other; and the
// channel by which a second start hands its file to the holder: every byte of a name arrives,
// a holder still opening its channel is waited for, and a channel not of this user is not used.
//
// The test starts copies of itself as the other process: "--hold NAME DIR" takes the lock,
// prints "locked" or "busy", and keeps the lock until its standard input closes; "--send NAME
// DIR MESSAGE" hands MESSAGE to the holder and prints "sent" or "not sent".
#include "SingleInstance.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

namespace {

int holdLock(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SingleInstance lock(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    const bool ok = lock.tryLock();
    std::fputs(ok ? "locked\n" : "busy\n", stdout);
    std::fflush(stdout);
    if (!ok)
        return 1;
    char c;
    while (::read(0, &c, 1) > 0) { }
    return 0;
}

int sendMessage(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SingleInstance lock(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    const bool sent = !lock.tryLock() && lock.send(QString::fromLocal8Bit(argv[4]), 2000);
    std::fputs(sent ? "sent\n" : "not sent\n", stdout);
    return sent ? 0 : 1;
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void runningHolderBlocks();
    void crashedHolderDoesNotBlock();
    void namesAreIndependent();
    void handOffReachesHolder_data();
    void handOffReachesHolder();
    void handOffRefused();

private:
    // Starts a holder of `name` and returns what it said.
    QString startHolder(QProcess &p, const QString &name);
    QTemporaryDir m_dir;
};

void TestSingleInstance::handOffReachesHolder_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("listenAfterMs"); // the holder opens its channel this late
    QTest::newRow("report path") << u"/srv/Results/2026-12-17/CompID_03-Num_01.rtf"_qs << 0;
    QTest::newRow("Cyrillic, blanks and a percent sign") << u"/home/учитель/Отчёты 9 «А»/100% итог.rtf"_qs << 0;
    QTest::newRow("newline in the name") << u"/tmp/two\nlines.rtf"_qs << 0;
    QTest::newRow("holder still opening its channel") << u"/tmp/late.rtf"_qs << 400;
}

void TestSingleInstance::handOffReachesHolder()
{
    QFETCH(QString, message);
    QFETCH(int, listenAfterMs);
    SingleInstance holder(u"LOOKRUN"_qs, m_dir.path());
    QVERIFY(holder.tryLock());
    QStringList received;
    const auto listen = [&] { QVERIFY(holder.listen([&](const QString &m) { received << m; })); };
    if (listenAfterMs == 0)
        listen();
    else
        QTimer::singleShot(listenAfterMs, listen);
    QProcess second;
    second.start(QCoreApplication::applicationFilePath(), {u"--send"_qs, u"LOOKRUN"_qs, m_dir.path(), message});
    QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 10000);
    QCOMPARE(QString::fromLocal8Bit(second.readAllStandardOutput()).trimmed(), u"sent"_qs);
    QCOMPARE(received, QStringList{message});
}

void TestSingleInstance::handOffRefused()
{
    // Nobody listening: the second start gives up after its time and ends.
    SingleInstance holder(u"LOOKRUN"_qs, m_dir.path());
    QVERIFY(holder.tryLock());
    SingleInstance second(u"LOOKRUN"_qs, m_dir.path());
    QVERIFY(!second.tryLock());
    QVERIFY(!second.send(u"/tmp/a.rtf"_qs, 300));

    // A channel under the lock's name that belongs to another user is not used.
    if (::getuid() != 0)
        QSKIP("changing a socket's owner needs root");
    QStringList received;
    QVERIFY(holder.listen([&](const QString &m) { received << m; }));
    QVERIFY(::chown(QFile::encodeName(holder.channelPath()).constData(), 65534, 65534) == 0);
    QVERIFY(!second.send(u"/tmp/a.rtf"_qs, 300));
    QTest::qWait(100);
    QVERIFY(received.isEmpty());
}

QString TestSingleInstance::startHolder(QProcess &p, const QString &name)
{
    p.start(QCoreApplication::applicationFilePath(), {u"--hold"_qs, name, m_dir.path()});
    if (!p.waitForStarted() || !p.waitForReadyRead(10000))
        return u"no answer"_qs;
    return QString::fromLatin1(p.readLine()).trimmed();
}

void TestSingleInstance::runningHolderBlocks()
{
    QProcess holder;
    QCOMPARE(startHolder(holder, u"VERIRUN"_qs), u"locked"_qs);
    SingleInstance second(u"VERIRUN"_qs, m_dir.path());
    QVERIFY(!second.tryLock());

    holder.closeWriteChannel(); // the first program ends normally
    QVERIFY(holder.waitForFinished());
    QVERIFY(second.tryLock());

    // Now we hold it, and a later start is the one that ends.
    QProcess third;
    QCOMPARE(startHolder(third, u"VERIRUN"_qs), u"busy"_qs);
    QVERIFY(third.waitForFinished());
}

void TestSingleInstance::crashedHolderDoesNotBlock()
{
    QProcess holder;
    QCOMPARE(startHolder(holder, u"LOOKRUN"_qs), u"locked"_qs);
    holder.kill(); // SIGKILL: no clean-up, the lock file stays behind
    QVERIFY(holder.waitForFinished());
    SingleInstance next(u"LOOKRUN"_qs, m_dir.path());
    QVERIFY(QFile::exists(next.filePath()));
    QVERIFY(next.tryLock());
}

void TestSingleInstance::namesAreIndependent()
{
    SingleInstance table(QString::fromLatin1(SingleInstance::kTable), m_dir.path());
    QVERIFY(table.tryLock());
    QVERIFY(table.tryLock()); // asking again keeps it
    QProcess viewer;
    QCOMPARE(startHolder(viewer, QString::fromLatin1(SingleInstance::kViewer)), u"locked"_qs);
    viewer.closeWriteChannel();
    QVERIFY(viewer.waitForFinished());
}

int main(int argc, char **argv)
{
    if (argc == 4 && qstrcmp(argv[1], "--hold") == 0)
        return holdLock(argc, argv);
    if (argc == 5 && qstrcmp(argv[1], "--send") == 0)
        return sendMessage(argc, argv);
    QCoreApplication app(argc, argv);
    TestSingleInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleinstance.moc"
