// Covers CompID.ini and VeriOpt.ini: the read rules and defaults, the file read in local and
// import mode and the one written in export mode, the derived folders, writing keys back
// without losing other lines, the export stamp, ProvStrImp, the background list and the
// start stamp.
#include "files/IniFile.h"
#include "Fixture.h"
#include "settings/TesterSettings.h"

#include <QTemporaryDir>
#include <QtTest>

// CompID.ini is read through ComputerIdentity and VeriOpt.ini through TesterSettings.
// TesterSettings::read takes a ComputerIdentity because its bImp and strImp decide which
// VeriOpt.ini is read.
class TestTesterSettings : public QObject
{
    Q_OBJECT
private slots:
    void identityReadRules_data();
    void identityReadRules();
    void identityMissingFileGivesDefaults();
    void identitySettersKeepOtherKeys();
    void settingsReadRules_data();
    void settingsReadRules();
    void missingSettingsFileLoadsDefaults();
    void importModeReadsTheSharedFile();
    void foldersFollowTheChoicesAndConvertBackslashes();
    void veriOptPathToWrite_data();
    void veriOptPathToWrite();
    void saveMainAndPathsRoundTripAndKeepOtherLines();
    void exportStamp();
    void isShareFolder_data();
    void isShareFolder();
    void backgroundListInNumberOrder();
    void startStamp();
};

namespace {

// The program folder is passed with a trailing slash, and file names such as CompID.ini are
// appended to it directly.
QString home(const QTemporaryDir &dir) { return dir.path() + u'/'; }

// Mapping a name to one value as a QVariant lets a single table column hold ints, bools and
// strings. An unknown name gives a null QVariant.
QVariant field(const TesterSettings &s, const QString &name)
{
    // ownPercentsValid is a method result rather than a field, so rows can check the verdict on
    // the thresholds that were read.
    const QHash<QString, QVariant> all = {
        {"limTime", s.limTime}, {"cntTime", s.cntTime},
        {"limVpr", s.limVpr},   {"blSsyl", s.blSsyl},
        {"bType", s.bType},     {"user", s.user},
        {"swSize", s.swSize},   {"startFont", s.startFont},
        {"bgMain", s.bgMain},   {"bgSmen", s.bgSmen},
        {"bgTime", s.bgTime},   {"bgRand", s.bgRand},
        {"capt", s.capt},       {"ownCapt", s.ownCapt},
        {"ots1", s.ots1},       {"ots4", s.ots4},
        {"skip", s.skip},       {"par", s.par},
        {"persOwn", s.persOwn}, {"ownPercentsValid", s.ownPercentsValid()},
    };
    return all.value(name);
}

} // namespace

void TestTesterSettings::identityReadRules_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<int>("compId");
    QTest::addColumn<int>("ownExp");
    QTest::addColumn<int>("lay");

    // COMPID 99 is kept, while 100, -1 and a word all read as 0.
    QTest::newRow("COMPID 99 stays") << "COMPID=99" << 99 << 0 << 0;
    QTest::newRow("COMPID 100 reads as 0") << "COMPID=100" << 0 << 0 << 0;
    QTest::newRow("COMPID -1 reads as 0") << "COMPID=-1" << 0 << 0 << 0;
    QTest::newRow("COMPID not a number") << "COMPID=седьмой" << 0 << 0 << 0;
    // OWNEXP 2 and LAY 1 are kept, while OWNEXP 3 and LAY -1 fall back to 0.
    QTest::newRow("OWNEXP and LAY in range") << "COMPID=7\nOWNEXP=2\nLAY=1" << 7 << 2 << 1;
    QTest::newRow("OWNEXP 3 and LAY -1 read as 0") << "OWNEXP=3\nLAY=-1" << 0 << 0 << 0;
}

