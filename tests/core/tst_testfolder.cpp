// Covers reading a test folder the way the tester and the editor read it (defaults, clamps,
// validity) and the editor's writes.
#include "files/IniFile.h"
#include "files/TestFolder.h"
#include "Fixture.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace TestFolder;

// Each slot drives the TestFolder readers and writers on raw bytes or a temporary folder, and most
// pair the default reading with Reading::Editor to pin down where the two differ.
class TestTestFolder : public QObject
{
    Q_OBJECT
private slots:
    void properties_data();
    void properties();
    void record_data();
    void record();
    void editorReadsMissingKeysItsOwnWay();
    void choiceListKeepsGapsAndDropsTrailingEmpties();
    void resultTextBounds_data();
    void resultTextBounds();
    void pointsDefaults();
    void lineMarks();
    void saveTypeMarks();
    void createTestWritesFiveKeysAndRefusesExisting();
    void editorWrites();
    void eraseRecordAndClearAnswer();
};

void TestTestFolder::properties_data()
{
    // The expected columns hold what readProperties leaves after its range checks, not what the
    // file says.
    QTest::addColumn<QString>("aaa");
    QTest::addColumn<int>("img");
    QTest::addColumn<int>("razb");
    QTest::addColumn<int>("balls");
    QTest::addColumn<int>("type");

    // A missing or unparsable RAZB reads as 1, while a present but out-of-range RAZB (7 or -1)
    // reads as 0. IMG, BALLS and TYPE fall to 0 in both cases. IMG=2, RAZB=3, BALLS=2 and TYPE=9
    // are kept, but IMG=3 and TYPE=12 are not.
    QTest::newRow("all missing: RAZB 1") << "" << 0 << 1 << 0 << 0;
    QTest::newRow("RAZB 7, BALLS 5, TYPE 12 become 0") << "RAZB=7\nBALLS=5\nTYPE=12\n" << 0 << 0 << 0 << 0;
    QTest::newRow("IMG 3 reads as 0") << "IMG=3\n" << 0 << 1 << 0 << 0;
    QTest::newRow("in range kept") << "IMG=2\nRAZB=3\nBALLS=2\nTYPE=9\n" << 2 << 3 << 2 << 9;
    QTest::newRow("negative values") << "RAZB=-1\nBALLS=-1\nTYPE=-1\n" << 0 << 0 << 0 << 0;
    QTest::newRow("not numbers take defaults") << "RAZB=x\nTYPE=1a\n" << 0 << 1 << 0 << 0;
}

void TestTestFolder::properties()
{
    QFETCH(QString, aaa);
    // The text is cp1251-encoded before parsing, so DESC checks the Cyrillic round trip. The row's
    // keys follow DESC inside the same [AAA] section.
    const IniFile ini = IniFile::fromBytes(cp1251::encode(u"[AAA]\nDESC=Тест\n"_qs + aaa));
    const TestProperties p = readProperties(ini);
    QCOMPARE(p.desc, u"Тест"_qs);
    QTEST(p.img, "img");
    QTEST(p.razb, "razb");
    QTEST(p.balls, "balls");
    QTEST(p.type, "type");
    // The editor reading gives a missing RAZB 0, where the default reading gives 1.
    QCOMPARE(readProperties(IniFile::fromBytes("[AAA]\n"), Reading::Editor).razb, 0);
}

void TestTestFolder::record_data()
{
    // exists() and askable() are checked apart, because a reserve status or an unknown kind still
    // makes a record, just not one the run asks.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("askable");
    QTest::addColumn<int>("hei3");

    // A three-character VPR makes a record and a two-character one does not. askable also needs
    // STS exactly "+" and an upper-case kind such as R or F. The heights show 500 and 12 kept,
    // while 5, 501 and a non-number give 40.
    QTest::newRow("full record") << "STS=+\nVPR=abc\nFLG=R\nHEI3=500\n" << true << true << 500;
    QTest::newRow("VPR of two characters is no record") << "STS=+\nVPR=ab\nFLG=R\n" << false << false << 40;
    QTest::newRow("reserve status") << "STS=-\nVPR=abc\nFLG=R\nHEI3=5\n" << true << false << 40;
    QTest::newRow("status must be exactly +") << "STS=++\nVPR=abc\nFLG=F\nHEI3=501\n" << true << false << 40;
    QTest::newRow("unknown kind") << "STS=+\nVPR=abc\nFLG=-\nHEI3=12\n" << true << false << 12;
    QTest::newRow("lower-case kind") << "STS=+\nVPR=abc\nFLG=f\nHEI3=abc\n" << true << false << 40;
}

