// Covers deleting a record (sections of test.ini and app.ini, its nine texts and their counts in
// the message, the row left empty but for its heights, Ballstab.ini kept) and deleting the data
// of one answer (its keys, its text, its line in the matching string).
#include "editing/RecordRemoval.h"
#include "files/IniFile.h"
#include "Fixture.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace RecordRows;

// Qt Test fixture: each _data slot fills a table of named rows, and the slot of the same name runs
// once per row, reading its columns with QFETCH or comparing against them with QTEST.
class TestRecordRemoval : public QObject
{
    Q_OBJECT
private slots:
    void deleteRecord_data();
    void deleteRecord();
    void deleteAnswer_data();
    void deleteAnswer();
};

namespace {

// Record 4's section is written after the record under test, so the expected test.ini shows that
// the text following a removed or edited section keeps its bytes.
const QString kOther = u"[04]\r\nSTS=+\r\nVPR=Четвёртый\r\n"_qs;

// Part 0 is the question's text and parts 1..8 are the answers' texts, so a loop over 0..8 reaches
// all nine text paths of a record.
QString textPath(const QString &folder, int number, int k)
{
    return k == 0 ? TestFolder::questionTextPath(folder, number) : TestFolder::answerTextPath(folder, number, k);
}

} // namespace

void TestRecordRemoval::deleteRecord_data()
{
    QTest::addColumn<QList<int>>("texts"); // parts of record 5 that have a text file
    QTest::addColumn<QList<int>>("stuck"); // parts whose "file" is a folder that will not go
    QTest::addColumn<QString>("message");
    // With no text files the removal still succeeds, and the message counts zero deleted of zero
    // found.
    QTest::newRow("texts never made") << QList<int>{} << QList<int>{} << "Удалено 0 файлов RTF из 0 найденных.";
    QTest::newRow("question and three answers")
        << QList<int>{0, 1, 2, 3} << QList<int>{} << "Удалено 4 файлов RTF из 4 найденных.";
    QTest::newRow("all nine") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8} << QList<int>{}
                              << "Удалено 9 файлов RTF из 9 найденных.";
    // Part 2's path is a non-empty folder: it counts as found but stays, so the message reads 2
    // deleted of 3 found, and the path still exists afterwards.
    QTest::newRow("one will not go: found, not deleted")
        << QList<int>{0, 1} << QList<int>{2} << "Удалено 2 файлов RTF из 3 найденных.";
}

void TestRecordRemoval::deleteRecord()
{
    QFETCH(QList<int>, texts);
    QFETCH(QList<int>, stuck);
    QTemporaryDir dir;
    // The trailing slash matters because file names are joined to the folder by plain
    // concatenation, both here and in the calls under test.
    const QString folder = dir.path() + u"/"_qs;
    const QString head = u"[AAA]\r\nDESC=Тест\r\n"_qs;
    // Record 05 carries HEI0 and HEI2 so that the heights can be checked to survive in the row
    // after removal, while every other key goes with the section.
    QVERIFY(fixture::writeCp1251(folder + u"test.ini"_qs,
                                 head
                                     + u"[05]\r\nSTS=+\r\nCNT=3\r\nFLG=S\r\nVPR=Столицы\r\nOTV1=Москва\r\n"
                                       "SOOTV=012NNNNN\r\nBLS=-1\r\nHEI0=200\r\nHEI2=70\r\n"_qs
                                     + kOther));
    // app.ini holds record 05 and record 06, so the check can show that only the removed record's
    // section leaves this file.
    QVERIFY(fixture::writeCp1251(folder + u"app.ini"_qs, u"[05]\r\nSTV0=Москва\r\nSTVORIG=1\r\n[06]\r\nSTV0=x\r\n"_qs));
    const QString points = u"[05]\r\nBLSTBL1=5\r\n"_qs;
    // Ballstab.ini keeps its section for record 05: removing a record is expected not to touch its
    // points file.
    QVERIFY(fixture::writeCp1251(folder + u"Ballstab.ini"_qs, points));
    for (const int k : texts)
        QVERIFY(fixture::writeCp1251(textPath(folder, 5, k), u"{\\rtf1 x}"_qs));
    // A child entry is created inside so the text path is a folder with content. The test then
    // expects that path to remain.
    for (const int k : stuck)
        QVERIFY(QDir().mkpath(textPath(folder, 5, k) + u"/inside"_qs));
    // Another record's texts are not touched.
    QVERIFY(fixture::writeCp1251(textPath(folder, 4, 1), u"{\\rtf1 x}"_qs));

    // The row read from test.ini is passed by reference, and deleteRecord rewrites it in place.
    // The checks below compare that same object.
    Row row = read(IniFile(folder + u"test.ini"_qs), 5);
    // State starts with the list loaded and orig set, so that clearing both can be observed after
    // the removal.
    RecordState state;
    state.listLoaded = true;
    state.list.orig = true;
    const RecordRemoval::Deleted d = RecordRemoval::deleteRecord(folder, 5, row, state);
    QVERIFY(d.ok);
    QTEST(d.message(), "message");

    // The whole [05] section is gone, while the header and record 4 keep their bytes exactly.
    QCOMPARE(fixture::readAll(folder + u"test.ini"_qs), cp1251::encode(head + kOther));
    QCOMPARE(fixture::readAll(folder + u"app.ini"_qs), cp1251::encode(u"[06]\r\nSTV0=x\r\n"_qs));
    QCOMPARE(fixture::readAll(folder + u"Ballstab.ini"_qs), cp1251::encode(points));
    // Each of the nine part paths exists afterwards exactly when that part was made a folder.
    for (int k = 0; k <= 8; ++k)
        QCOMPARE(QFileInfo::exists(textPath(folder, 5, k)), stuck.contains(k));
    QVERIFY(QFileInfo::exists(textPath(folder, 4, 1)));

    // The row is an empty record's, but for its heights; the list is read again when needed.
    QCOMPARE(row[Sts], u"-"_qs);
    // The count becomes 4 although the file said CNT=3: the row is reset, not kept.
    QCOMPARE(row[Cnt], u"4"_qs);
    QCOMPARE(row[Flg], u"-"_qs);
    // Every field from Vpr up to, but not including, Res in the field enum reads "-" after the
    // reset.
    for (int f = Vpr; f < Res; ++f)
        QCOMPARE(row[f], u"-"_qs);
    // RES and SOOTV come back as eight N's, and points come back as 0.
    QCOMPARE(row[Res], u"NNNNNNNN"_qs);
    QCOMPARE(row[Sootv], u"NNNNNNNN"_qs);
    QCOMPARE(row[Bls], u"0"_qs);
    // Hei0 keeps the file's 200 and Hei1 + 1 (HEI2) keeps 70, the two heights the section had.
    QCOMPARE(row[Hei0], u"200"_qs);
    QCOMPARE(row[Hei1 + 1], u"70"_qs);
    QVERIFY(!state.listLoaded);
    QVERIFY(!state.list.orig);
}