void TestTesterSettings::identityReadRules()
{
    QFETCH(QString, ini);
    QFETCH(int, compId);
    QFETCH(int, ownExp);
    QFETCH(int, lay);

    QTemporaryDir dir;
    // The row's keys are wrapped in an [ID] section with plain \n line ends, so the reader accepts
    // these as well as the CRLF used elsewhere.
    QVERIFY(fixture::writeCp1251(dir.filePath("CompID.ini"), "[ID]\n" + ini + "\n"));
    ComputerIdentity id;
    // read returns true only when it finds the file.
    QVERIFY(id.read(home(dir)));
    QCOMPARE(id.compId, compId);
    QCOMPARE(id.ownExp, ownExp);
    QCOMPARE(id.lay, lay);
}

void TestTesterSettings::identityMissingFileGivesDefaults()
{
    QTemporaryDir dir;
    ComputerIdentity id;
    // These preset values show that read resets the fields when it finds no file: it returns
    // false, compId goes back to 0, bImp is cleared and strImp is emptied.
    id.compId = 12;
    id.bImp = true;
    QVERIFY(!id.read(home(dir)));
    QCOMPARE(id.compId, 0);
    QVERIFY(!id.bImp);
    QVERIFY(id.strImp.isEmpty());

    // A shared folder stored by a Windows installation still names the folder.
    QVERIFY(fixture::writeCp1251(dir.filePath("CompID.ini"),
                                 u"[ID]\r\nBIMP=1\r\nSTRIMP=\\\\server\\Класс\\ShareOpt\r\nCOMPDESCR=Парта 3\r\n"_qs));
    QVERIFY(id.read(home(dir)));
    QVERIFY(id.bImp);
    // STRIMP has its backslashes turned into slashes and gains a trailing slash.
    QCOMPARE(id.strImp, u"//server/Класс/ShareOpt/"_qs);
    QCOMPARE(id.compDescr, u"Парта 3"_qs);
}

void TestTesterSettings::identitySettersKeepOtherKeys()
{
    // Each setter rewrites one key; the description written by hand and unknown keys stay.
    QTemporaryDir dir;
    QVERIFY(fixture::writeCp1251(dir.filePath("CompID.ini"), u"[ID]\r\nCOMPDESCR=Учительский\r\nX=1\r\n"_qs));
    ComputerIdentity id;
    id.read(home(dir));
    // Each setter writes into CompID.ini in the given folder and also updates the field in memory.
    QVERIFY(id.setCompId(home(dir), 7));
    QVERIFY(id.setLay(home(dir), 2));
    const QString share = dir.filePath("ShareOpt");
    QVERIFY(id.setImport(home(dir), true, &share));
    QCOMPARE(id.compId, 7);
    // The folder passed to setImport is stored with a trailing slash added.
    QCOMPARE(id.strImp, share + u'/');

    // A fresh object reading the file shows that the values reached the disk and are not only held
    // in memory.
    ComputerIdentity again;
    again.read(home(dir));
    QCOMPARE(again.compId, 7);
    QCOMPARE(again.lay, 2);
    QVERIFY(again.bImp);
    QCOMPARE(again.strImp, share + u'/');
    QCOMPARE(again.compDescr, u"Учительский"_qs);
    // X is read straight from the file, showing that a key ComputerIdentity does not handle
    // survives the rewrites.
    QCOMPARE(IniFile(dir.filePath("CompID.ini")).readString(u"ID", u"X"), u"1"_qs);

    // A failed write leaves the value as it was.
    ComputerIdentity nowhere;
    // The folder missing/ does not exist, so the write fails. The setter returns false and compId
    // stays at 0.
    QVERIFY(!nowhere.setCompId(dir.filePath("missing/"), 9));
    QCOMPARE(nowhere.compId, 0);
}

