// Covers the question table's rows as read from test.ini, what loading a row gives the editor
// panel, the status counter, and the writes of a record: every other byte of test.ini stays,
// new keys come in the order of the format.
#include "editing/RecordRows.h"
#include "editing/RecordWrite.h"
#include "files/IniFile.h"
#include "Fixture.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace RecordRows;

// Qt Test fixture for parsing rows from test.ini, loading them into the panel's values, counting
// statuses, and writing keys back.
class TestRecordRows : public QObject
{
    Q_OBJECT
private slots:
    void rows_data();
    void rows();
    void statusCounter();
    void writesKeepEveryOtherByte();
    void partWrites_data();
    void partWrites();
};

void TestRecordRows::rows_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("row"); // fields 0..3, 12, 13..15, 21, 22, 23 joined by |
    // A field missing in the section shows as its default: Sts "-", Cnt "4", Res "N", heights 40,
    // Hei0 160 and Bls 0.
    QTest::addColumn<QString>("loaded"); // status|count|kind|sootv|res|points|hei0|hei3
    // An empty section reads as defaults(). Loading turns the one-character "N" of Res and Sootv
    // into eight N's, and status 0, kind F and points 0 come with it.
    QTest::newRow("absent record") << ""
                                   << "-|4|-|-|N|40|40|40|N|160|0"
                                   << "0|4|F|NNNNNNNN|NNNNNNNN|0|160|40";
    // Even though STS and CNT are present, a VPR of two characters makes the whole record read as
    // absent.
    QTest::newRow("VPR of two characters leaves the defaults even with STS +") << "STS=+\r\nVPR=ab\r\nCNT=3\r\n"
                                                                               << "-|4|-|-|N|40|40|40|N|160|0"
                                                                               << "0|4|F|NNNNNNNN|NNNNNNNN|0|160|40";
    // Every key is copied as written. Loading gives status 1 for "+", count 3, kind S, points 5,
    // and heights 200 and 60.
    QTest::newRow("full record") << "STS=+\r\nCNT=3\r\nFLG=S\r\nVPR=Столицы\r\nRES=NNNNNNNN\r\nSOOTV=012NNNNN\r\nBLS="
                                    "5\r\nHEI0=200\r\nHEI3=60\r\n"
                                 << "+|3|S|Столицы|NNNNNNNN|40|40|60|012NNNNN|200|5"
                                 << "1|3|S|012NNNNN|NNNNNNNN|5|200|60";
    // Read keeps the raw strings, but loading falls back wherever a value does not fit. Count 8
    // comes from "x". Sootv and res become NNNNNNNN because "NN" and "VV" are short. Kind F comes
    // from Q, points 0 from "z", and height 40 from "abc".
    QTest::newRow("CNT x loads 8, SOOTV NN loads NNNNNNNN, HEI3 abc loads 40")
        << "VPR=Вопрос\r\nCNT=x\r\nSOOTV=NN\r\nHEI3=abc\r\nRES=VV\r\nFLG=Q\r\nBLS=z\r\n"
        << "-|x|Q|Вопрос|VV|40|40|abc|NN|160|z"
        << "0|8|F|NNNNNNNN|NNNNNNNN|0|160|40";
    // FLG Z loads as kind Z. A RES of nine characters passes to the loaded res unchanged, unlike
    // the two-character "VV" above.
    QTest::newRow("kinds by letter") << "VPR=Вопрос\r\nFLG=Z\r\nRES=VNNNNNNNN\r\n"
                                     << "-|4|Z|Вопрос|VNNNNNNNN|40|40|40|N|160|0"
                                     << "0|4|Z|NNNNNNNN|VNNNNNNNN|0|160|40";
}

void TestRecordRows::rows()
{
    QFETCH(QString, section);
    // The section text is placed after a [05] header, behind a header section, and encoded as
    // CP1251 the way files on disk are.
    const IniFile ini = IniFile::fromBytes(cp1251::encode(u"[AAA]\r\nDESC=Тест\r\n[05]\r\n"_qs + section));
    const Row r = read(ini, 5);
    const QString shown = QStringList{r[Sts],      r[Cnt],      r[Flg],   r[Vpr],  r[Res], r[Hei1],
                                      r[Hei1 + 1], r[Hei1 + 2], r[Sootv], r[Hei0], r[Bls]}
                              .join(u'|');
    QTEST(shown, "row");
    const Loaded l = load(r);
    const QString loaded =
        QStringList{
            QString::number(l.status), QString::number(l.count),      QString(answerKindLetter(l.kind)), l.sootv, l.res,
            QString::number(l.points), QString::number(l.heights[0]), QString::number(l.heights[3])}
            .join(u'|');
    QTEST(loaded, "loaded");
    // A record number with no section returns exactly defaults().
    QCOMPARE(read(ini, 6), defaults());
}

void TestRecordRows::statusCounter()
{
    QVector<Row> rows(99, defaults());
    // With 99 default rows none is on. The off count is the 99 rows minus those whose Sts is
    // exactly "+".
    QCOMPARE(statusText(countStatus(rows)), u"Включено: 0 \r\nИсключено: 99"_qs);
    rows[0][Sts] = u"+"_qs;
    rows[1][Sts] = u"+ "_qs; // only exactly "+" counts
    QCOMPARE(statusText(countStatus(rows)), u"Включено: 1 \r\nИсключено: 98"_qs);
}

