// A teacher sets up a test scored by sum through Vericraft's main window and its property
// windows: the points window (sum of points, five result texts, four bounds), a radio-button
// record whose points come from the per-answer points window, a flags record, a checked
// typed-text record whose check word is written in the list window, the save type from the
// shared chooser, an own picture from the picture window, the comment, the analysis type, the
// additional information and a new description. The folder is then run through the tester's
// own run code, which must give the band, the points and the result text the teacher set.
#include "BallsForm.h"
#include "BallsTableForm.h"
#include "CommForm.h"
#include "EditForm.h"
#include "ImgForm.h"
#include "PropsHarness.h"
#include "RecordClicks.h"
#include "SootvForm.h"

#include "run/ReportComposer.h"
#include "run/ReportRecorder.h"
#include "run/TestRun.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

class TestWholeScoring : public QObject
{
    Q_OBJECT
private slots:
    void sumScoringFromTheWindows();

private:
    void openNewTest();
    void setPointsMode();
    // Selects the record's row and gives the question its description, as the rich-text
    // editor does after writing the question's text.
    void selectRecord(int number, const QString &description);
    void saveRecord(int number);
    void radioRecordWithPointsTable();
    void flagsRecord();
    void checkedTypingRecord();
    void properties();
    void runAsTheTester();

    std::unique_ptr<PropsHarness> h;
    std::unique_ptr<EditForm> form;
    QString picture;
};

void TestWholeScoring::openNewTest()
{
    // A test as the chooser creates it, opened in the main window.
    h = std::make_unique<PropsHarness>(QString());
    QVERIFY(QFile::remove(h->folder + u"test.ini"_qs));
    QVERIFY(QDir(h->folder).removeRecursively());
    QVERIFY(TestFolder::createTest(h->home + u"Testes/География/"_qs, u"География: сумма"_qs, u"capitals"_qs));
    form = std::make_unique<EditForm>(h->ctx);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    h->ctx.setTestFile(h->folder + u"test.ini"_qs);
    form->openTest();
    QCOMPARE(form->records().rowCount(), 99);
    QCOMPARE(form->sbBalls->text(), u"Нет баллов"_qs);
}

void TestWholeScoring::setPointsMode()
{
    whenShown<BallsForm>([this](BallsForm *f) {
        QTest::mouseClick(f->rbBalls[2], Qt::LeftButton);
        const QStringList texts{u"Плохо"_qs, u"Слабо"_qs, u"Средне"_qs, u"Хорошо"_qs, u"Отлично"_qs};
        const int bounds[4] = {10, 30, 50, 70};
        for (int i = 0; i < 5; ++i)
            f->eDS[i]->setText(texts[i]);
        for (int i = 0; i < 4; ++i)
            f->seBL[i]->setValue(bounds[i]);
        h->services.dialogs.yes();
        QTest::mouseClick(f->sbApply, Qt::LeftButton);
    });
    QTest::mouseClick(form->sbBalls, Qt::LeftButton);
    QCOMPARE(form->sbBalls->text(), u"Сумма баллов"_qs);
    QCOMPARE(h->ctx.balls, 2);
}

void TestWholeScoring::selectRecord(int number, const QString &description)
{
    clickRecord(*form, number);
    QCOMPARE(h->ctx.record, number);
    h->ctx.rec.part = 0;
    QVERIFY(form->savePart(160, description));
    QCOMPARE(form->MemoVopr->toPlainText(), description);
    if (!form->cbVoprStatus->isChecked())
        QTest::mouseClick(form->cbVoprStatus, Qt::LeftButton);
}

void TestWholeScoring::saveRecord(int number)
{
    h->services.dialogs.clear();
    h->services.dialogs.yes();
    QTest::mouseClick(form->sbApply, Qt::LeftButton);
    QCOMPARE(h->messages(), (QStringList{u"Сохранить изменения для записи номер "_qs + QString::number(number) + u'?',
                                         u"Изменения сохранены"_qs}));
}

