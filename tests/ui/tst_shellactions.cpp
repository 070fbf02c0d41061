// Covers what the shell actions hand to the desktop: mail addresses and subjects travel encoded
// in one URL (never as a command line), missing paths are refused, and the trash takes files.
#include "ShellActions.h"

#include <QTemporaryDir>
#include <QtTest>
#include <QUrlQuery>

class TestShellActions : public QObject
{
    Q_OBJECT
private slots:
    void mailUrl_data();
    void mailUrl();
    void missingPathsAreRefused();
    void trash();
    void desktopTrash_data();
    void desktopTrash();
    void desktopTrashRefusedLeavesTheFile();
};

void TestShellActions::mailUrl_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("subject");
    QTest::newRow("plain") << u"support@example.org"_qs << u"Veritor"_qs;
    QTest::newRow("subject with spaces and Cyrillic") << u"a@b.ru"_qs << u"Отчёт & итоги ?=#"_qs;
    QTest::newRow("address trying to add a header") << u"a@b.ru?cc=x@y.z"_qs << u"Veritor"_qs;
}

void TestShellActions::mailUrl()
{
    QFETCH(QString, address);
    QFETCH(QString, subject);
    const QUrl url = ShellActions::mailUrl(address, subject);
    QCOMPARE(url.scheme(), u"mailto"_qs);
    QCOMPARE(url.path(QUrl::FullyDecoded), address);
    const QUrlQuery query(url);
    QCOMPARE(query.queryItems(QUrl::FullyDecoded).size(), 1);
    QCOMPARE(query.queryItemValue(u"subject"_qs, QUrl::FullyDecoded), subject);
    // Read back from its text form, the URL still says the same.
    const QUrl again(url.toString(QUrl::FullyEncoded));
    QCOMPARE(again.path(QUrl::FullyDecoded), address);
}

void TestShellActions::missingPathsAreRefused()
{
    ShellActions shell(ShellActions::Mode::Record);
    QTemporaryDir dir;
    QVERIFY(!shell.openPath(dir.filePath(u"Help/help.htm"_qs)));
    QVERIFY(!shell.openPath(QString()));
    QVERIFY(!shell.showInFileManager(dir.filePath(u"nothing.rtf"_qs)));
    QVERIFY(!shell.openMail(u"  "_qs, u"Veritor"_qs));
    QVERIFY(shell.calls().isEmpty());

    QVERIFY(shell.openPath(dir.path()));
    QVERIFY(shell.showInFileManager(dir.path()));
    QCOMPARE(shell.calls().size(), 2);
    QCOMPARE(shell.calls().at(1).action, u"show"_qs);
}

void TestShellActions::trash()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"CompID_07-Num_01.rtf"_qs);
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    ShellActions shell(ShellActions::Mode::Record);
    QString error;
    QVERIFY(shell.moveToTrash(file, &error));
    QVERIFY(!QFile::exists(file));
    QVERIFY(!shell.moveToTrash(file, &error));
    QVERIFY(!error.isEmpty());
}

namespace {

// HOME (and XDG_DATA_HOME) pointed elsewhere for one test, and the current folder with them.
struct Home
{
    QByteArray oldHome = qgetenv("HOME"), oldData = qgetenv("XDG_DATA_HOME");
    QString oldCwd = QDir::currentPath();
    Home(const QString &home, const QString &dataHome, const QString &cwd)
    {
        qputenv("HOME", home.toLocal8Bit());
        if (dataHome.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", dataHome.toLocal8Bit());
        QDir::setCurrent(cwd);
    }
    ~Home()
    {
        qputenv("HOME", oldHome);
        if (oldData.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", oldData);
        QDir::setCurrent(oldCwd);
    }
};

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("{\\rtf1 }");
}

} // namespace

void TestShellActions::desktopTrash_data()
{
    QTest::addColumn<QStringList>("existing"); // folders there before, under the home folder
    QTest::addColumn<QString>("dataHome"); // XDG_DATA_HOME under the home folder, or none
    QTest::addColumn<QString>("trash"); // where the trash must be, under the home folder
    QTest::newRow("no ~/.local/share yet") << QStringList() << QString() << u".local/share/Trash"_qs;
    QTest::newRow("no Trash yet") << QStringList{u".local/share"_qs} << QString() << u".local/share/Trash"_qs;
    QTest::newRow("Trash without files and info")
        << QStringList{u".local/share/Trash"_qs} << QString() << u".local/share/Trash"_qs;
    QTest::newRow("XDG_DATA_HOME not there yet") << QStringList() << u"data"_qs << u"data/Trash"_qs;
}

// The report goes to the home trash with its description, also when the trash's folders are
// missing (Qt's own move then put it into "files" under the current folder and said it was
// done); a second file of the same name gets an entry of its own.
void TestShellActions::desktopTrash()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, dataHome);
    QFETCH(QString, trash);
    QTemporaryDir home, work, cwd;
    for (const QString &d : existing)
        QVERIFY(QDir(home.path()).mkpath(d));
    Home env(home.path(), dataHome.isEmpty() ? QString() : home.filePath(dataHome), cwd.path());

    ShellActions shell(ShellActions::Mode::Desktop);
    const QString file = work.filePath(u"CompID_07-Num_01.rtf"_qs);
    for (int round = 0; round < 2; ++round) {
        touch(file);
        QString error;
        QVERIFY2(shell.moveToTrash(file, &error), qPrintable(error));
        QVERIFY(!QFile::exists(file));
    }
    const QDir t(home.filePath(trash));
    QCOMPARE(t.entryList({u"CompID_07-Num_01*"_qs}, QDir::Files, QDir::Name).size(), 0);
    QCOMPARE(QDir(t.filePath(u"files"_qs)).entryList(QDir::Files).size(), 2);
    const QStringList infos = QDir(t.filePath(u"info"_qs)).entryList(QDir::Files);
    QCOMPARE(infos.size(), 2);
    QFile info(t.filePath(u"info/"_qs + infos.first()));
    QVERIFY(info.open(QIODevice::ReadOnly));
    QVERIFY(info.readAll().contains("Path=" + file.toUtf8() + "\n"));
    // Folders made for the trash are the owner's alone.
    QCOMPARE(QFileInfo(t.filePath(u"files"_qs)).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    QVERIFY(QDir(cwd.path()).isEmpty());
}

// A trash that cannot be made (a file where its folder should be): false, a Russian reason,
// and the report stays where it was.
void TestShellActions::desktopTrashRefusedLeavesTheFile()
{
    QTemporaryDir home, work, cwd;
    touch(home.filePath(u".local/share"_qs));
    Home env(home.path(), QString(), cwd.path());
    const QString file = work.filePath(u"a.rtf"_qs);
    touch(file);
    ShellActions shell(ShellActions::Mode::Desktop);
    QString error;
    QVERIFY(!shell.moveToTrash(file, &error));
    QVERIFY2(error.startsWith(u"Не удалось создать папку корзины: "_qs), qPrintable(error));
    QVERIFY(QFile::exists(file));
    QVERIFY(QDir(cwd.path()).isEmpty());
}

QTEST_GUILESS_MAIN(TestShellActions)
#include "tst_shellactions.moc"
