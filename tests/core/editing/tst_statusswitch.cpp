// Covers switching the status of selected records: which records may be switched on, that the
// others are skipped without a word, that switching off always applies, and that only the
// switched records' STS keys are written.
#include "editing/StatusSwitch.h"
#include "files/IniFile.h"
#include "Fixture.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace RecordRows;

namespace {

// A row from "STS|CNT|FLG|VPR|RES|SOOTV".
Row row(const QString &fields)
{
    // Expects at least six '|'-separated fields in the order STS, CNT, FLG, VPR, RES, SOOTV, since
    // fewer would index past the list; starts from defaults() so every other column keeps its
    // default value.
    const QStringList f = fields.split(u'|');
    Row r = defaults();
    r[Sts] = f[0];
    r[Cnt] = f[1];
    r[Flg] = f[2];
    r[Vpr] = f[3];
    r[Res] = f[4];
    r[Sootv] = f[5];
    return r;
}

} // namespace

// Drives StatusSwitch through its three public entry points: the per-row qualification rule, the
// batch apply against a real INI file, and the confirmation text.
class TestStatusSwitch : public QObject
{
    Q_OBJECT
private slots:
    void qualifies_data();
    void qualifies();
    void switching_data();
    void switching();
    void question();
};

// Each row is one record; the cases mark the limits of the rule: a description of at least three
// characters, a count that is not too large, an upper-case kind letter, and per-kind checks of RES
// or SOOTV.
void TestStatusSwitch::qualifies_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<bool>("qualifies");
    // A default-looking row with kind '-' never qualifies, whatever its count.
    QTest::newRow("empty row") << "-|4|-|-|N|N" << false;
    QTest::newRow("V") << "-|1|V|Эссе|N|N" << true;
    QTest::newRow("Z") << "-|1|Z|Слово|N|N" << true;
    QTest::newRow("short description") << "-|1|V|Эс|N|N" << false;
    // A count of 9 makes even a V row fail, while the same row with count 1 passes.
    QTest::newRow("count 9") << "-|9|V|Эссе|N|N" << false;
    // A non-numeric count is read as 0, and V does not need a count, so this row passes even
    // though count 9 fails.
    QTest::newRow("count not a number reads 0: V still qualifies") << "-|x|V|Эссе|N|N" << true;
    QTest::newRow("F with one correct") << "-|3|F|Флажки|NNVNNNNN|N" << true;
    QTest::newRow("F without a correct answer") << "-|3|F|Флажки|NNNNNNNN|N" << false;
    QTest::newRow("F with one answer") << "-|1|F|Флажки|VNNNNNNN|N" << false;
    // RES must hold all eight marks; "VNN" fails even with a V in it.
    QTest::newRow("F with RES too short") << "-|3|F|Флажки|VNN|N" << false;
    // All eight RES marks are read, not only the first CNT: the V in the eighth place still
    // satisfies a count of 2.
    QTest::newRow("F correct beyond the count still counts") << "-|2|F|Флажки|NNNNNNNV|N" << true;
    QTest::newRow("R with one correct") << "-|4|R|Радио|NVNNNNNN|N" << true;
    // R needs exactly one V in RES; two fail.
    QTest::newRow("R with two correct") << "-|4|R|Радио|VVNNNNNN|N" << false;
    QTest::newRow("S matched") << "-|3|S|Столицы|N|01?NNNNN" << true;
    // With count 2, the SOOTV string "0NNNNNNN" fails, while "01?NNNNN" with count 3 passes.
    QTest::newRow("S count 2 with 0 and N") << "-|2|S|Столицы|N|0NNNNNNN" << false;
    QTest::newRow("S count 1") << "-|1|S|Столицы|N|5NNNNNNN" << true;
    QTest::newRow("S count 0") << "-|0|S|Столицы|N|5NNNNNNN" << false;
    // SOOTV must be eight characters long; seven fail even when the leading marks look valid.
    QTest::newRow("S string of 7") << "-|2|S|Столицы|N|01NNNNN" << false;
    QTest::newRow("S past the lines") << "-|2|S|Столицы|N|0@NNNNNN" << false;
    QTest::newRow("unknown kind") << "-|2|Q|Вопрос|VNNNNNNN|N" << false;
    // The kind letter is matched case-sensitively, so 'v' is not treated like 'V'.
    QTest::newRow("kind in lower case") << "-|1|v|Эссе|N|N" << false;
}

// The leading :: is needed because QFETCH declares a local QString named row that hides the helper
// function.
void TestStatusSwitch::qualifies()
{
    QFETCH(QString, row);
    QTEST(StatusSwitch::qualifies(::row(row)), "qualifies");
}

