// Covers what the shell actions hand to the desktop: mail addresses and subjects travel encoded
// in one URL (never as a command line), missing paths are refused, and the trash takes files.
#include "ShellActions.h"

#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

class TestShellActions : public QObject
{
    Q_OBJECT
private slots:
    void mailUrl_data();
    void mailUrl();
    void missingPathsAreRefused();
    void trash();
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

QTEST_GUILESS_MAIN(TestShellActions)
#include "tst_shellactions.moc"
