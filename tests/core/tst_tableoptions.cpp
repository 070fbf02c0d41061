// Covers TabOpt.ini of the results table: design values for a missing file, the read rules
// of every kind of key, writing each section without touching the others, and the Windows
// colour values of the report fonts.
#include "Fixture.h"
#include "table/TableOptions.h"

#include <QTemporaryDir>
#include <QtTest>

// Every case works on a file inside a QTemporaryDir, which is removed when the case ends, so no
// case sees another's file.
class TestTableOptions : public QObject
{
    Q_OBJECT
private slots:
    void designValuesWithoutFile();
    void readRules_data();
    void readRules();
    void writeKeepsOtherSections();
    void windowsColors_data();
    void windowsColors();
};

void TestTableOptions::designValuesWithoutFile()
{
    QTemporaryDir dir;
    // The new temporary folder holds no TabOpt.ini, so read falls back to the design values for
    // every field that is checked.
    const TableOptions o = TableOptions::read(TableOptions::filePath(dir.path()));
    QVERIFY(o.sound && o.showOnBlink && o.printId && !o.globalHotKey);
    QCOMPARE(o.bounds, TableOptions::designBounds());
    QCOMPARE(o.widths[0], 30);
    QCOMPARE(o.widths[11], 124);
    QCOMPARE(o.widths[12], 52);
    // The design colours are maroon, teal and navy, the same values that windowsColors_data
    // decodes, and the design sizes are 10, 12 and 10.
    const QColor colors[] = {QColor(128, 0, 0), QColor(0, 128, 128), QColor(0, 0, 128)};
    const int sizes[] = {10, 12, 10};
    // Each report font is checked for the design face, size and colour, charset 1, bold on, and
    // italic and underline off.
    for (int i = 0; i < TableOptions::kFonts; ++i) {
        QCOMPARE(o.fonts[i].name, u"MS Sans Serif"_qs);
        QCOMPARE(o.fonts[i].size, sizes[i]);
        QCOMPARE(o.fonts[i].qcolor(), colors[i]);
        QCOMPARE(o.fonts[i].charset, 1);
        QVERIFY(o.fonts[i].bold && !o.fonts[i].italic && !o.fonts[i].underline);
    }
}

// One file, one expectation each: the value the options take from it.
void TestTableOptions::readRules_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("expected");

    // Flags read 0 as off. The table's int column holds the bools that readRules converts to 0 or
    // 1.
    QTest::newRow("flag off") << u"[MN]\r\nZV=0\r\n"_qs << u"ZV"_qs << 0;
    QTest::newRow("flag: any number but 0 is on") << u"[MN]\r\nGLOB=2\r\n"_qs << u"GLOB"_qs << 1;
    // Section and key names match in any case, so [mn] and show are read as MN and SHOW. "yes" is
    // not a number, so SHOW keeps its default of on.
    QTest::newRow("flag: not a number gives the default") << u"[mn]\r\nshow=yes\r\n"_qs << u"SHOW"_qs << 1;
    // Widths from 0 to 999 are taken. 1000 and -4 are ignored, which leaves the design widths of
    // 104 for column 5 and 74 for column 6.
    QTest::newRow("width 0 counts") << u"[SZ]\r\n3=0\r\n"_qs << u"w3"_qs << 0;
    QTest::newRow("width 999 counts") << u"[SZ]\r\n13=999\r\n"_qs << u"w13"_qs << 999;
    QTest::newRow("width 1000 is ignored") << u"[SZ]\r\n5=1000\r\n"_qs << u"w5"_qs << 104;
    QTest::newRow("negative width is ignored") << u"[SZ]\r\n6=-4\r\n"_qs << u"w6"_qs << 74;
    // left*width folds two keys into one int so that a single row checks both: -30 * 500 = -15000.
    // This also shows that a negative left is kept.
    QTest::newRow("bounds") << u"[SZ]\r\nDEFL=-30\r\nDEFW=500\r\n"_qs << u"left*width"_qs << -30 * 500;
    // A non-numeric DEFH leaves the design height of 320.
    QTest::newRow("bounds: not a number") << u"[SZ]\r\nDEFH=high\r\n"_qs << u"height"_qs << 320;
    QTest::newRow("font size") << u"[FONT2]\r\nSIZE=14\r\n"_qs << u"size2"_qs << 14;
    // A size of 0 and a size of 90000 both fall back to the font's design size: 12 for font 2 and
    // 10 for font 1.
    QTest::newRow("font size 0 gives the design size") << u"[FONT2]\r\nSIZE=0\r\n"_qs << u"size2"_qs << 12;
    QTest::newRow("huge font size gives the design size") << u"[FONT1]\r\nSIZE=90000\r\n"_qs << u"size1"_qs << 10;
    QTest::newRow("bold off") << u"[FONT3]\r\nBOLD=0\r\n"_qs << u"bold3"_qs << 0;
    // 16711680 is 0xFF0000. In the 0x00BBGGRR layout described above windowsColors_data, that is
    // pure blue, so blue() returns 255.
    QTest::newRow("colour") << u"[FONT1]\r\nCOLOR=16711680\r\n"_qs << u"blue1"_qs << 255;
    // name1 is a bool stored as an int: 1 when the empty NAME left the design face in place.
    QTest::newRow("empty font name gives the design name") << u"[FONT1]\r\nNAME=\r\n"_qs << u"name1"_qs << 1;
}