void TestWholeScoring::radioRecordWithPointsTable()
{
    // Three radio buttons; the points value -1 shows "Баллы", whose window sets 0, 20, 60:
    // answer 3 is the correct one.
    selectRecord(1, u"Самая длинная река Европы"_qs);
    QTest::mouseClick(form->rbRadiobut, Qt::LeftButton);
    form->seCntOtv->setValue(3);
    form->seBalls->setValue(-1);
    QVERIFY(form->sbBallsTable->isVisible());
    whenShown<BallsTableForm>([this](BallsTableForm *f) {
        f->seBal[1]->setValue(20);
        f->seBal[2]->setValue(60);
        h->services.dialogs.yes();
        QTest::mouseClick(f->butOk, Qt::LeftButton);
    });
    h->services.dialogs.clear();
    QTest::mouseClick(form->sbBallsTable, Qt::LeftButton);
    QCOMPARE(h->messages().first(), u"Сохранить баллы для КАЖДОГО ответа данного вопроса?\rНомер правильного: 3"_qs);
    QVERIFY(h->messages().last().startsWith(u"Баллы для ответов сохранены."_qs));
    QTest::mouseClick(form->cbOtv[2], Qt::LeftButton);
    saveRecord(1);
}

void TestWholeScoring::flagsRecord()
{
    selectRecord(2, u"Реки России"_qs);
    QTest::mouseClick(form->rbFlags, Qt::LeftButton);
    form->seCntOtv->setValue(2);
    QTest::mouseClick(form->cbOtv[0], Qt::LeftButton);
    form->seBalls->setValue(25);
    saveRecord(2);
}

void TestWholeScoring::checkedTypingRecord()
{
    // The check word is written in the list window, opened by the panel's "Настроить".
    selectRecord(3, u"Столица России"_qs);
    QTest::mouseClick(form->rbProvVvod, Qt::LeftButton);
    QVERIFY(form->sbNastrSootv->isVisible());
    whenShown<SootvForm>([this](SootvForm *f) {
        QCOMPARE(f->windowTitle(), u"Составить список проверочных слов (от 1 до 16 строк)"_qs);
        QListWidget *list = f->lbSootv;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
        f->eTop->setText(u"Москва"_qs);
        QTest::mouseClick(f->sbTop, Qt::LeftButton);
        h->services.dialogs.yes();
        QTest::mouseClick(f->sbApply, Qt::LeftButton);
    });
    h->services.dialogs.clear();
    QTest::mouseClick(form->sbNastrSootv, Qt::LeftButton);
    QCOMPARE(h->messages(), (QStringList{u"Сохранить список проверочных строк?"_qs, u"Изменения сохранены"_qs}));
    form->seBalls->setValue(10);
    saveRecord(3);
    QCOMPARE(TestFolder::readChoiceList(h->folder, 3).lines.first(), u"Москва"_qs); // compacted to STV0
}

void TestWholeScoring::properties()
{
    // Save type 9 shows the points and the result to the participant.
    h->services.dialogs.clear();
    h->services.dialogs.saveType(9);
    QTest::mouseClick(form->butTypeTesta, Qt::LeftButton);
    QCOMPARE(form->butTypeTesta->text(), u"Станд, набр. баллы, итог"_qs);
    QCOMPARE(h->messages().last(), u"Изменения сохранены"_qs);

    // An own picture chosen, saved and made the test's type.
    whenShown<ImgForm>([this](ImgForm *f) {
        h->services.dialogs.text(picture).yes();
        QTest::mouseClick(f->sbChoosVybr, Qt::LeftButton);
        QTest::mouseClick(f->sbSave, Qt::LeftButton);
        QTest::mouseClick(f->sbOk, Qt::LeftButton);
    });
    QTest::mouseClick(form->sbImg, Qt::LeftButton);
    QCOMPARE(h->ctx.img, 2);
    QVERIFY(form->labImg->text().endsWith(u"Собственный"_qs));

    // The comment with a line mark, the analysis type, the additional information.
    whenShown<CommForm>([](CommForm *f) {
        f->memComm->setPlainText(u" Не перемешивать вопросы®Время не ограничено "_qs);
        QTest::mouseClick(f->butSave, Qt::LeftButton);
    });
    QTest::mouseClick(form->sbComm, Qt::LeftButton);
    QCOMPARE(form->memComm->toPlainText(), u"Не перемешивать вопросы\nВремя не ограничено"_qs);
    form->seRazbTest->setValue(3);
    h->services.dialogs.yes();
    QTest::mouseClick(form->sbSohrTypRes, Qt::LeftButton);
    QCOMPARE(form->labRazbTest->text(), u"Подробный разбор"_qs);
    h->services.dialogs.yes();
    QTest::mouseClick(form->labDopInf, Qt::LeftButton);
    QVERIFY(form->cbDopInf->isChecked());

    h->services.dialogs.text(u"География: реки и столицы"_qs);
    QTest::mouseClick(form->sbSmenTestDescript, Qt::LeftButton);
    QCOMPARE(form->eTestDescript->text(), u"География: реки и столицы"_qs);
    QCOMPARE(h->messages().last(), u"Описание изменено"_qs);

    const TestProperties p = TestFolder::readProperties(h->folder);
    QCOMPARE(p.desc, u"География: реки и столицы"_qs);
    QCOMPARE(p.comm, u"Не перемешивать вопросы®Время не ограничено"_qs);
    QCOMPARE(QList<int>({p.img, p.razb, p.balls, p.type, int(p.dopinf)}), QList<int>({2, 3, 2, 9, 1}));
    // The tester's start window shows Image.jpg of the test folder for an own picture.
    QCOMPARE(QImage(h->folder + u"Image.jpg"_qs).size(), QSize(300, 200));
}