void TestTesterSettings::settingsReadRules_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");

    // CNTTIME 0 turns LIMTIME off and sets the count to 20. CNTTIME 99 or a missing CNTTIME leaves
    // the limit on.
    QTest::newRow("CNTTIME 0 switches the limit off") << "[MAIN]\nLIMTIME=1\nCNTTIME=0"
                                                      << "cntTime" << QVariant(20);
    QTest::newRow("CNTTIME 0, LIMTIME off") << "[MAIN]\nLIMTIME=1\nCNTTIME=0"
                                            << "limTime" << QVariant(false);
    QTest::newRow("CNTTIME 99 keeps the limit") << "[MAIN]\nLIMTIME=1\nCNTTIME=99"
                                                << "limTime" << QVariant(true);
    QTest::newRow("CNTTIME missing keeps the limit") << "[MAIN]\nLIMTIME=1"
                                                     << "limTime" << QVariant(true);
    // LIMVPR 1 is kept, while 100 falls back to 50.
    QTest::newRow("LIMVPR 100 reads as 50") << "[MAIN]\nLIMVPR=100"
                                            << "limVpr" << QVariant(50);
    QTest::newRow("LIMVPR 1 stays") << "[MAIN]\nLIMVPR=1"
                                    << "limVpr" << QVariant(1);
    // BLSSYL 7 and BTYPE -1 both read as 2, and USER -1 reads as 0. An out-of-range value takes
    // the key's own fallback, not the nearest bound.
    QTest::newRow("BLSSYL 7 reads as 2") << "[MAIN]\nBLSSYL=7"
                                         << "blSsyl" << QVariant(2);
    QTest::newRow("BLSSYL 0 stays") << "[MAIN]\nBLSSYL=0"
                                    << "blSsyl" << QVariant(0);
    QTest::newRow("BTYPE -1 reads as 2") << "[MAIN]\nBTYPE=-1"
                                         << "bType" << QVariant(2);
    QTest::newRow("USER -1 reads as 0") << "[MAIN]\nUSER=-1"
                                        << "user" << QVariant(0);
    // SWSIZE and BGRAND are on when missing. Any non-zero number turns a flag on, and a non-number
    // such as да leaves PAR at its default of off.
    QTest::newRow("SWSIZE missing is on") << "[MAIN]\nPAR=1"
                                          << "swSize" << QVariant(true);
    QTest::newRow("flag 5 is on") << "[MAIN]\nSKIP=5"
                                  << "skip" << QVariant(true);
    QTest::newRow("flag not a number is default") << "[MAIN]\nPAR=да"
                                                  << "par" << QVariant(false);
    QTest::newRow("STARTFONT 3 reads as 0") << "[APP]\nSTARTFONT=3"
                                            << "startFont" << QVariant(0);
    QTest::newRow("BGMAIN 2 stays") << "[APP]\nBGMAIN=2"
                                    << "bgMain" << QVariant(2);
    QTest::newRow("BGSMEN 9 reads as 2") << "[APP]\nBGSMEN=9"
                                         << "bgSmen" << QVariant(2);
    // BGTIME is kept from 3 to 1800, while 2 and 1801 both read as 60. clampMain handles this
    // differently and raises 2 to 3.
    QTest::newRow("BGTIME 2 reads as 60") << "[APP]\nBGTIME=2"
                                          << "bgTime" << QVariant(60);
    QTest::newRow("BGTIME 1801 reads as 60") << "[APP]\nBGTIME=1801"
                                             << "bgTime" << QVariant(60);
    QTest::newRow("BGTIME 3 stays") << "[APP]\nBGTIME=3"
                                    << "bgTime" << QVariant(3);
    QTest::newRow("BGTIME 1800 stays") << "[APP]\nBGTIME=1800"
                                       << "bgTime" << QVariant(1800);
    QTest::newRow("BGRAND missing is on") << "[APP]\nBGMAIN=1"
                                          << "bgRand" << QVariant(true);
    // Without CAPT the caption falls back to Veritor, even when OWNCAPT is on.
    QTest::newRow("CAPT missing with OWNCAPT") << "[APP]\nOWNCAPT=1"
                                               << "capt" << QVariant(u"Veritor"_qs);
    QTest::newRow("CAPT in Russian") << "[APP]\nCAPT=Кабинет 12"
                                     << "capt" << QVariant(u"Кабинет 12"_qs);
    // OTS values are stored as read, even 170. Only ownPercentsValid judges them: 50,40,60,70
    // fails because the values fall, and 20,40,40,80 fails on the equal pair.
    QTest::newRow("OTS not clamped") << "[APP]\nOTS1=50\nOTS2=40\nOTS3=60\nOTS4=170"
                                     << "ots4" << QVariant(170);
    QTest::newRow("OTS 50,40,60,70 invalid") << "[APP]\nOTS1=50\nOTS2=40\nOTS3=60\nOTS4=70"
                                             << "ownPercentsValid" << QVariant(false);
    QTest::newRow("OTS 20,40,60,80 valid") << "[APP]\nOTS1=20\nOTS2=40\nOTS3=60\nOTS4=80"
                                           << "ownPercentsValid" << QVariant(true);
    QTest::newRow("OTS 20,40,40,80 invalid") << "[APP]\nOTS1=20\nOTS2=40\nOTS3=40\nOTS4=80"
                                             << "ownPercentsValid" << QVariant(false);
}

