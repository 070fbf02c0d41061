// Covers the settings window's rules that need no window: which chosen folders are taken and how
// they are kept, which folders may be saved, the own-percentage check, the limits before a save,
// the codes of the layout and export boxes and the choice of a shared folder.
#include "settings/SettingsRules.h"
#include "settings/TesterSettings.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace SettingsRules;

// Each private slot is a Qt Test case. A slot whose name ends in _data fills a table of rows, and
// the slot of the same name without that ending runs once for each row.
class TestSettingsRules : public QObject
{
    Q_OBJECT
private slots:
    void folderChoice_data();
    void folderChoice();
    void selectedFolder();
    void percents_data();
    void percents();
    void clampBeforeSave();
    void codes_data();
    void codes();
    void exportWishByCode();
    void shareOptChoice_data();
    void shareOptChoice();
};

void TestSettingsRules::folderChoice_data()
{
    QTest::addColumn<int>("folder");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("kept"); // empty: refused

    // The folder kinds travel through the table as ints because the column is typed int.
    // folderChoice turns each one back into a Folder before calling acceptChoice.
    const int t = int(Folder::Tests), r = int(Folder::Results), g = int(Folder::Groups);
    // A path written with backslashes comes back with every backslash turned into a slash and a
    // single slash added at the end, so \\srv\share\Testes becomes //srv/share/Testes/.
    QTest::newRow("backslashes turned, separator added")
        << t << u"\\\\srv\\share\\Testes"_qs << u"//srv/share/Testes/"_qs;
    QTest::newRow("trailing separator kept once") << r << u"/mnt/class/Results/"_qs << u"/mnt/class/Results/"_qs;
    // The last part of the path is matched against the folder name in any case, and the stored
    // path keeps the case the user typed.
    QTest::newRow("name in any case") << g << u"/mnt/class/GROUPS"_qs << u"/mnt/class/GROUPS/"_qs;
    // A last part that merely ends in the folder name is refused; it has to equal the name.
    QTest::newRow("MyTestes is not Testes") << t << u"/mnt/class/MyTestes"_qs << QString();
    // A name that is right for another folder kind still refuses the choice.
    QTest::newRow("Testes chosen for results") << r << u"/mnt/class/Testes"_qs << QString();
    // "/Testes" has the right name but is still refused, because it is too short.
    QTest::newRow("too short") << t << u"/Testes"_qs << QString();
    // A null string, which is what a cancelled dialog gives, yields no value.
    QTest::newRow("cancelled") << t << QString() << QString();
}

void TestSettingsRules::folderChoice()
{
    QFETCH(int, folder);
    QFETCH(QString, chosen);
    QFETCH(QString, kept);
    const auto got = acceptChoice(Folder(folder), chosen);
    // acceptChoice returns an optional. value_or turns a refusal into an empty string, so one
    // column can express both a kept path and a refusal.
    QCOMPARE(got.value_or(QString()), kept);
}

void TestSettingsRules::selectedFolder()
{
    // A selected folder is saved only when it is there and named right.
    QTemporaryDir dir;
    // Both folders are created, so the Tests check fails on its name rather than because the
    // folder is absent.
    QVERIFY(QDir(dir.path()).mkpath(u"a/Testes"_qs));
    QVERIFY(QDir(dir.path()).mkpath(u"a/Tests"_qs));
    QVERIFY(selectedFolderValid(Folder::Tests, dir.filePath(u"a/Testes"_qs)));
    QVERIFY(!selectedFolderValid(Folder::Tests, dir.filePath(u"a/Tests"_qs)));
    // a/Results was never created, which shows that a right name alone does not make a selected
    // folder valid.
    QVERIFY(!selectedFolderValid(Folder::Results, dir.filePath(u"a/Results"_qs)));
    QVERIFY(!selectedFolderValid(Folder::Tests, QString()));
}

void TestSettingsRules::percents_data()
{
    QTest::addColumn<QList<int>>("ots");
    QTest::addColumn<bool>("ok");
    // The rows show what percentsRise requires: the four values must rise strictly and stay above
    // 0 and below 100. For example, 10,20,20,40 fails on its equal pair, and a 0 at the start or a
    // 100 at the end fails as well.
    QTest::newRow("standard") << QList<int>{19, 39, 59, 79} << true;
    QTest::newRow("tightest") << QList<int>{1, 2, 3, 4} << true;
    QTest::newRow("equal pair") << QList<int>{10, 20, 20, 40} << false;
    QTest::newRow("falling") << QList<int>{50, 40, 60, 70} << false;
    QTest::newRow("zero") << QList<int>{0, 20, 30, 40} << false;
    QTest::newRow("hundred") << QList<int>{20, 30, 40, 100} << false;
}

