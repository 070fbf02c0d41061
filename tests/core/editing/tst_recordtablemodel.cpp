// Covers the editor's question table as a model: its rows and columns as read from test.ini, the
// states without a test and of a new one, and which cells a write announces.
#include "editing/RecordTableModel.h"
#include "Fixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace RecordRows;

// Qt Test fixture for RecordTableModel as a Qt item model: reading, empty and default states, and
// the dataChanged spans of writes.
class TestRecordTableModel : public QObject
{
    Q_OBJECT
private slots:
    void readsTest();
    void withoutTestAndNewTest();
    void writes_data();
    void writes();
};

void TestRecordTableModel::readsTest()
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(u"test.ini"_qs);
    // Three sections are written: record 1 full, record 7 with a two-character VPR, and record 99
    // with a description.
    QVERIFY(fixture::writeCp1251(ini, u"[AAA]\r\nDESC=Столицы\r\n"
                                      u"[01]\r\nSTS=+\r\nCNT=3\r\nFLG=R\r\nVPR=Столица Франции?\r\nOTV2=Париж\r\n"
                                      u"RES=NVNNNNNN\r\nHEI0=120\r\nBLS=5\r\n"
                                      u"[07]\r\nSTS=+\r\nVPR=ab\r\n" // a description of two: an absent record
                                      u"[99]\r\nSTS=+\r\nVPR=Последний\r\n"_qs));
    RecordTableModel model;
    // The tester checks the model's invariants on every change and reports any breach as a QtTest
    // failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    model.read(ini);
    QCOMPARE(resets.size(), 1);
    // There are always 99 rows, one per record number, whatever sections exist. The 25 columns are
    // the caption plus 24 fields, so column(f) is f + 1: Vpr (3) sits in column 4 and Bls (23) in
    // column 24.
    QCOMPARE(model.rowCount(), 99);
    QCOMPARE(model.columnCount(), 25);

    // Record number n is model row n - 1.
    auto cell = [&](int number, int column) { return model.index(number - 1, column).data().toString(); };
    // The caption column shows the record number as two digits.
    QCOMPARE(cell(1, 0), u"Vopr 01"_qs);
    QCOMPARE(cell(99, 0), u"Vopr 99"_qs);
    // Each field sits in its own column, after the caption.
    QCOMPARE(cell(1, RecordTableModel::column(Sts)), u"+"_qs);
    QCOMPARE(cell(1, RecordTableModel::column(Flg)), u"R"_qs);
    QCOMPARE(cell(1, RecordTableModel::column(Vpr)), u"Столица Франции?"_qs);
    QCOMPARE(cell(1, RecordTableModel::column(Otv1 + 1)), u"Париж"_qs);
    QCOMPARE(cell(1, RecordTableModel::column(Res)), u"NVNNNNNN"_qs);
    QCOMPARE(cell(1, RecordTableModel::column(Hei0)), u"120"_qs);
    QCOMPARE(cell(1, RecordTableModel::column(Bls)), u"5"_qs);
    // Record 7's two-character VPR makes it read as defaults().
    QCOMPARE(model.row(7), defaults());
    QCOMPARE(model.field(99, Vpr), u"Последний"_qs);
    // Records 1 and 99 have STS=+. Record 7 counts as off because it reads as absent, and so do
    // the 96 records without a section: 97 in all.
    QCOMPARE(model.statusCount().on, 2);
    QCOMPARE(model.statusCount().off, 97);

    // The captions of the columns the main window shows, and one per field.
    const auto header = [&](int column) { return model.headerData(column, Qt::Horizontal).toString(); };
    QCOMPARE(header(0), u"Инд. вопроса"_qs);
    QCOMPARE(header(RecordTableModel::column(Sts)), u"Статус"_qs);
    QCOMPARE(header(RecordTableModel::column(Cnt)), u"Отв"_qs);
    QCOMPARE(header(RecordTableModel::column(Flg)), u"Флажки"_qs);
    QCOMPARE(header(RecordTableModel::column(Vpr)), u"Вопрос"_qs);
    QCOMPARE(header(RecordTableModel::column(Res)), u"R"_qs);
    QCOMPARE(header(RecordTableModel::column(Sootv)), u"S"_qs);
    QCOMPARE(header(RecordTableModel::column(Bls)), u"Баллы"_qs);
    // Column 25 is past the last field, so its header is empty.
    QVERIFY(model.headerData(25, Qt::Horizontal).isNull());

    // Rows are selected, never edited.
    const Qt::ItemFlags flags = model.flags(model.index(0, 0));
    QVERIFY(flags.testFlag(Qt::ItemIsSelectable));
    QVERIFY(!flags.testFlag(Qt::ItemIsEditable));
}