void TestTestFolder::record()
{
    QFETCH(QString, keys);
    // The section name is the number padded to two digits, so record 7 lives under [07].
    const IniFile ini = IniFile::fromBytes(cp1251::encode("[07]\n" + keys));
    const QuestionRecord r = readRecord(ini, 7);
    QTEST(r.exists(), "exists");
    QTEST(r.askable(), "askable");
    QTEST(r.answerHeight(3), "hei3");
}

void TestTestFolder::editorReadsMissingKeysItsOwnWay()
{
    // No CNT, FLG or OTV key is present, so each reading's own defaults show.
    const IniFile ini = IniFile::fromBytes("[01]\nVPR=abc\nSOOTV=NN\nRES=VNVNVNVN\n");
    const QuestionRecord tester = readRecord(ini, 1);
    QCOMPARE(tester.cnt, "0");
    QCOMPARE(tester.sootv, "NN");
    // 'N' names no line, so matchLine gives -1. correct() reads RES by position: V at answer 1, N
    // at answer 2.
    QCOMPARE(tester.matchLine(1), -1);
    QVERIFY(tester.correct(1) && !tester.correct(2));
    const QuestionRecord editor = readRecord(ini, 1, Reading::Editor);
    // The editor fills CNT with 4, FLG and the first answer text with "-", and pads SOOTV with N
    // up to eight characters.
    QCOMPARE(editor.cnt, "4");
    QCOMPARE(editor.flg, "-");
    QCOMPARE(editor.sootv, "NNNNNNNN");
    QCOMPARE(editor.otv[0], "-");

    // The matching key names list lines by the character 48 + line.
    const QuestionRecord s = readRecord(IniFile::fromBytes("[02]\nSOOTV=:;<=>?01\n"), 2);
    const int expected[8] = {10, 11, 12, 13, 14, 15, 0, 1};
    for (int k = 1; k <= 8; ++k)
        QCOMPARE(s.matchLine(k), expected[k - 1]);
}

void TestTestFolder::choiceListKeepsGapsAndDropsTrailingEmpties()
{
    QTemporaryDir dir;
    // STV1 is missing between two present lines, and STV0 has spaces around it.
    QVERIFY(fixture::writeCp1251(dir.filePath("app.ini"), u"[03]\nSTV0=  Москва  \nSTV2=Киев\nSTVORIG=1\n"_qs));
    const ChoiceList list = readChoiceList(dir.path(), 3);
    // The list holds sixteen slots, STV0 to STV15, however few the file has.
    QCOMPARE(list.lines.size(), 16);
    // offered() trims each line and drops empty lines only at the end, so the missing STV1 stays
    // as an empty middle entry.
    QCOMPARE(list.offered(), (QStringList{u"Москва"_qs, "", u"Киев"_qs}));
    QVERIFY(list.orig);
    QCOMPARE(readChoiceList(dir.path(), 3, Reading::Editor).lines[0], u"Москва"_qs);
    QCOMPARE(list.nonEmptyCount(), 2);
}

void TestTestFolder::resultTextBounds_data()
{
    QTest::addColumn<QString>("bounds");
    QTest::addColumn<bool>("valid");
    // Valid bounds rise strictly, start above 0 and end at 9899 or below. Missing keys fail.
    QTest::newRow("rising") << "BL1=10\nBL2=20\nBL3=30\nBL4=40" << true;
    QTest::newRow("equal pair") << "BL1=10\nBL2=20\nBL3=20\nBL4=40" << false;
    QTest::newRow("zero") << "BL1=0\nBL2=20\nBL3=30\nBL4=40" << false;
    QTest::newRow("top is 9899") << "BL1=1\nBL2=2\nBL3=3\nBL4=9899" << true;
    QTest::newRow("over 9899") << "BL1=1\nBL2=2\nBL3=3\nBL4=9900" << false;
    QTest::newRow("missing") << "" << false;
}