void TestSettingsRules::percents()
{
    QFETCH(QList<int>, ots);
    QFETCH(bool, ok);
    QCOMPARE(percentsRise(ots[0], ots[1], ots[2], ots[3]), ok);
}

void TestSettingsRules::clampBeforeSave()
{
    // A default TesterSettings is used, with only the fields under test set out of range.
    TesterSettings s;
    s.capt = u"  Класс 7  "_qs;
    s.cntTime = 0;
    s.limVpr = 150;
    s.bgTime = 2;
    s.ots1 = 0;
    s.ots4 = 100;
    // clampMain trims blanks from capt and pulls each number back into range. In this case cntTime
    // 0 rises to 1, limVpr 150 drops to 99, bgTime 2 rises to 3, ots1 0 rises to 1 and ots4 100
    // drops to 99.
    clampMain(s);
    QCOMPARE(s.capt, u"Класс 7"_qs);
    QCOMPARE(s.cntTime, 1);
    QCOMPARE(s.limVpr, 99);
    QCOMPARE(s.bgTime, 3);
    QCOMPARE(s.ots1, 1);
    QCOMPARE(s.ots4, 99);
}

void TestSettingsRules::codes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code"); // -1: refused
    QTest::newRow("0") << u"0"_qs << 0;
    // Blanks around the digits are trimmed before the number is read.
    QTest::newRow("2 with blanks") << u" 2 "_qs << 2;
    // 3 lies past the accepted codes and is refused, in the same way as a negative number or
    // letters.
    QTest::newRow("3") << u"3"_qs << -1;
    QTest::newRow("minus") << u"-1"_qs << -1;
    QTest::newRow("letters") << u"RU"_qs << -1;
    QTest::newRow("empty") << QString() << -1;
}

void TestSettingsRules::codes()
{
    QFETCH(QString, text);
    QFETCH(int, code);
    // value_or(-1) maps a refusal to the -1 marker used by the table.
    QCOMPARE(parseCode(text).value_or(-1), code);
}

void TestSettingsRules::exportWishByCode()
{
    // Code 0 gives no export even when the flag is set, code 1 follows the flag, and code 2
    // exports even when the flag is clear.
    QVERIFY(!exportWish(0, true));
    QVERIFY(!exportWish(1, false));
    QVERIFY(exportWish(1, true));
    QVERIFY(exportWish(2, false));
}

void TestSettingsRules::shareOptChoice_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("importMode");
    QTest::addColumn<int>("outcome");
    // Every row is compared against the current shared folder /mnt/srv/ShareOpt/, which
    // shareOptChoice passes in.
    QTest::newRow("new folder") << u"/mnt/other/ShareOpt"_qs << true << int(ShareChoice::Ok);
    // The same folder chosen again while import is on reports Unchanged, even though the case
    // differs and the trailing slash is missing.
    QTest::newRow("same folder again, other case") << u"/MNT/SRV/shareopt"_qs << true << int(ShareChoice::Unchanged);
    // With import off, choosing the current folder again counts as a fresh choice and reports Ok.
    QTest::newRow("same folder, import off") << u"/mnt/srv/ShareOpt"_qs << false << int(ShareChoice::Ok);
    QTest::newRow("wrong name") << u"/mnt/srv/Shared"_qs << true << int(ShareChoice::NotShareOpt);
    // "/ShareOp" is also the wrong name, yet it reports TooShort, so the length check comes before
    // the name check.
    QTest::newRow("too short") << u"/ShareOp"_qs << true << int(ShareChoice::TooShort);
}

void TestSettingsRules::shareOptChoice()
{
    QFETCH(QString, chosen);
    QFETCH(bool, importMode);
    QFETCH(int, outcome);
    const ShareResult r = chooseShareOpt(chosen, importMode, u"/mnt/srv/ShareOpt/"_qs);
    QCOMPARE(int(r.outcome), outcome);
    // The returned path ends in a slash for every outcome, refusals included.
    QVERIFY(r.path.endsWith(u'/'));
}

QTEST_GUILESS_MAIN(TestSettingsRules)
#include "tst_settingsrules.moc"
