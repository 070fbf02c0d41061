// Covers the single-instance lock between processes: a running holder blocks a second start,
// a holder that ended or crashed does not, and the lock names do not block each other.
//
// The test starts copies of itself as the other process: "--hold NAME DIR" takes the lock,
// prints "locked" or "busy", and keeps the lock until its standard input closes.
#include "SingleInstance.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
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
    while (::read(0, &c, 1) > 0) {
    }
    return 0;
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void runningHolderBlocks();
    void crashedHolderDoesNotBlock();
    void namesAreIndependent();

private:
    // Starts a holder of `name` and returns what it said.
    QString startHolder(QProcess &p, const QString &name);
    QTemporaryDir m_dir;
};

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
    QCoreApplication app(argc, argv);
    TestSingleInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleinstance.moc"