// k is the answer removed. sootv is the SOOTV key before the removal and after is its expected
// value afterwards. For answer 3, "012NNNNN" becomes "01NNNNNN": only character k - 1 turns to N.
void TestRecordRemoval::deleteAnswer_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<QString>("sootv");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("text"); // the answer has a text file
    QTest::newRow("matched answer 3") << 3 << "012NNNNN"
                                      << "01NNNNNN" << true;
    // Answer 4's character is already N, so the string is unchanged and the SOOTV line of test.ini
    // stays identical.
    QTest::newRow("unmatched answer 4: SOOTV not written") << 4 << "012NNNNN"
                                                           << "012NNNNN" << true;
    // Removal still succeeds when answer 8 has no text file. Its character '5' becomes N.
    QTest::newRow("answer 8 without a text file") << 8 << "NNNNNNN5"
                                                  << "NNNNNNNN" << false;
}

void TestRecordRemoval::deleteAnswer()
{
    QFETCH(int, k);
    QFETCH(QString, sootv);
    QFETCH(QString, after);
    QFETCH(bool, text);
    QTemporaryDir dir;
    const QString folder = dir.path() + u"/"_qs;
    // The answer number as text builds the OTVk and HEIk key names written into and removed from
    // the section.
    const QString key = QString::number(k);
    const QString before = u"[AAA]\r\nDESC=Тест\r\n[07]\r\nSTS=+\r\nCNT=8\r\nFLG=S\r\nRES=VNNNNNNN\r\nSOOTV="_qs + sootv
                           + u"\r\nBLS=2\r\nVPR=Столицы\r\nOTV"_qs + key + u"=Берлин\r\nHEI"_qs + key + u"=90\r\n"_qs
                           + kOther;
    QVERIFY(fixture::writeCp1251(folder + u"test.ini"_qs, before));
    if (text)
        QVERIFY(fixture::writeCp1251(textPath(folder, 7, k), u"{\\rtf1 x}"_qs));
    // A second answer's text (answer 2 when k is 1, otherwise answer 1) is written so the test can
    // show that only answer k's file is removed.
    QVERIFY(fixture::writeCp1251(textPath(folder, 7, k == 1 ? 2 : 1), u"{\\rtf1 x}"_qs));

    Row row = read(IniFile(folder + u"test.ini"_qs), 7);
    RecordState state;
    // State mirrors the file: the same SOOTV string and height 90 for answer k.
    state.sootv = sootv;
    state.heights[k] = 90;
    QString error;
    QVERIFY(RecordRemoval::deleteAnswer(folder, 7, k, row, state, &error));

    // The expected file is derived from the original: SOOTV is rewritten, and the answer's OTV and
    // HEI lines are dropped, with every other byte unchanged.
    QString expected = before;
    expected.replace(u"SOOTV="_qs + sootv, u"SOOTV="_qs + after);
    expected.remove(u"OTV"_qs + key + u"=Берлин\r\n"_qs);
    expected.remove(u"HEI"_qs + key + u"=90\r\n"_qs);
    QCOMPARE(fixture::readAll(folder + u"test.ini"_qs), cp1251::encode(expected));
    QVERIFY(!QFileInfo::exists(textPath(folder, 7, k)));
    QVERIFY(QFileInfo::exists(textPath(folder, 7, k == 1 ? 2 : 1)));
    QCOMPARE(state.sootv, after);
    QCOMPARE(row[Sootv], after);
    // Answer k's description becomes "-" and its height becomes 40, in the row and in the state
    // alike. For k = 3 these are row[Otv1 + 2] and row[Hei1 + 2].
    QCOMPARE(row[Otv1 + k - 1], u"-"_qs);
    QCOMPARE(row[Hei1 + k - 1], u"40"_qs);
    QCOMPARE(state.heights[k], 40);
    // Marks, count and points stay.
    QCOMPARE(row[Res], u"VNNNNNNN"_qs);
    QCOMPARE(row[Cnt], u"8"_qs);
    QCOMPARE(row[Bls], u"2"_qs);
}

QTEST_GUILESS_MAIN(TestRecordRemoval)
#include "tst_recordremoval.moc"
