// Covers the points window's rules: the bounds check of the sum bands, the preview heads, the
// save verdict ("Не найдено изменений", refusals) and a save that writes only what changed.
#include "Fixture.h"

#include "editing/PointsEdit.h"
#include "files/IniFile.h"
#include "files/TestFolder.h"

#include <QTemporaryDir>
#include <QtTest>

using Bounds = std::array<int, 4>;
// Registering the four-bound array lets it serve as a test data column.
Q_DECLARE_METATYPE(Bounds)

class TestPointsEdit : public QObject
{
    Q_OBJECT
private slots:
    void isSum_data();
    void isSum();
    void previewSums();
    void previewGradesAndNone();
    void check_data();
    void check();
    void saveWritesOnlyChanges_data();
    void saveWritesOnlyChanges();
};

// Bounds are valid only when strictly rising and above zero. Values are first clamped per position
// to at most 9896..9899, so 9999s become 9897, 9898 and 9899 while 9000 stays. A negative value
// becomes 0, which then fails the check.
void TestPointsEdit::isSum_data()
{
    QTest::addColumn<Bounds>("bounds");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<Bounds>("clamped");
    QTest::newRow("rising") << Bounds{10, 20, 30, 40} << true << Bounds{10, 20, 30, 40};
    QTest::newRow("two equal") << Bounds{10, 20, 20, 40} << false << Bounds{10, 20, 20, 40};
    QTest::newRow("a zero") << Bounds{0, 20, 30, 40} << false << Bounds{0, 20, 30, 40};
    QTest::newRow("falling") << Bounds{40, 30, 20, 10} << false << Bounds{40, 30, 20, 10};
    QTest::newRow("at the limits") << Bounds{9896, 9897, 9898, 9899} << true << Bounds{9896, 9897, 9898, 9899};
    QTest::newRow("above the limits are brought down")
        << Bounds{9000, 9999, 9999, 9999} << true << Bounds{9000, 9897, 9898, 9899};
    QTest::newRow("negative becomes 0") << Bounds{-5, 2, 3, 4} << false << Bounds{0, 2, 3, 4};
}

void TestPointsEdit::isSum()
{
    QFETCH(Bounds, bounds);
    QFETCH(bool, valid);
    QFETCH(Bounds, clamped);
    // isSum takes the bounds by reference and clamps them in place, which the next line checks.
    QCOMPARE(PointsEdit::isSum(bounds), valid);
    QCOMPARE(bounds, clamped);
}

void TestPointsEdit::previewSums()
{
    ResultTexts t;
    // Five texts go with the five bands that four bounds divide.
    t.ds = {u"Плохо"_qs, u"Слабо"_qs, u"Средне"_qs, u"Хорошо"_qs, u"Отлично"_qs};
    t.bl = {10, 20, 30, 40};
    const auto p = PointsEdit::preview(2, t);
    QVERIFY(p);
    QCOMPARE(p->caption, u"Сумма баллов"_qs);
    QVERIFY(p->refusal.isEmpty());
    // The first band starts at 0, and each later band starts one past the previous bound: 10 gives
    // "От 11". The last band ends at 9900(max).
    QVERIFY(p->text.startsWith(u"От 0 до 10 баллов:\r\n\r\nПлохо\r\n\r\nОт 11 до 20 баллов:\r\n\r\nСлабо\r\n"_qs));
    QVERIFY(p->text.contains(u"От 31 до 40 баллов:\r\n\r\nХорошо\r\n"_qs));
    QVERIFY(p->text.contains(u"От 41 до 9900(max) баллов:\r\n\r\nОтлично\r\n"_qs));

    t.bl = {10, 20, 20, 40};
    // Equal bounds in sum mode still return a preview, but it carries the sum refusal and no text.
    const auto refused = PointsEdit::preview(2, t);
    QVERIFY(refused);
    QCOMPARE(refused->refusal, QString::fromUtf16(PointsEdit::kSumRefusal));
    QVERIFY(refused->text.isEmpty());
}

void TestPointsEdit::previewGradesAndNone()
{
    ResultTexts t;
    t.ds[4] = u"Пять"_qs;
    // In grade mode the bounds are not checked, so equal bounds are allowed.
    t.bl = {10, 20, 20, 40}; // not checked for grades
    const auto p = PointsEdit::preview(1, t);
    QVERIFY(p);
    QCOMPARE(p->caption, u"Оценка"_qs);
    // An empty grade-1 text leaves an empty line after its heading.
    QVERIFY(p->text.startsWith(u"Итог теста на оценку 1:\r\n\r\n\r\n"_qs));
    QVERIFY(p->text.contains(u"Итог теста на оценку 5:\r\n\r\nПять\r\n"_qs));
    // Mode 0 returns no preview at all.
    QVERIFY(!PointsEdit::preview(0, t)); // a beep
}