void TestTesterSettings::settingsReadRules()
{
    QFETCH(QString, ini);
    QFETCH(QString, field);
    QFETCH(QVariant, value);

    QTemporaryDir dir;
    // A final line end is added, so the last key ends like the others.
    QVERIFY(fixture::writeCp1251(dir.filePath("VeriOpt.ini"), ini + "\n"));
    TesterSettings s;
    // A default ComputerIdentity has import off, so read takes VeriOpt.ini from the home folder.
    QVERIFY(s.read(ComputerIdentity(), home(dir)));
    // The :: prefix reaches the helper in the anonymous namespace, because the local variable
    // named field from QFETCH hides it.
    QCOMPARE(::field(s, field), value);
}

void TestTesterSettings::missingSettingsFileLoadsDefaults()
{
    // Values read earlier do not survive: a missing file means every default.
    QTemporaryDir dir;
    TesterSettings s;
    s.limVpr = 7;
    s.selectDirTest = true;
    s.strDirTest = u"/elsewhere/Testes/"_qs;
    // With no file, read returns false, and the values set above give way to the defaults: limVpr
    // 50, selectDirTest off, swSize on, and the Testes/ and Groups/ folders under home.
    QVERIFY(!s.read(ComputerIdentity(), home(dir)));
    QCOMPARE(s.limVpr, 50);
    QVERIFY(!s.selectDirTest);
    QVERIFY(s.swSize);
    QCOMPARE(s.testsDir, home(dir) + u"Testes/"_qs);
    QCOMPARE(s.groupsDir, home(dir) + u"Groups/"_qs);
}

void TestTesterSettings::importModeReadsTheSharedFile()
{
    // Import mode reads the shared file even from a folder not named ShareOpt; such a folder
    // only keeps export mode out. An unreachable shared folder counts as a missing file.
    QTemporaryDir dir;
    QVERIFY(fixture::writeCp1251(dir.filePath("VeriOpt.ini"), "[MAIN]\nLIMVPR=11\n"));
    QVERIFY(fixture::writeCp1251(dir.filePath("Общие/VeriOpt.ini"), "[MAIN]\nLIMVPR=22\n"));
    ComputerIdentity id;
    id.bImp = true;
    // strImp is written in Windows form, with backslashes and a trailing one, and read still finds
    // the Общие folder.
    id.strImp = dir.filePath("Общие").replace(u'/', u'\\') + u'\\';
    TesterSettings s;
    // The shared copy's LIMVPR 22 is used instead of the local 11.
    QVERIFY(s.read(id, home(dir)));
    QCOMPARE(s.limVpr, 22);
    // isShareFolder refuses this folder even though read used it, because it is not named
    // ShareOpt.
    QVERIFY(!TesterSettings::isShareFolder(id.strImp));

    // A shared folder that does not exist makes read return false and load the default 50, not the
    // local file's 11.
    id.strImp = dir.filePath("gone/ShareOpt/");
    QVERIFY(!s.read(id, home(dir)));
    QCOMPARE(s.limVpr, 50);
    // An empty strImp with import on also counts as a missing file.
    id.strImp.clear();
    QVERIFY(!s.read(id, home(dir)));
}

