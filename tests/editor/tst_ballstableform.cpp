// Covers the per-answer points window and its command: the refusal for other kinds, the button
// hidden for other points values, the single maximum checked on saving with the correct answer
// named in the question, "Обнулить", the import from another record, and the write to
// Ballstab.ini with its message.
#include "BallsTableForm.h"
#include "PropsHarness.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace {

// Record 02 is of the radio-button kind (FLG=R) with BLS=-1, the points value at which the
// per-answer table is used.
const QString kTestIni = u"[AAA]\r\nDESC=Столицы\r\nBALLS=1\r\n[02]\r\nSTS=+\r\nFLG=R\r\nBLS=-1\r\n"_qs;
// Ballstab.ini keeps up to eight values per record as BLSTBL1 to BLSTBL8. Record 07 lists only
// two, and importing it yields 5, 90 and six zeros, so missing keys count as zero.
const QString kPoints = u"[02]\r\nBLSTBL1=0\r\nBLSTBL2=40\r\nBLSTBL3=10\r\n[07]\r\nBLSTBL1=5\r\nBLSTBL2=90\r\n"_qs;

using Values = AnswerPoints::Values;

} // namespace

// Lets Values be used as a QTest data column and fetched with QFETCH.
Q_DECLARE_METATYPE(Values)

class TestBallsTableForm : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void commandRefusesOrHides_data();
    void commandRefusesOrHides();
    void save_data();
    void save();
    void zeroAndImport();
    void commandWritesPoints();

private:
    // Sets all eight spin boxes, so v must hold eight values.
    void setValues(BallsTableForm &f, const Values &v);
    std::unique_ptr<PropsHarness> h;
};

void TestBallsTableForm::init()
{
    h = std::make_unique<PropsHarness>(kTestIni, QString(), 2);
    // Written after the harness exists, because the harness makes the folder.
    fixture::writeCp1251(h->folder + u"Ballstab.ini"_qs, kPoints);
}

void TestBallsTableForm::cleanup()
{
    QVERIFY2(h->clean(), qPrintable(h->services.dialogs.errors().join(u'\n')));
    h.reset();
}

void TestBallsTableForm::setValues(BallsTableForm &f, const Values &v)
{
    for (int k = 0; k < 8; ++k)
        f.seBal[k]->setValue(v[k]);
}

void TestBallsTableForm::commandRefusesOrHides_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("message");
    // The flags and matching kinds are refused with the same message, and no window opens.
    QTest::newRow("flags") << int(AnswerKind::F) << -1 << int(BallsTableForm::Outcome::Refused)
                           << u"Для каждого ответа баллы можно установить только при выборе \"Радиокнопки\""_qs;
    QTest::newRow("matching") << int(AnswerKind::S) << -1 << int(BallsTableForm::Outcome::Refused)
                              << u"Для каждого ответа баллы можно установить только при выборе \"Радиокнопки\""_qs;
    // Any points value other than -1 only hides the button; nothing is shown.
    QTest::newRow("points 5") << int(AnswerKind::R) << 5 << int(BallsTableForm::Outcome::HideButton) << QString();
    // -7 is treated as -1, so the window opens and is cancelled, giving Closed.
    QTest::newRow("points below -1 count as -1")
        << int(AnswerKind::R) << -7 << int(BallsTableForm::Outcome::Closed) << QString();
}

void TestBallsTableForm::commandRefusesOrHides()
{
    QFETCH(int, kind);
    QFETCH(int, points);
    QFETCH(int, outcome);
    QFETCH(QString, message);
    // Only the Closed row opens the window, so only it queues the Cancel click; an action queued
    // for the other rows would never run.
    if (outcome == int(BallsTableForm::Outcome::Closed))
        whenShown<BallsTableForm>([](BallsTableForm *f) { QTest::mouseClick(f->butCancel, Qt::LeftButton); });
    QCOMPARE(int(BallsTableForm::edit(h->ctx, AnswerKind(kind), points, nullptr)), outcome);
    QCOMPARE(h->messages(), message.isEmpty() ? QStringList() : QStringList{message});
    // No outcome touches Ballstab.ini, including a cancelled window.
    QCOMPARE(h->bytes(u"Ballstab.ini"_qs), cp1251::encode(kPoints));
}

void TestBallsTableForm::save_data()
{
    QTest::addColumn<Values>("values");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("message");
    // Saving needs exactly one answer holding the largest value.
    const QString noMax = u"Ошибка! Должен быть ОДИН вариант с максимальным числом баллов"_qs;
    // All eight are zero, so eight answers tie for the maximum.
    QTest::newRow("all zero") << Values{} << QString() << noMax;
    // Answers 1 and 2 tie at 30.
    QTest::newRow("30, 30, 10") << Values{30, 30, 10, 0, 0, 0, 0, 0} << QString() << noMax;
    // The single maximum, 5, is at index 3, and the question names it as answer 4: answers are
    // numbered from 1.
    QTest::newRow("answer 4 alone") << Values{0, 0, 0, 5, 0, 0, 0, 0} << u"yes"_qs
                                    << u"Сохранить баллы для КАЖДОГО ответа данного вопроса?\rНомер правильного: 4"_qs;
    // The maximum 70 at index 2 is named as answer 3; the reply is no.
    QTest::newRow("declined") << Values{0, 0, 70, 50, 0, 0, 0, 0} << u"no"_qs
                              << u"Сохранить баллы для КАЖДОГО ответа данного вопроса?\rНомер правильного: 3"_qs;
}

