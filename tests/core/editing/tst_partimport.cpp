// Covers what the import window loads from another part of the open test: the text file of a
// question or an answer, the description and height from the question table's row, the source
// label, and the refusal when the text file is missing.
#include "editing/PartImport.h"
#include "Fixture.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace RecordRows;

class TestPartImport : public QObject
{
    Q_OBJECT
private slots:
    void load_data();
    void load();
};

void TestPartImport::load_data()
{
    QTest::addColumn<int>("record");
    QTest::addColumn<int>("part");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("label");
    // Record 12 maps to row index 11. Answer 3 takes its description from Otv1+2 and its height
    // from Hei1+2 (70); the label names both the question and the answer.
    QTest::newRow("answer 3 of record 12") << 12 << 3 << "Третий"
                                           << "70"
                                           << "Тест;  Вопрос: 12; Ответ: 3";
    QTest::newRow("question of record 12") << 12 << 0 << "Столицы"
                                           << "200"
                                           << "Тест;  Вопрос: 12";
    // Answer 4's height cell holds "abc", so the height falls back to 40. Its description was
    // never set and reads "-".
    QTest::newRow("height not a number: 40") << 12 << 4 << "-"
                                             << "40"
                                             << "Тест;  Вопрос: 12; Ответ: 4";
    // Record 13's question height is "x", which falls back to 160 for a question.
    QTest::newRow("question height not a number: 160") << 13 << 0 << "Другой"
                                                       << "160"
                                                       << "Тест;  Вопрос: 13";
    // Record 120 is brought down to 99 and part 9 to 8. The text file written for record 99,
    // answer 8 is the one found.
    QTest::newRow("numbers out of range are brought in") << 120 << 9 << "-"
                                                         << "40"
                                                         << "Тест;  Вопрос: 99; Ответ: 8";
    // Answer 5 of record 12 has no text file. An empty label marks this refusal row.
    QTest::newRow("missing text") << 12 << 5 << ""
                                  << ""
                                  << "";
}

void TestPartImport::load()
{
    QFETCH(int, record);
    QFETCH(int, part);
    QTemporaryDir dir;
    const QString folder = dir.path() + u"/"_qs;
    // The table holds one default row per record, 99 in all, indexed by record number minus one.
    QVector<Row> rows(99, defaults());
    rows[11][Vpr] = u"Столицы"_qs;
    rows[11][Hei0] = u"200"_qs;
    rows[11][Otv1 + 2] = u"Третий"_qs;
    rows[11][Hei1 + 2] = u"70"_qs;
    rows[11][Hei1 + 3] = u"abc"_qs;
    rows[12][Vpr] = u"Другой"_qs;
    rows[12][Hei0] = u"x"_qs;
    // Text files exist for record 12's question (part 0) and answers 3 and 4, but not answer 5.
    for (const int k : {0, 3, 4})
        QVERIFY(fixture::writeCp1251(k == 0 ? TestFolder::questionTextPath(folder, 12)
                                            : TestFolder::answerTextPath(folder, 12, k),
                                     u"{\\rtf1 x}"_qs));
    QVERIFY(fixture::writeCp1251(TestFolder::questionTextPath(folder, 13), u"{\\rtf1 x}"_qs));
    QVERIFY(fixture::writeCp1251(TestFolder::answerTextPath(folder, 99, 8), u"{\\rtf1 x}"_qs));

    PartImport::Source s;
    QString error;
    const bool loaded = PartImport::load(folder, rows, u"Тест"_qs, record, part, &s, &error);
    QFETCH(QString, label);
    if (label.isEmpty()) {
        QVERIFY(!loaded);
        QCOMPARE(error, u"Не найден файл RTF с заданными установками."_qs);
        return;
    }
    QVERIFY(loaded);
    QTEST(s.description, "description");
    QTEST(s.height, "height");
    QCOMPARE(s.label, label);
    QVERIFY(QFileInfo::exists(s.file));
    // height() parses a numeric string as it stands and returns 40 for a non-number.
    QCOMPARE(PartImport::height(s.height), s.height.toInt());
    QCOMPARE(PartImport::height(u"abc"_qs), 40);
}

QTEST_GUILESS_MAIN(TestPartImport)
#include "tst_partimport.moc"