void TestTestFolder::resultTextBounds()
{
    QFETCH(QString, bounds);
    QTemporaryDir dir;
    QVERIFY(fixture::writeCp1251(dir.filePath("app.ini"), u"[DESC]\nDS1=Плохо\n"_qs + bounds));
    const ResultTexts t = readResultTexts(dir.path());
    QCOMPARE(t.ds[0], u"Плохо"_qs);
    // DS5 is absent, so its slot holds an empty string.
    QCOMPARE(t.ds[4], "");
    QTEST(t.boundsValid(), "valid");
}

void TestTestFolder::pointsDefaults()
{
    QTemporaryDir dir;
    QVERIFY(fixture::writeCp1251(dir.filePath("Ballstab.ini"), "[05]\nBLSTBL1=7\nBLSTBL2=x\n"));
    const PointsTable tester = readPointsTable(dir.path(), 5);
    QCOMPARE(tester.points[0], 7);
    // The default reading gives an unparsable or missing entry -1, and the editor reading gives it
    // 0.
    QCOMPARE(tester.points[1], -1);
    QCOMPARE(tester.points[7], -1);
    QCOMPARE(readPointsTable(dir.path(), 5, Reading::Editor).points[7], 0);
}

void TestTestFolder::lineMarks()
{
    QCOMPARE(convertLineMarks(u"Первая®вторая"_qs), u"Первая\r\nвторая"_qs);
    QCOMPARE(convertLineMarks("no marks"), "no marks");
    // A trailing separator on the folder is not doubled, and the number is padded to two digits.
    QCOMPARE(questionTextPath("/t/x/", 7), "/t/x/07_Vopr.rtf");
    QCOMPARE(answerTextPath("/t/x", 12, 8), "/t/x/12_Otv8.rtf");
}

void TestTestFolder::saveTypeMarks()
{
    // Each mark lists counts, points and result for that code: 0, 1 and 9 show all three, 2 shows
    // none, 3 to 5 show one each, and 6 to 8 show pairs.
    const char *marks[10] = {"+++", "+++", "---", "+--", "-+-", "--+", "++-", "+-+", "-++", "+++"};
    for (int code = 0; code <= 9; ++code) {
        const SaveType t{code};
        const QByteArray got =
            QByteArray(t.showCounts() ? "+" : "-") + (t.showPoints() ? "+" : "-") + (t.showResultText() ? "+" : "-");
        QCOMPARE(got, QByteArray(marks[code]));
        QCOMPARE(t.autoSave(), code > 0);
    }
    QCOMPARE(SaveType::shortCaption(9), u"Станд, набр. баллы, итог"_qs);
}

void TestTestFolder::createTestWritesFiveKeysAndRefusesExisting()
{
    QTemporaryDir dir;
    QString error;
    // The folder is made under the directory with the third argument as its name, and the second
    // argument becomes DESC.
    QVERIFY(createTest(dir.path(), u"Тест по физике"_qs, "test_po_fizike", &error));
    const QByteArray written = fixture::readAll(dir.filePath("test_po_fizike/test.ini"));
    QCOMPARE(written,
             "[AAA]\r\nDESC=" + cp1251::encode(u"Тест по физике") + "\r\nCOMM=\r\nIMG=0\r\nRAZB=0\r\nDOPINF=0\r\n");
    // A second call on an existing folder fails and leaves its message in error.
    QVERIFY(!createTest(dir.path(), "Other", "test_po_fizike", &error));
    QVERIFY(error.startsWith(u"Ошибка! Такая папка существует: \r\n"_qs));
}