void TestTableOptions::readRules()
{
    QFETCH(QString, ini);
    QFETCH(QString, what);
    QFETCH(int, expected);

    QTemporaryDir dir;
    const QString path = TableOptions::filePath(dir.path());
    // The result of the write is checked, so a failed write stops the case before the read could
    // report misleading defaults.
    QVERIFY(fixture::writeCp1251(path, ini));
    const TableOptions o = TableOptions::read(path);
    // Every candidate value is taken from the one read, and the row's what column picks among
    // them. Bools convert to 0 or 1.
    const QHash<QString, int> values{
        {u"ZV"_qs, o.sound},
        {u"SHOW"_qs, o.showOnBlink},
        {u"GLOB"_qs, o.globalHotKey},
        {u"w3"_qs, o.widths[3]},
        {u"w5"_qs, o.widths[5]},
        {u"w6"_qs, o.widths[6]},
        {u"w13"_qs, o.widths[13]},
        {u"left*width"_qs, o.bounds.left() * o.bounds.width()},
        {u"height"_qs, o.bounds.height()},
        {u"size1"_qs, o.fonts[0].size},
        {u"size2"_qs, o.fonts[1].size},
        {u"bold3"_qs, o.fonts[2].bold},
        {u"blue1"_qs, o.fonts[0].qcolor().blue()},
        {u"name1"_qs, o.fonts[0].name == u"MS Sans Serif"_qs},
    };
    // Without this check, a misspelt what would make value() return 0 silently, and a row
    // expecting 0 would pass.
    QVERIFY(values.contains(what));
    QCOMPARE(values.value(what), expected);
}

// The options window writes MN, only the fonts that changed, and SZ on its own button: each
// write must leave the other sections as they were.
void TestTableOptions::writeKeepsOtherSections()
{
    QTemporaryDir dir;
    const QString path = TableOptions::filePath(dir.path());
    // FONT1 is seeded with its own values, and OTHER is a section that none of the writers owns.
    // Both must survive the three writes.
    QVERIFY(fixture::writeCp1251(path, u"[FONT1]\r\nNAME=Arial\r\nSIZE=9\r\n[OTHER]\r\nKEEP=me\r\n"_qs));

    TableOptions o = TableOptions::read(path);
    o.sound = false;
    o.globalHotKey = true;
    // writeMain, writeFont and writeSizes are called in turn on the same file, and each may
    // rewrite only its own section.
    QVERIFY(o.writeMain(path));
    o.fonts[1].setFont(QFont(u"DejaVu Serif"_qs, 15));
    o.fonts[1].italic = true;
    o.fonts[1].setColor(QColor(1, 2, 3));
    // Font index 1 is written as section [FONT2], as the bytes checked below show.
    QVERIFY(o.writeFont(path, 1));
    o.bounds = QRect(5, 6, 700, 200);
    o.widths[13] = 77;
    QVERIFY(o.writeSizes(path));

    const TableOptions back = TableOptions::read(path);
    // printId was never changed and is still on after writeMain rewrote the MN section.
    QVERIFY(!back.sound && back.globalHotKey && back.printId);
    // FONT1 keeps Arial at size 9, because only font index 1 was written.
    QCOMPARE(back.fonts[0].name, u"Arial"_qs);
    QCOMPARE(back.fonts[0].size, 9);
    QCOMPARE(back.fonts[1], o.fonts[1]);
    QCOMPARE(back.fonts[1].qcolor(), QColor(1, 2, 3));
    QCOMPARE(back.bounds, QRect(5, 6, 700, 200));
    QCOMPARE(back.widths, o.widths);
    const QByteArray bytes = fixture::readAll(path);
    QVERIFY(bytes.contains("KEEP=me"));
    // QColor(1, 2, 3) is stored as 197121, which is 0x030201 with blue in the high byte. The keys
    // follow in this fixed order, each on its own CRLF line.
    QVERIFY(bytes.contains("[FONT2]\r\nNAME=DejaVu Serif\r\nSIZE=15\r\nCHARSET=1\r\nCOLOR=197121\r\n"
                           "BOLD=0\r\nITALIC=1\r\nUNDERLINE=0\r\n"));
    // No [FONT3] section appears, so writing one font does not add the sections of the others.
    QVERIFY(!bytes.contains("[FONT3]"));
}

// Windows keeps colours as 0x00BBGGRR; the system colours (0x80000000 and up) have no RGB.
void TestTableOptions::windowsColors_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QColor>("color");
    // 0x000080 holds 128 in the red byte, which gives maroon.
    QTest::newRow("maroon") << 0x000080 << QColor(128, 0, 0);
    QTest::newRow("teal") << 0x808000 << QColor(0, 128, 128);
    QTest::newRow("navy") << 0x800000 << QColor(0, 0, 128);
    QTest::newRow("white") << 0xFFFFFF << QColor(255, 255, 255);
    // 0x80000008 does not fit an int as a positive number. The cast makes it negative, and
    // qcolor() gives black for such a system colour.
    QTest::newRow("system window text") << int(0x80000008) << QColor(Qt::black);
}

void TestTableOptions::windowsColors()
{
    QFETCH(int, value);
    QFETCH(QColor, color);
    ReportFont f;
    f.color = value;
    QCOMPARE(f.qcolor(), color);
    // Only non-negative values are turned back through windowsColor, because a system colour has
    // no RGB that could map back to the same code.
    if (value >= 0)
        QCOMPARE(ReportFont::windowsColor(color), value);
}

QTEST_MAIN(TestTableOptions)
#include "tst_tableoptions.moc"