void TestPointsEdit::check_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("testMode");
    QTest::addColumn<Bounds>("bounds");
    QTest::addColumn<QString>("ds3");
    QTest::addColumn<int>("verdict");
    QTest::addColumn<QString>("message");
    // Each row compares the edited mode, bounds and third text against a stored state of mode
    // testMode with bounds 10/20/30/40 and text "Средне".
    const Bounds stored{10, 20, 30, 40};
    const QString noChange = u"Не найдено изменений"_qs;
    const QString ask = u"Сохранить изменения?"_qs;
    const QString sum = QString::fromUtf16(PointsEdit::kSumRefusal);
    QTest::newRow("nothing changed") << 2 << 2 << stored << u"Средне"_qs << int(PointsEdit::Verdict::NoChanges)
                                     << noChange;
    QTest::newRow("mode changed") << 1 << 2 << stored << u"Средне"_qs << int(PointsEdit::Verdict::Ask) << ask;
    QTest::newRow("a text changed") << 2 << 2 << stored << u"Так себе"_qs << int(PointsEdit::Verdict::Ask) << ask;
    QTest::newRow("a bound changed") << 2 << 2 << Bounds{10, 20, 35, 40} << u"Средне"_qs
                                     << int(PointsEdit::Verdict::Ask) << ask;
    // The bounds are checked before changes: equal bounds in sum mode are refused even though a
    // bound changed.
    QTest::newRow("equal bounds refused for sums")
        << 2 << 2 << Bounds{10, 20, 20, 40} << u"Средне"_qs << int(PointsEdit::Verdict::Refused) << sum;
    QTest::newRow("equal bounds kept for grades")
        << 1 << 1 << Bounds{10, 20, 20, 40} << u"Средне"_qs << int(PointsEdit::Verdict::Ask) << ask;
    QTest::newRow("no points, nothing changed")
        << 0 << 0 << stored << u"Средне"_qs << int(PointsEdit::Verdict::NoChanges) << noChange;
}

void TestPointsEdit::check()
{
    QFETCH(int, mode);
    QFETCH(int, testMode);
    QFETCH(Bounds, bounds);
    QFETCH(QString, ds3);
    QFETCH(int, verdict);
    QFETCH(QString, message);
    ResultTexts stored;
    stored.ds = {u"Плохо"_qs, u"Слабо"_qs, u"Средне"_qs, u"Хорошо"_qs, u"Отлично"_qs};
    stored.bl = {10, 20, 30, 40};
    ResultTexts now = stored;
    now.ds[2] = ds3;
    now.bl = bounds;
    const PointsEdit::Verdict v = PointsEdit::check(mode, testMode, now, stored);
    QCOMPARE(int(v.kind), verdict);
    QCOMPARE(v.message, message);
}

void TestPointsEdit::saveWritesOnlyChanges_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("testIni");
    QTest::addColumn<QString>("appIni");
    const QString test = u"[AAA]\r\nDESC=Тест\r\nBALLS=1\r\nTYPE=3\r\n"_qs;
    const QString app = u"[DESC]\r\nDS1=Плохо\r\nDS2=Слабо\r\nBL1=10\r\nBL2=20\r\n[01]\r\nSTV0=x\r\n"_qs;
    // Only DS2 and BL2 change; DS3..DS5 and BL3, BL4 were missing and stay missing as they are
    // unchanged (empty and 0).
    QTest::newRow("same mode: test.ini untouched")
        << 1 << test << u"[DESC]\r\nDS1=Плохо\r\nDS2=Хорошо\r\nBL1=10\r\nBL2=25\r\n[01]\r\nSTV0=x\r\n"_qs;
    // A changed mode rewrites BALLS in place and keeps the other keys in their order.
    QTest::newRow("new mode written in place")
        << 2 << u"[AAA]\r\nDESC=Тест\r\nBALLS=2\r\nTYPE=3\r\n"_qs
        << u"[DESC]\r\nDS1=Плохо\r\nDS2=Хорошо\r\nBL1=10\r\nBL2=25\r\n[01]\r\nSTV0=x\r\n"_qs;
}

void TestPointsEdit::saveWritesOnlyChanges()
{
    QFETCH(int, mode);
    QFETCH(QString, testIni);
    QFETCH(QString, appIni);
    QTemporaryDir dir;
    const QString testFile = TestFolder::filePath(dir.path(), TestFolder::kTestIni);
    const QString appFile = TestFolder::filePath(dir.path(), TestFolder::kAppIni);
    QVERIFY(fixture::writeCp1251(testFile, u"[AAA]\r\nDESC=Тест\r\nBALLS=1\r\nTYPE=3\r\n"_qs));
    QVERIFY(fixture::writeCp1251(appFile,
                                 u"[DESC]\r\nDS1=Плохо\r\nDS2=Слабо\r\nBL1=10\r\nBL2=20\r\n[01]\r\nSTV0=x\r\n"_qs));

    // The stored state is read from the folder, so the missing BL3 and BL4 read as 0 and the
    // missing DS3..DS5 as empty.
    const ResultTexts stored = TestFolder::readResultTexts(dir.path());
    ResultTexts now = stored;
    now.ds[1] = u"Хорошо"_qs;
    // Setting BL3 and BL4 to 0 matches what was read, so those keys are not written.
    now.bl = {10, 25, 0, 0};
    // The 1 is the stored mode, matching BALLS=1 in the test file. The mode column then decides
    // whether BALLS changes.
    QVERIFY(PointsEdit::save(testFile, dir.path(), mode, 1, now, stored));

    // Whole files are compared byte for byte, so any extra key, reordering or change of line
    // ending fails.
    QCOMPARE(fixture::readAll(testFile), cp1251::encode(testIni));
    QCOMPARE(fixture::readAll(appFile), cp1251::encode(appIni));
}

QTEST_GUILESS_MAIN(TestPointsEdit)
#include "tst_pointsedit.moc"