void TestBallsTableForm::save()
{
    QFETCH(Values, values);
    QFETCH(QString, answer);
    QFETCH(QString, message);
    // Set before the form is built so the form reads them into seBal, which the check on seBal[1]
    // relies on.
    h->ctx.rec.points.points = {0, 40, 10, 0, 0, 0, 0, 0};
    BallsTableForm f(h->ctx);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.windowTitle(), u"Баллы за каждый ответ"_qs);
    QCOMPARE(f.seBal[1]->value(), 40);
    screenshot::save(&f, u"ballstableform"_qs);
    setValues(f, values);
    if (answer == u"yes")
        h->services.dialogs.yes();
    else if (answer == u"no")
        h->services.dialogs.no();
    QTest::mouseClick(f.butOk, Qt::LeftButton);
    // In the tie rows only the error is shown, and the dialog keeps its default Rejected result.
    QCOMPARE(h->messages(), QStringList{message});
    const bool kept = answer == u"yes";
    QCOMPARE(f.result(), kept ? int(QDialog::Accepted) : int(QDialog::Rejected));
    // The record's points change only when the save is confirmed.
    QCOMPARE(h->ctx.rec.points.points, kept ? values : (Values{0, 40, 10, 0, 0, 0, 0, 0}));
}

void TestBallsTableForm::zeroAndImport()
{
    h->ctx.rec.points.points = {0, 40, 10, 0, 0, 0, 0, 0};
    BallsTableForm f(h->ctx);
    f.show();
    // The window must be active because the test checks keyboard focus after "Обнулить".
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // "Обнулить" sets all eight values to zero and puts focus on the first box.
    QTest::mouseClick(f.sbObn, Qt::LeftButton);
    QCOMPARE(f.values(), Values{});
    QVERIFY(f.seBal[0]->hasFocus());

    // The current record's own number is refused, and the values stay zero.
    h->services.dialogs.text(u"2"_qs); // its own number: a beep
    QTest::mouseClick(f.sbImp, Qt::LeftButton);
    QCOMPARE(f.values(), Values{});
    // Importing record 7 copies its stored values; its missing BLSTBL3 to BLSTBL8 arrive as zeros.
    h->services.dialogs.text(u"7"_qs);
    QTest::mouseClick(f.sbImp, Qt::LeftButton);
    QCOMPARE(f.values(), (Values{5, 90, 0, 0, 0, 0, 0, 0}));
    // The number prompt appears once per import, excluding the current record 2, and the last
    // message names record 07 with two digits.
    QCOMPARE(h->messages(), (QStringList{u"от 1 до 99, кроме 2"_qs, u"от 1 до 99, кроме 2"_qs,
                                         u"Импортированы баллы из вопроса номер 07"_qs}));
}

void TestBallsTableForm::commandWritesPoints()
{
    // The points are read from Ballstab.ini the first time, shown, saved and written back.
    whenShown<BallsTableForm>([this](BallsTableForm *f) {
        QCOMPARE(f->values(), (Values{0, 40, 10, 0, 0, 0, 0, 0}));
        f->seBal[7]->setValue(100);
        h->services.dialogs.yes();
        QTest::mouseClick(f->butOk, Qt::LeftButton);
    });
    // The record's points were not loaded before; edit reads them from Ballstab.ini, shows them,
    // and sets pointsLoaded.
    QCOMPARE(BallsTableForm::edit(h->ctx, AnswerKind::R, -1, nullptr), BallsTableForm::Outcome::Saved);
    QVERIFY(h->ctx.rec.pointsLoaded);
    QCOMPARE(h->messages().last(), u"Баллы для ответов сохранены.\rТеперь нажмите \"Сохранить\" для сохранения Общих "
                                   u"баллов (минус 1),\rтип выбора \"Радиокнопки\" и флажок правильного ответа."_qs);
    const QString text = h->text(u"Ballstab.ini"_qs);
    // Record 02 is rewritten in its place with the new BLSTBL8, and record 07's section stays last
    // and unchanged.
    QVERIFY(text.startsWith(u"[02]\r\nBLSTBL1=0\r\nBLSTBL2=40\r\nBLSTBL3=10\r\n"_qs));
    QVERIFY(text.contains(u"BLSTBL8=100\r\n"_qs));
    QVERIFY(text.endsWith(u"[07]\r\nBLSTBL1=5\r\nBLSTBL2=90\r\n"_qs));
}

QTEST_MAIN(TestBallsTableForm)
#include "tst_ballstableform.moc"
