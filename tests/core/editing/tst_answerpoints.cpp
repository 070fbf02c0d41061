// Covers the per-answer points rules: the single maximum that names the correct answer, the
// limits, the refusal for other kinds, and the values written to and read from Ballstab.ini.
#include "Fixture.h"

#include "editing/AnswerPoints.h"
#include "files/TestFolder.h"

#include <QTemporaryDir>
#include <QtTest>

using Values = AnswerPoints::Values;
// Registering the eight-value array as a metatype lets it serve as a data column that QFETCH can
// read back.
Q_DECLARE_METATYPE(Values)

class TestAnswerPoints : public QObject
{
    Q_OBJECT
private slots:
    void singleMax_data();
    void singleMax();
    void clampAndKind();
    void saveAndRead();
};

// Each row pairs eight answer values with the 1-based number of the single strict maximum, or 0
// when there is no such maximum. For example, {0,0,70,50,…} names answer 3, while {30,30,10,…} and
// {0,0,50,50,…} share their maximum and name none. In "negative only" the maximum −1 is held by
// seven answers, so it also gives 0.
void TestAnswerPoints::singleMax_data()
{
    QTest::addColumn<Values>("values");
    QTest::addColumn<int>("correct");
    QTest::newRow("all zero") << Values{} << 0;
    QTest::newRow("shared maximum") << Values{30, 30, 10, 0, 0, 0, 0, 0} << 0;
    QTest::newRow("answer 4 alone") << Values{0, 0, 0, 5, 0, 0, 0, 0} << 4;
    QTest::newRow("first of eight") << Values{100, 99, 99, 0, 0, 0, 0, 0} << 1;
    QTest::newRow("last of eight") << Values{1, 2, 3, 4, 5, 6, 7, 8} << 8;
    QTest::newRow("two halves") << Values{0, 0, 50, 50, 0, 0, 0, 0} << 0;
    QTest::newRow("70 over 50") << Values{0, 0, 70, 50, 0, 0, 0, 0} << 3;
    QTest::newRow("negative only") << Values{-1, -1, -2, -1, -1, -1, -1, -1} << 0;
}

void TestAnswerPoints::singleMax()
{
    QFETCH(Values, values);
    QFETCH(int, correct);
    QCOMPARE(AnswerPoints::singleMax(values), correct);
}

void TestAnswerPoints::clampAndKind()
{
    // Clamping works in place and keeps each value within 0..100: −3 becomes 0, while 101 and 250
    // become 100.
    Values v{-3, 0, 100, 101, 5, 0, 0, 250};
    AnswerPoints::clamp(v);
    QCOMPARE(v, (Values{0, 0, 100, 100, 5, 0, 0, 100}));
    // Only the radio-button kind R gets an empty refusal. Every other kind, None included, gets
    // the same message.
    QVERIFY(AnswerPoints::openRefusal(AnswerKind::R).isEmpty());
    for (AnswerKind k : {AnswerKind::F, AnswerKind::S, AnswerKind::V, AnswerKind::Z, AnswerKind::None})
        QCOMPARE(AnswerPoints::openRefusal(k),
                 u"Для каждого ответа баллы можно установить только при выборе \"Радиокнопки\""_qs);
    // The question joins its two lines with a bare \r and ends with the number of the correct
    // answer.
    QCOMPARE(AnswerPoints::saveQuestion(4),
             u"Сохранить баллы для КАЖДОГО ответа данного вопроса?\rНомер правильного: 4"_qs);
}

void TestAnswerPoints::saveAndRead()
{
    QTemporaryDir dir;
    const QString file = TestFolder::filePath(dir.path(), TestFolder::kPointsIni);
    // Record 02 holds a valid value and record 07 holds a non-number, so both reading rules and
    // the keeping of other sections can be checked.
    QVERIFY(fixture::writeCp1251(file, u"[02]\r\nBLSTBL1=9\r\n[07]\r\nBLSTBL3=abc\r\n"_qs));
    // Record 07's only key has a non-numeric value, and the others are absent, so every value
    // reads as zero.
    QCOMPARE(AnswerPoints::read(dir.path(), 7), Values{}); // missing and non-numbers read 0
    QVERIFY(AnswerPoints::save(dir.path(), 7, Values{0, 0, 70, 50, 0, 0, 0, 10}));
    QCOMPARE(AnswerPoints::read(dir.path(), 7), (Values{0, 0, 70, 50, 0, 0, 0, 10}));
    // The key BLSTBL1 maps to index 0 of the values.
    QCOMPARE(AnswerPoints::read(dir.path(), 2)[0], 9);
    const QByteArray bytes = fixture::readAll(file);
    // Saving record 07 must leave the bytes of section [02] unchanged at the front of the file.
    QVERIFY(bytes.startsWith("[02]\r\nBLSTBL1=9\r\n[07]\r\n")); // the other record is kept
}

QTEST_GUILESS_MAIN(TestAnswerPoints)
#include "tst_answerpoints.moc"