void TestTesterSettings::foldersFollowTheChoicesAndConvertBackslashes()
{
    QTemporaryDir dir;
    // With SELECTDIRTEST on, STRDIRTEST is used with its backslashes turned into slashes. With
    // SELECTDIRGRP off, STRDIRGRP is ignored and home plus Groups/ is used.
    QVERIFY(fixture::writeCp1251(dir.filePath("VeriOpt.ini"),
                                 u"[PATH]\r\nSELECTDIRTEST=1\r\nSTRDIRTEST=\\\\srv\\Школа\\Testes\\\r\n"
                                 u"SELECTDIRGRP=0\r\nSTRDIRGRP=/x/Groups/\r\n"
                                 u"SELECTDIRRESULT=1\r\nSTRDIRRESULT=/mnt/Results\r\n"_qs));
    TesterSettings s;
    QVERIFY(s.read(ComputerIdentity(), home(dir)));
    QCOMPARE(s.testsDir, u"//srv/Школа/Testes/"_qs);
    QCOMPARE(s.groupsDir, home(dir) + u"Groups/"_qs);
    // resultsDir is worked out from the home passed to it on each call, and STRDIRRESULT gains a
    // trailing slash.
    QCOMPARE(s.resultsDir(home(dir)), u"/mnt/Results/"_qs);
    s.selectDirResult = false;
    // With the choice off, resultsDir adds the separator itself, because dir.path() has none:
    // home(dir) + "Results/".
    QCOMPARE(s.resultsDir(dir.path()), home(dir) + u"Results/"_qs);
}

void TestTesterSettings::veriOptPathToWrite_data()
{
    QTest::addColumn<bool>("bImp");
    QTest::addColumn<bool>("exportMode");
    QTest::addColumn<bool>("shared");

    // writePath returns the shared file only when import is on and export mode is asked for. Every
    // other combination gives the local file.
    QTest::newRow("local") << false << false << false;
    QTest::newRow("export without import") << false << true << false;
    QTest::newRow("import only") << true << false << false;
    QTest::newRow("import and export") << true << true << true;
}

void TestTesterSettings::veriOptPathToWrite()
{
    QFETCH(bool, bImp);
    QFETCH(bool, exportMode);
    QFETCH(bool, shared);

    ComputerIdentity id;
    id.bImp = bImp;
    id.strImp = u"/net/ShareOpt/"_qs;
    const QString path = TesterSettings::writePath(id, exportMode, u"/opt/veritor"_qs);
    QCOMPARE(path, shared ? u"/net/ShareOpt/VeriOpt.ini"_qs : u"/opt/veritor/VeriOpt.ini"_qs);
}

void TestTesterSettings::saveMainAndPathsRoundTripAndKeepOtherLines()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("VeriOpt.ini");
    QVERIFY(
        fixture::writeCp1251(path, u"; общие настройки класса\r\n[EXP]\r\nID=3;  Дата = 01.03.2026 8:00:00\r\n"_qs));
    TesterSettings s;
    s.limTime = true;
    s.cntTime = 45;
    s.user = 1;
    s.swSize = false;
    s.capt = u"Кабинет физики"_qs;
    s.bgTime = 1800;
    s.ots1 = 10;
    s.selectDirTest = true;
    s.strDirTest = u"/srv/Testes"_qs;
    // Between them, the two saves write the APP, MAIN and PATH keys into the given file.
    QVERIFY(s.saveMain(path));
    QVERIFY(s.savePaths(path));

    TesterSettings back;
    QVERIFY(back.read(ComputerIdentity(), home(dir)));
    // ots4 and bgRand were left at their defaults, so this check shows that defaults round-trip
    // too.
    for (const char *f : {"limTime", "cntTime", "user", "swSize", "capt", "bgTime", "ots1", "ots4", "bgRand"})
        QCOMPARE(field(back, f), field(s, f));
    QCOMPARE(back.testsDir, u"/srv/Testes/"_qs);

    const QString text = cp1251::decode(fixture::readAll(path));
    QVERIFY(text.startsWith(u"; общие настройки класса\r\n[EXP]\r\nID=3;  Дата = 01.03.2026 8:00:00\r\n"_qs));
    // Flags are written as 0 or 1, each key on its own CRLF line.
    QVERIFY(text.contains(u"\r\nSWSIZE=0\r\n"_qs));
    QVERIFY(text.contains(u"\r\nLIMTIME=1\r\n"_qs));
    // The settings window writes APP before MAIN.
    QVERIFY(text.indexOf(u"[APP]"_qs) < text.indexOf(u"[MAIN]"_qs));
}

