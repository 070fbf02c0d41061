// Covers the points window through its controls: the values read on opening, the bounds shown
// only for sums, a double click on "До:" and the bound colours, the preview, and saving: the
// refusal of bounds that do not rise, "Не найдено изменений", and writes of only what changed.
#include "BallsForm.h"
#include "PropsHarness.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

// The test.ini every slot starts from: BALLS=2 is the stored points mode, so the form opens with
// rbBalls[2] checked. The save rows compare the file byte for byte against this text whenever they
// expect it unchanged.
const QString kTestIni = u"[AAA]\r\nDESC=Столицы\r\nBALLS=2\r\nTYPE=9\r\n[01]\r\nSTS=+\r\n"_qs;
// The [DESC] section holds the five result texts DS1 to DS5 and the four bounds BL1 to BL4 that
// fill eDS and seBL. The [03] section is not the form's, and the save rows expect it to stay in
// place ahead of [DESC] when app.ini is rewritten.
const QString kAppIni = u"[03]\r\nSTV0=x\r\n[DESC]\r\nDS1=Плохо\r\nDS2=Слабо\r\nDS3=Средне\r\nDS4=Хорошо\r\n"
                        u"DS5=Отлично\r\nBL1=10\r\nBL2=20\r\nBL3=30\r\nBL4=40\r\n"_qs;

} // namespace

// Each slot gets a fresh harness and a freshly shown form from init, so no slot sees another's
// edits or scripted replies.
class TestBallsForm : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void openingShowsStoredValues();
    void boundsFollowTheMode();
    void doubleClickSetsMaximum();
    void preview_data();
    void preview();
    void save_data();
    void save();
    void editRedrawsOnlyForNewMode();

private:
    // The form refers to h->ctx, so cleanup destroys the form before the harness.
    std::unique_ptr<PropsHarness> h;
    std::unique_ptr<BallsForm> form;
};

void TestBallsForm::init()
{
    h = std::make_unique<PropsHarness>(kTestIni, kAppIni);
    // Matches BALLS=2 in kTestIni; save expects ctx.balls to stay 2 whenever nothing was saved.
    h->ctx.balls = 2;
    form = std::make_unique<BallsForm>(h->ctx);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TestBallsForm::cleanup()
{
    // Fails the slot if a scripted reply was left unused or a dialog call did not fit the reply
    // queued for it.
    QVERIFY2(h->clean(), qPrintable(h->services.dialogs.errors().join(u'\n')));
    form.reset();
    h.reset();
}

void TestBallsForm::openingShowsStoredValues()
{
    QCOMPARE(form->windowTitle(), u"Подсчет баллов для текущего теста"_qs);
    QVERIFY(form->rbBalls[2]->isChecked());
    QCOMPARE(form->eDS[0]->text(), u"Плохо"_qs);
    QCOMPARE(form->eDS[4]->text(), u"Отлично"_qs);
    QCOMPARE(form->seBL[3]->value(), 40);
    // Each bound's maximum is one above the one before it (9896 for the first, 9899 for the
    // fourth), below the 9900 the label shows, so the bounds can still rise to the top.
    QCOMPARE(form->seBL[0]->maximum(), 9896);
    QCOMPARE(form->seBL[3]->maximum(), 9899);
    // An exact comparison: two spaces after "До" and a non-breaking space before "(max)".
    QCOMPARE(form->labMax->text(), u"До  9900\u00A0(max)"_qs);
    screenshot::save(form.get(), u"ballsform-sums"_qs);
}

void TestBallsForm::boundsFollowTheMode()
{
    QVERIFY(form->seBL[0]->isVisible());
    // Mode 1 is grades: the bounds, their "До:" labels and the maximum label must all hide;
    // clicking mode 2 again shows them.
    QTest::mouseClick(form->rbBalls[1], Qt::LeftButton);
    for (int i = 0; i < 4; ++i) {
        QVERIFY(!form->seBL[i]->isVisible());
        QVERIFY(!form->labDo[i]->isVisible());
    }
    QVERIFY(!form->labMax->isVisible());
    screenshot::save(form.get(), u"ballsform-grades"_qs);
    QTest::mouseClick(form->rbBalls[2], Qt::LeftButton);
    QVERIFY(form->labMax->isVisible());
}

void TestBallsForm::doubleClickSetsMaximum()
{
    // Before the double click the third bound has the plain white base.
    QCOMPARE(form->seBL[2]->palette().color(QPalette::Base), QColor(Qt::white));
    QTest::mouseDClick(form->labDo[2], Qt::LeftButton);
    QCOMPARE(form->seBL[2]->value(), 9898);
    // After the double click the bound holds its own maximum, 9898, and its base takes the form's
    // window colour, which marks a bound set to the top.
    QCOMPARE(form->seBL[2]->palette().color(QPalette::Base), form->palette().color(QPalette::Window));
}

void TestBallsForm::preview_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("bl3");
    QTest::addColumn<QString>("caption"); // of the message window; empty: none
    QTest::addColumn<QString>("message"); // of a box; empty: none
    // Bounds 10, 20, 30, 40 rise, so the preview opens one message window titled with the mode's
    // name and shows no box.
    QTest::newRow("sums") << 2 << 30 << u"Сумма баллов"_qs << QString();
    QTest::newRow("grades") << 1 << 20 << u"Оценка"_qs << QString();
    // Setting the third bound to 20 gives 10, 20, 20, 40, which does not rise strictly, so only
    // the refusal box appears.
    QTest::newRow("sums, bounds not rising")
        << 2 << 20 << QString() << u"Для типа \"Сумма баллов\" значения должны быть больше 0 и увеличиваться!"_qs;
    // Mode 0 gives neither a window nor a box.
    QTest::newRow("no points only beeps") << 0 << 30 << QString() << QString();
}