void TestTestFolder::editorWrites()
{
    QTemporaryDir dir;
    QuestionRecord r;
    r.number = 4;
    r.sts = "+";
    r.cnt = "3";
    r.flg = "F";
    r.res = "VNVNNNNN";
    r.sootv = "NNNNNNNN";
    r.bls = "5";
    // The file gets exactly STS, CNT, FLG, RES, SOOTV and BLS, in that order, in a test.ini
    // created by the call.
    QVERIFY(writeRecordKeys(dir.path(), r));
    QCOMPARE(fixture::readAll(dir.filePath("test.ini")),
             "[04]\r\nSTS=+\r\nCNT=3\r\nFLG=F\r\nRES=VNVNNNNN\r\nSOOTV=NNNNNNNN\r\nBLS=5\r\n");

    ChoiceList list;
    list.lines[1] = "b";
    list.lines[5] = "f";
    QVERIFY(writeChoiceList(dir.path(), 4, list));
    const ChoiceList back = readChoiceList(dir.path(), 4);
    // Reading keeps gaps, so "b" and "f" landing in slots 0 and 1 show that the write packs
    // non-empty lines to the front.
    QCOMPARE(back.lines.mid(0, 3), (QStringList{"b", "f", ""}));
    // All sixteen STV keys are written, empty ones included, followed by STVORIG.
    QVERIFY(fixture::readAll(dir.filePath("app.ini")).contains("STV15=\r\nSTVORIG=0\r\n"));

    ResultTexts old = readResultTexts(dir.path());
    ResultTexts changed = old;
    changed.ds[2] = u"Хорошо"_qs;
    QVERIFY(writeResultTexts(dir.path(), changed, old));
    const QByteArray app = fixture::readAll(dir.filePath("app.ini"));
    QVERIFY(app.contains("[DESC]\r\nDS3=" + cp1251::encode(u"Хорошо") + "\r\n"));
    // old comes from a folder without [DESC], so DS3 is the section's first key and no BL key
    // appears.
    QVERIFY(!app.contains("BL1"));
}

void TestTestFolder::eraseRecordAndClearAnswer()
{
    QTemporaryDir dir;
    QVERIFY(fixture::writeCp1251(dir.filePath("test.ini"),
                                 "[01]\nVPR=abc\nOTV2=x\nHEI2=50\nSOOTV=1234NNNN\n[02]\nVPR=def\n"));
    QVERIFY(fixture::writeCp1251(dir.filePath("app.ini"), "[01]\nSTV0=a\n[02]\nSTV0=b\n"));
    QVERIFY(fixture::writeCp1251(dir.filePath("Ballstab.ini"), "[01]\nBLSTBL1=3\n"));
    for (const char *f : {"01_Vopr.rtf", "01_Otv1.rtf", "01_Otv2.rtf"})
        QVERIFY(fixture::writeCp1251(dir.filePath(f), "{\\rtf1 x}"));

    QVERIFY(clearAnswer(dir.path(), 1, 2));
    QuestionRecord r = readRecord(dir.path(), 1);
    // Answer 2's SOOTV character becomes N, its text empties and its RTF file is removed.
    QCOMPARE(r.sootv, "1N34NNNN");
    QVERIFY(r.otv[1].isEmpty());
    QVERIFY(!QFile::exists(dir.filePath("01_Otv2.rtf")));

    const EraseResult e = eraseRecord(dir.path(), 1);
    QVERIFY(e.ok);
    // Only the question file and answer 1's file remain after clearAnswer, and both are deleted.
    QCOMPARE(e.message, u"Удалено 2 файлов RTF из 2 найденных."_qs);
    QVERIFY(!readRecord(dir.path(), 1).exists());
    QVERIFY(readRecord(dir.path(), 2).exists());
    QCOMPARE(readChoiceList(dir.path(), 1).nonEmptyCount(), 0);
    QCOMPARE(readChoiceList(dir.path(), 2).lines[0], "b");
    // Ballstab.ini is not touched by the erase.
    QCOMPARE(readPointsTable(dir.path(), 1).points[0], 3);
}

QTEST_GUILESS_MAIN(TestTestFolder)
#include "tst_testfolder.moc"