// The selected and switched columns are 0-based row indexes; switched is the exact list that
// apply() must report.
void TestStatusSwitch::switching_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<QList<int>>("selected"); // 0-based rows
    QTest::addColumn<QList<int>>("switched");
    // Rows 0..5: empty, F without a correct answer, R with two, V off, S off, F on.
    QTest::newRow("on: empty, no correct, two correct and an off V") << true << QList<int>{0, 1, 2, 3} << QList<int>{3};
    QTest::newRow("on: only records that do not qualify") << true << QList<int>{0, 1, 2} << QList<int>{};
    // Row 5 is already '+', so only row 4 (an S row with count 3 and "012NNNNN") is reported and
    // written.
    QTest::newRow("on: already on is not written again") << true << QList<int>{4, 5} << QList<int>{4};
    // Switching off needs no qualification; row 0 is not reported because it is not on, while row
    // 5, which was on, is.
    QTest::newRow("off: applies to any record that is on") << false << QList<int>{0, 5} << QList<int>{5};
    // None of rows 0..3 is on, so the result is empty and the file must stay byte-for-byte and
    // time-stamp identical.
    QTest::newRow("off: all off already writes nothing") << false << QList<int>{0, 1, 2, 3} << QList<int>{};
}

void TestStatusSwitch::switching()
{
    QFETCH(bool, on);
    QFETCH(QList<int>, selected);
    QFETCH(QList<int>, switched);
    // The INI file below holds only sections AAA, 02 and 06, so rows 3 and 4 have no section until
    // a switch writes their STS key.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"test.ini"_qs);
    const QString text =
        u"[AAA]\r\nDESC=Тест\r\n[02]\r\nSTS=-\r\nVPR=Флажки\r\n[06]\r\nVPR=Ещё\r\nSTS=+\r\nCNT=2\r\n"_qs;
    QVERIFY(fixture::writeCp1251(path, text));
    // Saved so the no-switch case can prove the file was not rewritten at all.
    const QDateTime written = QFileInfo(path).lastModified();
    // Ninety-nine default rows, of which only the first six are set below and selected by the data
    // rows.
    QVector<Row> rows(99, defaults());
    rows[1] = row(u"-|3|F|Флажки|NNNNNNNN|N"_qs);
    rows[2] = row(u"-|4|R|Радио|VVNNNNNN|N"_qs);
    rows[3] = row(u"-|1|V|Эссе|N|N"_qs);
    rows[4] = row(u"-|3|S|Столицы|N|012NNNNN"_qs);
    rows[5] = row(u"+|2|F|Ещё|VNNNNNNN|N"_qs);
    // A copy taken before apply(), used to prove that rows not switched are left unchanged in
    // memory.
    const QVector<Row> before = rows;

    // apply() updates the STS column of the rows it switches in place and writes their keys to the
    // file.
    const StatusSwitch::Result r = StatusSwitch::apply(path, rows, selected, on);
    QVERIFY(r.ok);
    QCOMPARE(r.switched, switched);
    const IniFile ini(path);
    for (int i = 0; i < 6; ++i) {
        // Rows are 0-based while sections are numbered from 1, so row 5 maps to section 06 of the
        // text above.
        const QString section = TestFolder::section(i + 1);
        if (switched.contains(i)) {
            QCOMPARE(rows[i][Sts], on ? u"+"_qs : u"-"_qs);
            QCOMPARE(ini.readString(section, u"STS"), rows[i][Sts]);
        } else {
            QCOMPARE(rows[i], before[i]);
        }
    }
    // With nothing switched, the exact Windows-1251 bytes and the modification time must be
    // unchanged.
    if (switched.isEmpty()) {
        QCOMPARE(fixture::readAll(path), cp1251::encode(text));
        QCOMPARE(QFileInfo(path).lastModified(), written);
    } else {
        // Only STS keys change: the other lines stay where they were.
        QVERIFY(ini.readString(u"06", u"CNT") == u"2");
        QCOMPARE(ini.readString(u"AAA", u"DESC"), u"Тест"_qs);
    }
}

// The off question only states the count; the on question adds, after a CR LF, the warning that
// records which do not qualify are ignored.
void TestStatusSwitch::question()
{
    QCOMPARE(StatusSwitch::question(false, 3), u"ВЫключить статус для выделенных (3 шт.) строчек?"_qs);
    QCOMPARE(StatusSwitch::question(true, 12),
             u"Включить статус для выделенных (12 шт.) строчек?\r\nВопросы с описанием меньше 3-х симв. и с "
             "некорректно поставленными флажками/соответствиями - игнорируются!"_qs);
}

// Runs the suite under a core application without a GUI.
QTEST_GUILESS_MAIN(TestStatusSwitch)
#include "tst_statusswitch.moc"