void TestBallsForm::preview()
{
    QFETCH(int, mode);
    QFETCH(int, bl3);
    QFETCH(QString, caption);
    QFETCH(QString, message);
    QTest::mouseClick(form->rbBalls[mode], Qt::LeftButton);
    form->seBL[2]->setValue(bl3);
    // A text longer than the field; the preview must carry it whole.
    form->eDS[3]->setText(u"Очень длинный итог теста, который в поле не виден целиком"_qs);
    QTest::mouseClick(form->sbPrev, Qt::LeftButton);
    const auto windows = h->services.dialogs.calls(ScriptedDialogs::Kind::MessageWindow);
    const auto boxes = h->services.dialogs.calls(ScriptedDialogs::Kind::Message);
    QCOMPARE(windows.size(), caption.isEmpty() ? 0 : 1);
    QCOMPARE(boxes.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QCOMPARE(boxes[0].text, message);
    if (caption.isEmpty())
        return;
    QCOMPARE(windows[0].title, caption);
    // For sums the fourth text covers one above the third bound up to the fourth: 30 + 1 = 31 to
    // 40. For grades it is the text for grade 4.
    const QString head = mode == 2 ? u"От 31 до 40 баллов"_qs : u"Итог теста на оценку 4"_qs;
    // The heading, a blank line and the text are joined with CRLF, as the message window receives
    // them.
    QVERIFY(
        windows[0].text.contains(head + u":\r\n\r\nОчень длинный итог теста, который в поле не виден целиком\r\n"_qs));
}

void TestBallsForm::save_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<int>>("bounds");
    QTest::addColumn<QString>("ds2");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("testIni"); // expected; empty: unchanged
    QTest::addColumn<QString>("appIni"); // expected; empty: unchanged
    // The same bounds as kAppIni, so with DS2 left as "Слабо" and mode 2 nothing differs from the
    // stored values.
    const QList<int> stored{10, 20, 30, 40};
    const QString ask = u"Сохранить изменения?"_qs;
    // Nothing changed: no question is asked, only "Не найдено изменений" is shown, and both files
    // stay as written.
    QTest::newRow("nothing changed") << 2 << stored << u"Слабо"_qs << QString() << u"Не найдено изменений"_qs
                                     << QString() << QString();
    // For sums, non-rising bounds are refused before any question, so no reply is queued and no
    // file changes.
    QTest::newRow("bounds 10, 20, 20, 40 refused for sums")
        << 2 << QList<int>{10, 20, 20, 40} << u"Слабо"_qs << QString()
        << u"Для типа \"Сумма баллов\" значения должны быть больше 0 и увеличиваться!"_qs << QString() << QString();
    // Grades accept the same non-rising bounds: test.ini gets BALLS=1 and app.ini gets BL3=20,
    // each rewritten with its other lines in order.
    QTest::newRow("the same bounds saved as they are for grades")
        << 1 << QList<int>{10, 20, 20, 40} << u"Слабо"_qs << u"yes"_qs << ask
        << u"[AAA]\r\nDESC=Столицы\r\nBALLS=1\r\nTYPE=9\r\n[01]\r\nSTS=+\r\n"_qs
        << u"[03]\r\nSTV0=x\r\n[DESC]\r\nDS1=Плохо\r\nDS2=Слабо\r\nDS3=Средне\r\nDS4=Хорошо\r\nDS5=Отлично\r\nBL1="
           u"10\r\n"
           u"BL2=20\r\nBL3=20\r\nBL4=40\r\n"_qs;
    // Only a text changed, so only app.ini is rewritten and test.ini stays byte-identical.
    QTest::newRow("one text changed: only DS2 written")
        << 2 << stored << u"Удовлетворительно"_qs << u"yes"_qs << ask << QString()
        << u"[03]\r\nSTV0=x\r\n[DESC]\r\nDS1=Плохо\r\nDS2=Удовлетворительно\r\nDS3=Средне\r\nDS4=Хорошо\r\n"
           u"DS5=Отлично\r\nBL1=10\r\nBL2=20\r\nBL3=30\r\nBL4=40\r\n"_qs;
    // Only the mode changed, so only test.ini is rewritten.
    QTest::newRow("only the mode changed")
        << 0 << stored << u"Слабо"_qs << u"yes"_qs << ask
        << u"[AAA]\r\nDESC=Столицы\r\nBALLS=0\r\nTYPE=9\r\n[01]\r\nSTS=+\r\n"_qs << QString();
    // Answering no writes nothing, keeps the form open and leaves ctx.balls at 2.
    QTest::newRow("declined") << 0 << stored << u"Слабо"_qs << u"no"_qs << ask << QString() << QString();
}