void TestRecordTableModel::withoutTestAndNewTest()
{
    RecordTableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 0);
    // With no test read there are no rows: field() returns an empty string and recordIndex gives
    // an invalid index.
    QCOMPARE(model.field(1, Sts), QString());
    QVERIFY(!model.recordIndex(1).isValid());
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    model.setField(1, Sts, u"+"_qs); // no rows: nothing to write
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(changes.size(), 0);

    // fillDefaults gives the 99 default rows of a new test, all off.
    model.fillDefaults();
    QCOMPARE(model.rowCount(), 99);
    QCOMPARE(model.row(1), defaults());
    QCOMPARE(model.row(99), defaults());
    QCOMPARE(model.statusCount().off, 99);
    // recordIndex(42, 3) points into row 41, and recordOf maps it back to 42.
    QCOMPARE(RecordTableModel::recordOf(model.recordIndex(42, 3)), 42);

    model.clear();
    QCOMPARE(model.rowCount(), 0);
}

void TestRecordTableModel::writes_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("how"); // field, row or keys
    QTest::addColumn<QList<int>>("fields");
    QTest::addColumn<QStringList>("values");
    // Columns are field + 1, so a field's span follows from its enum position.
    QTest::addColumn<int>("first"); // the span of columns announced; -1 none
    QTest::addColumn<int>("last");

    // Vpr, field 3, announces column 4 alone.
    QTest::newRow("a field") << 5 << "field" << QList<int>{Vpr} << QStringList{u"Вопрос"_qs} << 4 << 4;
    // Writing "4" into Cnt, already its default, announces nothing and changes nothing.
    QTest::newRow("a field to its own value") << 5 << "field" << QList<int>{Cnt} << QStringList{u"4"_qs} << -1 << -1;
    // Records 0 and 100 and field 24 are out of range: the write is dropped without a signal.
    QTest::newRow("record 0") << 0 << "field" << QList<int>{Sts} << QStringList{u"+"_qs} << -1 << -1;
    QTest::newRow("record 100") << 100 << "field" << QList<int>{Sts} << QStringList{u"+"_qs} << -1 << -1;
    QTest::newRow("field 24") << 5 << "field" << QList<int>{24} << QStringList{u"x"_qs} << -1 << -1;
    // Sts "-" and Hei1 + 2 "40" equal the defaults, so only Flg (column 3) and Sootv (column 22)
    // change. The single signal spans columns 3 to 22.
    QTest::newRow("a row: the span of its changed fields")
        << 99 << "row" << QList<int>{Flg, Sts, Hei1 + 2, Sootv}
        << QStringList{u"F"_qs, u"-"_qs, u"40"_qs, u"01NNNNNN"_qs} << 3 << 22;
    QTest::newRow("a row unchanged") << 1 << "row" << QList<int>{Sts} << QStringList{u"-"_qs} << -1 << -1;
    // Changing STS and BLS announces columns 1 to 24, from Sts's column to Bls's.
    QTest::newRow("saved keys, STS and BLS changed")
        << 3 << "keys" << QList<int>{Sts, Bls} << QStringList{u"+"_qs, u"7"_qs} << 1 << 24;
    // Changing RES alone announces only column 13.
    QTest::newRow("saved keys, RES changed")
        << 3 << "keys" << QList<int>{Res} << QStringList{u"VNNNNNNN"_qs} << 13 << 13;
}

void TestRecordTableModel::writes()
{
    QFETCH(int, number);
    QFETCH(QString, how);
    QFETCH(QList<int>, fields);
    QFETCH(QStringList, values);
    QFETCH(int, first);
    QFETCH(int, last);

    RecordTableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.fillDefaults();
    // A snapshot of all rows lets the test confirm that a refused write changes nothing and an
    // accepted one touches only its own row.
    const QVector<Row> before = model.rows();
    Row row = model.row(number);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    if (how == u"field") {
        model.setField(number, fields[0], values[0]);
    } else if (how == u"row") {
        for (int i = 0; i < fields.size(); ++i)
            row[fields[i]] = values[i];
        model.setRow(number, row);
    } else {
        // The keys are seeded from the current row. The pointer choice then sends each listed
        // field to sts or bls, and any other field to res.
        QuestionRecord keys;
        keys.number = number;
        keys.sts = row[Sts];
        keys.cnt = row[Cnt];
        keys.flg = row[Flg];
        keys.res = row[Res];
        keys.sootv = row[Sootv];
        keys.bls = row[Bls];
        for (int i = 0; i < fields.size(); ++i)
            *(fields[i] == Sts ? &keys.sts : fields[i] == Bls ? &keys.bls : &keys.res) = values[i];
        model.setKeys(keys);
    }

    if (first < 0) {
        QCOMPARE(changes.size(), 0);
        QCOMPARE(model.rows(), before);
        return;
    }
    // An accepted write emits exactly one dataChanged on row number - 1, spanning the expected
    // columns.
    QCOMPARE(changes.size(), 1);
    const auto from = changes[0][0].value<QModelIndex>();
    const auto to = changes[0][1].value<QModelIndex>();
    QCOMPARE(from.row(), number - 1);
    QCOMPARE(to.row(), number - 1);
    QCOMPARE(from.column(), first);
    QCOMPARE(to.column(), last);
    for (int i = 0; i < fields.size(); ++i)
        QCOMPARE(model.field(number, fields[i]), values[i]);
    // No other row moved.
    for (int n = 1; n <= 99; ++n)
        if (n != number)
            QCOMPARE(model.row(n), before[n - 1]);
}

QTEST_GUILESS_MAIN(TestRecordTableModel)
#include "tst_recordtablemodel.moc"