void TestTesterSettings::exportStamp()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("VeriOpt.ini");
    // Without a file, <неизвестно> stands in place of the CompID.
    QCOMPARE(TesterSettings::exportStampText(path), u"Файл импорта изменен с CompID  =  <неизвестно>"_qs);
    QVERIFY(TesterSettings::writeExportStamp(path, 7, QDateTime(QDate(2026, 3, 5), QTime(9, 7, 2))));
    // The time is shown as dd.MM.yyyy h:mm:ss, so 9 o'clock has no leading zero: 9:07:02.
    QCOMPARE(TesterSettings::exportStampText(path),
             u"Файл импорта изменен с CompID  =  7;  Дата = 05.03.2026 9:07:02"_qs);
}

void TestTesterSettings::isShareFolder_data()
{
    QTest::addColumn<QString>("relative"); // to the temporary folder; "!" for the path as is
    QTest::addColumn<bool>("make");
    QTest::addColumn<bool>("accepted");

    // An existing folder named ShareOpt in any case is accepted when its path ends in a separator
    // of either kind.
    QTest::newRow("existing ShareOpt") << "ShareOpt/" << true << true;
    QTest::newRow("any case") << "shareOPT/" << true << true;
    QTest::newRow("backslashes") << "ShareOpt\\" << true << true;
    // Without a trailing separator the same folder is refused.
    QTest::newRow("no trailing separator") << "ShareOpt" << true << false;
    QTest::newRow("another name") << "Share/" << true << false;
    // The row is not created, so the name is right but the folder is absent, and it is refused.
    QTest::newRow("missing folder") << "ShareOpt/" << false << false;
    QTest::newRow("suffix of a longer name") << "MyShareOpt/" << true << false;
    // The leading ! makes the path "/ShareOpt/" as given, which is refused as too short.
    QTest::newRow("too short") << "!/ShareOpt/" << false << false;
}

void TestTesterSettings::isShareFolder()
{
    QFETCH(QString, relative);
    QFETCH(bool, make);
    QFETCH(bool, accepted);

    QTemporaryDir dir;
    const QString path = relative.startsWith(u'!') ? relative.mid(1) : home(dir) + relative;
    if (make)
        QVERIFY(QDir().mkpath(QString(path).replace(u'\\', u'/')));
    QCOMPARE(TesterSettings::isShareFolder(path), accepted);
}

void TestTesterSettings::backgroundListInNumberOrder()
{
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("bg")));
    // bg1.jpg, bg100.jpg and bg.wav are left out of the result. The two-digit names are listed in
    // number order whatever their case, as paths under bg/ relative to the given folder.
    for (const char *name : {"bg10.jpg", "bg01.jpg", "BG03.JPG", "bg1.jpg", "bg100.jpg", "bg99.jpg", "bg.wav"})
        QVERIFY(fixture::writeCp1251(dir.filePath(u"bg/"_qs + QLatin1StringView(name)), u"x"_qs));
    QCOMPARE(TesterSettings::backgroundList(dir.path()),
             (QStringList{"bg/bg01.jpg", "bg/BG03.JPG", "bg/bg10.jpg", "bg/bg99.jpg"}));

    QTemporaryDir empty;
    // A folder with no bg subfolder gives an empty list.
    QVERIFY(TesterSettings::backgroundList(empty.path()).isEmpty());
}

void TestTesterSettings::startStamp()
{
    const StartStamp s = StartStamp::at(QDateTime(QDate(2026, 3, 5), QTime(9, 7, 2)));
    // day keeps only the date, and stamp adds a zero-padded time: 9:07:02 becomes 09:07:02.
    QCOMPARE(s.day, u"2026-03-05"_qs);
    QCOMPARE(s.stamp, u"2026-03-05 09:07:02"_qs);
}

QTEST_GUILESS_MAIN(TestTesterSettings)
#include "tst_testersettings.moc"