void TestWholeScoring::runAsTheTester()
{
    // The participant picks answer 2 of record 1 (20 of its 60 points), answer 1 of record 2
    // (25) and types "москва" (10): 55 points of 95, the fourth band, "Хорошо".
    FixedClock clock;
    ReportRecorder report;
    ReportComposer composer{report};
    TestRun run;
    const TestProperties test = TestFolder::readProperties(h->folder);
    QCOMPARE(run.prepare(h->folder, test, test.type, RunOptions(), clock), 3);
    run.start(clock.now());
    for (int n = 1; n <= 3; ++n) {
        QCOMPARE(run.advance(composer, clock), TestRun::Next::Question);
        QCOMPARE(run.question().number, n);
        Capture c;
        if (n == 1)
            c.taken[1] = true;
        else if (n == 2)
            c.taken[0] = true;
        else
            c.typed = u"москва"_qs;
        const Judgement j = run.recordAnswer(c, composer, [](int) { return QByteArray(); });
        QCOMPARE(j.questionPoints, QList<int>({20, 25, 10})[n - 1]);
    }
    QCOMPARE(run.advance(composer, clock), TestRun::Next::Ended);
    run.finish(clock.now());
    const RunScore &s = run.score();
    QCOMPARE(s.scoring, Scoring::Sum);
    QCOMPARE(s.gained, 55);
    QCOMPARE(s.maxPoints, 95);
    QCOMPARE(s.right, 2);
    QCOMPARE(s.wrong, 1);
    QCOMPARE(run.sumBounds(), (std::array<int, 4>{10, 30, 50, 70}));
    QCOMPARE(run.band(), 4);
    QVERIFY2(run.texts().result.contains(u"Хорошо"_qs), qPrintable(run.texts().result));
    const QString end = run.endMessage();
    QVERIFY2(end.contains(u"55"_qs) && end.contains(u"Итог теста:  Хорошо"_qs), qPrintable(end));
}

void TestWholeScoring::sumScoringFromTheWindows()
{
    openNewTest();
    QImage river(300, 200, QImage::Format_RGB32);
    river.fill(QColor(30, 90, 160));
    picture = h->home + u"река.jpg"_qs;
    QVERIFY(river.save(picture, "JPG"));

    setPointsMode();
    radioRecordWithPointsTable();
    flagsRecord();
    checkedTypingRecord();
    properties();
    QCOMPARE(form->labStatusItogo->text(), u"Включено: 3 \r\nИсключено: 96"_qs);
    screenshot::save(form.get(), u"wholescoring-mainwindow"_qs);
    QVERIFY2(h->clean(), qPrintable(h->services.dialogs.errors().join(u'\n')));

    const QuestionRecord r1 = TestFolder::readRecord(h->folder, 1);
    QCOMPARE(QStringList({r1.flg, r1.cnt, r1.res, r1.bls}), QStringList({u"R"_qs, u"3"_qs, u"NNVNNNNN"_qs, u"-1"_qs}));
    QCOMPARE(TestFolder::readPointsTable(h->folder, 1).points, (std::array<int, 8>{0, 20, 60, 0, 0, 0, 0, 0}));
    runAsTheTester();
}

QTEST_MAIN(TestWholeScoring)
#include "tst_wholescoring.moc"