void TestBallsForm::save()
{
    QFETCH(int, mode);
    QFETCH(QList<int>, bounds);
    QFETCH(QString, ds2);
    QFETCH(QString, answer);
    QFETCH(QString, message);
    QFETCH(QString, testIni);
    QFETCH(QString, appIni);
    QTest::mouseClick(form->rbBalls[mode], Qt::LeftButton);
    for (int i = 0; i < 4; ++i)
        form->seBL[i]->setValue(bounds[i]);
    form->eDS[1]->setText(ds2);
    // Replies are queued before the click because the scripted dialogs answer in order at the
    // moment the form asks.
    if (answer == u"yes")
        h->services.dialogs.yes();
    else if (answer == u"no")
        h->services.dialogs.no();
    QTest::mouseClick(form->sbApply, Qt::LeftButton);

    // Every row shows exactly one message: the question, the refusal or the no-changes note.
    QCOMPARE(h->messages(), QStringList{message});
    if (!answer.isEmpty())
        QCOMPARE(h->services.dialogs.last()->title, u"Сохранить"_qs);
    // Both files are compared as Windows-1251 bytes, the encoding the fixture writes them in.
    QCOMPARE(h->bytes(u"test.ini"_qs), cp1251::encode(testIni.isEmpty() ? kTestIni : testIni));
    QCOMPARE(h->bytes(u"app.ini"_qs), cp1251::encode(appIni.isEmpty() ? kAppIni : appIni));
    const bool saved = answer == u"yes";
    // Only a confirmed save closes the form.
    QCOMPARE(form->isVisible(), !saved);
    QCOMPARE(h->ctx.balls, saved ? mode : 2);
}

// edit returns whether the points button needs redrawing: false after a saved text with the same
// mode, true once the mode changed.
void TestBallsForm::editRedrawsOnlyForNewMode()
{
    // A saved text with the same mode: the points button needs no new drawing.
    whenShown<BallsForm>([this](BallsForm *f) {
        f->eDS[0]->setText(u"Неудовлетворительно"_qs);
        h->services.dialogs.yes();
        QTest::mouseClick(f->sbApply, Qt::LeftButton);
    });
    QVERIFY(!BallsForm::edit(h->ctx, nullptr));
    whenShown<BallsForm>([this](BallsForm *f) {
        QTest::mouseClick(f->rbBalls[1], Qt::LeftButton);
        h->services.dialogs.yes();
        QTest::mouseClick(f->sbApply, Qt::LeftButton);
    });
    QVERIFY(BallsForm::edit(h->ctx, nullptr));
    QCOMPARE(h->ctx.balls, 1);
    // Without an open test file nothing opens.
    h->ctx.setTestFile(h->folder + u"нет/test.ini"_qs);
    QVERIFY(!BallsForm::edit(h->ctx, nullptr));
}

// Builds a main that runs every slot of the class with a QApplication, as the widget tests need.
QTEST_MAIN(TestBallsForm)
#include "tst_ballsform.moc"