void TestRecordRows::writesKeepEveryOtherByte()
{
    // A record of an existing test is saved: its keys are replaced in place, the keys it did
    // not have are added after its last key, a new record's keys come in the order STS, CNT,
    // FLG, RES, SOOTV, BLS after a blank line, and every other line of test.ini keeps its bytes.
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    // The header holds a comment line, a non-ASCII ® in a value, a blank line and, in [09], a
    // lower-case key with spaces: all must come back byte for byte.
    const QString before = u"[AAA]\r\nDESC=Тест\r\n; комментарий учителя\r\nCOMM=а®б\r\n\r\n"
                           u"[05]\r\nVPR=Вопрос пять\r\nBLS=1\r\nSTS=-\r\nHEI0=200\r\n"
                           u"[09]\r\nvpr = Вопрос девять\r\nFLG=R\r\n"_qs;
    QVERIFY(fixture::writeCp1251(folder + u"test.ini"_qs, before));
    QuestionRecord five;
    five.number = 5;
    five.sts = u"+"_qs;
    five.cnt = u"3"_qs;
    five.flg = u"F"_qs;
    five.res = u"VVNNNNNN"_qs;
    five.sootv = u"NNNNNNNN"_qs;
    five.bls = u"2"_qs;
    // Record 5 exists: BLS and STS are replaced where they stand, and CNT, FLG, RES and SOOTV are
    // appended after its last key, HEI0.
    QVERIFY(TestFolder::writeRecordKeys(folder, five));
    QuestionRecord seven = five;
    seven.number = 7;
    // Record 7 has no section, so a new one goes at the end of the file after [09], preceded by a
    // blank line, and is not placed in numeric order.
    QVERIFY(TestFolder::writeRecordKeys(folder, seven));
    const QString after = u"[AAA]\r\nDESC=Тест\r\n; комментарий учителя\r\nCOMM=а®б\r\n\r\n"
                          u"[05]\r\nVPR=Вопрос пять\r\nBLS=2\r\nSTS=+\r\nHEI0=200\r\nCNT=3\r\nFLG=F\r\nRES=VVNNNNNN\r\n"
                          u"SOOTV=NNNNNNNN\r\n"
                          u"[09]\r\nvpr = Вопрос девять\r\nFLG=R\r\n\r\n"
                          u"[07]\r\nSTS=+\r\nCNT=3\r\nFLG=F\r\nRES=VVNNNNNN\r\nSOOTV=NNNNNNNN\r\nBLS=2\r\n"_qs;
    QCOMPARE(fixture::readAll(folder + u"test.ini"_qs), cp1251::encode(after));
}

void TestRecordRows::partWrites_data()
{
    // part 0 is the question and parts 1..8 are answers. height 0 means no height is given.
    QTest::addColumn<int>("part");
    QTest::addColumn<QString>("description");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("sootv");
    QTest::addColumn<QString>("section"); // the record's section after the write
    // VPR is replaced in place, and HEI0=180 is added after the record's last key.
    QTest::newRow("question description and height") << 0 << "Новый вопрос" << 180 << ""
                                                     << "[03]\r\nVPR=Новый вопрос\r\nSTS=+\r\nHEI0=180\r\n";
    // The answer's OTV2 and the SOOTV string are both appended, in that order.
    QTest::newRow("answer with matching") << 2 << "Париж" << 0 << "01NNNNNN"
                                          << "[03]\r\nVPR=Старый\r\nSTS=+\r\nOTV2=Париж\r\nSOOTV=01NNNNNN\r\n";
    // An empty description and a height of 4 write nothing, so the section is unchanged.
    QTest::newRow("height 4 or less is not written") << 1 << "" << 4 << ""
                                                     << "[03]\r\nVPR=Старый\r\nSTS=+\r\n";
    // For the question, a SOOTV value is ignored, and the empty description writes nothing either.
    QTest::newRow("matching of the question is not written") << 0 << "" << 0 << "01NNNNNN"
                                                             << "[03]\r\nVPR=Старый\r\nSTS=+\r\n";
}

void TestRecordRows::partWrites()
{
    QFETCH(int, part);
    QFETCH(QString, description);
    QFETCH(int, height);
    QFETCH(QString, sootv);
    QTemporaryDir dir;
    const QString file = dir.path() + u"/test.ini"_qs;
    const QString head = u"[AAA]\r\nDESC=Тест\r\n"_qs;
    QVERIFY(fixture::writeCp1251(file, head + u"[03]\r\nVPR=Старый\r\nSTS=+\r\n"_qs));
    // The braced part is record 3, then part, description, height and SOOTV, in the order the test
    // supplies them.
    QVERIFY(RecordWrite::writePart(file, {3, part, description, height, sootv}));
    QFETCH(QString, section);
    QCOMPARE(fixture::readAll(file), cp1251::encode(head + section));
    // Part 9 and record 0 are refused with false. Only the return value is checked here.
    QVERIFY(!RecordWrite::writePart(file, {3, 9, description, height, sootv}));
    QVERIFY(!RecordWrite::writePart(file, {0, 1, description, height, sootv}));
}

QTEST_GUILESS_MAIN(TestRecordRows)
#include "tst_recordrows.moc"
