// Covers the preview: for a record of every answer kind it shows the same boxes at the same
// places and heights as Veritor's question window running the same record; its own rules (the
// header with points, heights outside their bounds, all 16 matching lines, the choices the
// panel prepared, hints, descriptions, the additional-information button, full screen, the
// splitter's feedback) and closing with the export; pictures of the window.
#include "Fixture.h"
#include "Screenshot.h"

#include "EditorContext.h"
#include "PrevForm.h"
#include "RtfWriter.h"
#include "run/ReportComposer.h"
#include "run/ReportRecorder.h"
#include "run/TestRun.h"
#include "TesterContext.h"
#include "TestForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>

namespace {

QByteArray rtf(const QString &text)
{
    QTextDocument doc;
    doc.setPlainText(text);
    return RtfWriter().write(&doc);
}

void writeRtf(const QString &path, const QString &text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(rtf(text));
}

const QString kApp = u"[01]\r\nSTV0=Москва\r\nSTV1=Париж\r\nSTV2=Берлин\r\nSTV3=Рим\r\n"_qs;

// One test folder with record 1, opened by the editor's context and run by the tester.
struct Harness
{
    explicit Harness(const QString &record)
    {
        home = dir.path() + u"/"_qs;
        folder = home + u"Testes/География/capitals/"_qs;
        fixture::writeCp1251(folder + u"test.ini"_qs, u"[AAA]\r\nDESC=Столицы\r\nBALLS=1\r\n[01]\r\n"_qs + record);
        fixture::writeCp1251(folder + u"app.ini"_qs, kApp);
        writeRtf(TestFolder::questionTextPath(folder, 1), u"Вопрос: сопоставьте страны и столицы."_qs);
        for (int k = 1; k <= 8; ++k)
            writeRtf(TestFolder::answerTextPath(folder, 1, k), u"Ответ %1"_qs.arg(k));
        ctx.setTestFile(folder + u"test.ini"_qs);
        ctx.description = u"Столицы"_qs;
        ctx.record = 1;
    }

    // What the editor panel hands the preview for record 1 as it is stored.
    PreviewInput input() const
    {
        const QuestionRecord r = TestFolder::readRecord(folder, 1, Reading::Editor);
        PreviewInput in;
        in.number = 1;
        in.points = r.points();
        in.kind = r.kind();
        in.count = PreviewSetup::count(in.kind, r.answerCount());
        in.heights = r.hei;
        in.lines = TestFolder::readChoiceList(folder, 1, Reading::Editor).lines;
        in.descriptions[0] = r.vpr;
        for (int k = 1; k <= 8; ++k) {
            in.descriptions[k] = r.otv[k - 1];
            in.checked[k - 1] = r.correct(k);
            if (in.checked[k - 1] && in.radio == 0)
                in.radio = k;
        }
        return in;
    }

    QTemporaryDir dir;
    QString home, folder;
    ScriptedServices services;
    EditorContext ctx{dir.path() + u"/"_qs, services.services()};
};

// Veritor's question window running the test of a harness.
struct Tester
{
    explicit Tester(const Harness &h)
    {
        tctx = std::make_unique<TesterContext>(TesterContext{
            .programDir = h.home, .identity = {}, .settings = {}, .start = {}, .services = services.services()});
        form = std::make_unique<TestForm>(*tctx);
        run.prepare(h.folder, TestFolder::readProperties(h.folder), 1, options, services.clock);
        run.start(services.clock.now());
        form->begin(run, report, u"Иванов Иван"_qs);
    }

    ScriptedServices services;
    std::unique_ptr<TesterContext> tctx;
    std::unique_ptr<TestForm> form;
    RunOptions options;
    TestRun run;
    ReportRecorder recorder;
    ReportComposer report{recorder};
};

// Where a control is in its window, and how big; an invisible one is an empty rectangle.
QRect place(const QWidget *w) { return w->isVisible() ? QRect(w->mapTo(w->window(), QPoint()), w->size()) : QRect(); }

// The offscreen platform cannot raise windows; it says so at every try.
QtMessageHandler previousHandler = nullptr;
void quietPlatform(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!message.startsWith(u"This plugin does not support"))
        previousHandler(type, context, message);
}

} // namespace

class TestPrevForm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { previousHandler = qInstallMessageHandler(quietPlatform); }
    void sameAsTheTester_data();
    void sameAsTheTester();
    void ownRules();
    void descriptionsAndExport();
    void windowCommands();
    void screenshots();
};

void TestPrevForm::sameAsTheTester_data()
{
    QTest::addColumn<QString>("record");
    QTest::newRow("F, heights and a question of 100")
        << u"STS=+\r\nVPR=Флажки\r\nCNT=4\r\nFLG=F\r\nRES=VNVNNNNN\r\nHEI0=100\r\nHEI1=60\r\nHEI2=12\r\nHEI3=500\r\n"_qs;
    QTest::newRow("R, heights out of bounds")
        << u"STS=+\r\nVPR=Радио\r\nCNT=3\r\nFLG=R\r\nRES=NVNNNNNN\r\nHEI0=600\r\nHEI1=11\r\nHEI2=501\r\n"_qs;
    QTest::newRow("S, lists under low boxes")
        << u"STS=+\r\nVPR=Столицы\r\nCNT=4\r\nFLG=S\r\nSOOTV=0123NNNN\r\nHEI0=30\r\nHEI1=40\r\nHEI2=12\r\nHEI3=70\r\n"_qs;
    QTest::newRow("V, one typing box") << u"STS=+\r\nVPR=Эссе\r\nCNT=1\r\nFLG=V\r\nHEI1=120\r\n"_qs;
    QTest::newRow("Z, one typing box") << u"STS=+\r\nVPR=Слово\r\nCNT=1\r\nFLG=Z\r\nHEI0=50\r\nHEI1=30\r\n"_qs;
    QTest::newRow("F, eight answers") << u"STS=+\r\nVPR=Восемь\r\nCNT=8\r\nFLG=F\r\nRES=VVNNNNNN\r\nHEI4=200\r\n"_qs;
}

// The preview of a record and Veritor's question window on the same record: the question box,
// the answer boxes, choices, lists and the closing line at the same places with the same sizes.
void TestPrevForm::sameAsTheTester()
{
    QFETCH(QString, record);
    Harness h(record);
    Tester t(h);
    QVERIFY(QTest::qWaitForWindowExposed(t.form.get()));
    QCOMPARE(t.run.readError(), QuestionSetup::Error::None);

    PrevForm prev(h.ctx);
    prev.show();
    prev.fill(h.input());
    QVERIFY(QTest::qWaitForWindowExposed(&prev));
    QCOMPARE(prev.size(), t.form->size());
    QApplication::processEvents();

    QCOMPARE(place(prev.RxVopr), place(t.form->RxVopr));
    QCOMPARE(place(prev.gbRx).topLeft(), place(t.form->gbRx).topLeft());
    const AnswerPanel *a = prev.answers;
    const AnswerPanel *b = t.form->answers;
    QCOMPARE(place(a), QRect(place(b).topLeft(), a->size()));
    for (int i = 0; i < 8; ++i) {
        const QString n = QString::number(i + 1);
        QVERIFY2(place(a->RxOtv[i]) == place(b->RxOtv[i]), qPrintable(u"RxOtv"_qs + n));
        QVERIFY2(place(a->ch[i]) == place(b->ch[i]), qPrintable(u"ch"_qs + n));
        QVERIFY2(place(a->rbOtv[i]) == place(b->rbOtv[i]), qPrintable(u"rbOtv"_qs + n));
        QVERIFY2(place(a->cmb[i]) == place(b->cmb[i]), qPrintable(u"cmb"_qs + n));
        // The tester empties a checked typing box for the participant; the preview shows the file.
        if (!t.run.question().verified)
            QCOMPARE(a->RxOtv[i]->toPlainText(), b->RxOtv[i]->toPlainText());
    }
    QCOMPARE(place(a->bev), place(b->bev));
    QCOMPARE(prev.gbRx->title(), t.form->gbRx->title());
    QCOMPARE(prev.RxVopr->toPlainText(), t.form->RxVopr->toPlainText());
    // Nothing can be typed in the preview.
    QVERIFY(a->typingBox()->isReadOnly());
}

// What the preview does its own way: the header, the hints with the stored heights, all 16 lines
// in every list, and the choices the editor panel prepared.
void TestPrevForm::ownRules()
{
    Harness h(u"STS=-\r\nVPR=Столицы\r\nCNT=3\r\nFLG=S\r\nSOOTV=NNNNNNNN\r\nHEI0=600\r\nHEI2=600\r\n"_qs);
    PrevForm prev(h.ctx);
    prev.show();
    PreviewInput in = h.input();
    in.points = 5;
    prev.fill(in);
    QCOMPARE(prev.gbTop->title(), u"Вопрос  1  из  99.  Баллов за ответ: 5"_qs);
    QCOMPARE(prev.RxVopr->height(), 160); // 600 is out of bounds: the frame and 160
    QCOMPARE(prev.answers->RxOtv[1]->toolTip(), u"Ответ 2. Высота = 600"_qs);
    // Laid out as 40: 40 less the list, the next answer 46 lower.
    const int list = prev.answers->listHeight();
    QCOMPARE(prev.answers->RxOtv[1]->height(), 40 - (list + 1));
    QCOMPARE(prev.answers->RxOtv[2]->y() - prev.answers->RxOtv[1]->y(), 46);
    QCOMPARE(prev.answers->cmb[0]->count(), 16);
    QCOMPARE(prev.answers->cmb[2]->itemText(3), u"Рим"_qs);
    QVERIFY(!prev.answers->cmb[3]->isVisible());

    in.points = -1;
    in.kind = AnswerKind::R;
    in.radio = 2;
    prev.fill(in);
    QCOMPARE(prev.gbTop->title(), u"Вопрос  1  из  99"_qs);
    QVERIFY(prev.answers->rbOtv[1]->isChecked());
    QVERIFY(!prev.answers->cmb[0]->isVisible());
    in.radio = 0;
    prev.fill(in);
    QVERIFY(prev.answers->rbOtvNull->isChecked());

    in.kind = AnswerKind::F;
    in.checked = {true, false, true};
    prev.fill(in);
    QVERIFY(prev.answers->ch[0]->isChecked());
    QVERIFY(!prev.answers->ch[1]->isChecked());
    QVERIFY(prev.answers->ch[2]->isChecked());
    QVERIFY(!prev.answers->rbOtv[0]->isVisible());
}

// The descriptions menu of a right click, and its export command closing the preview.
void TestPrevForm::descriptionsAndExport()
{
    Harness h(u"STS=+\r\nVPR=Столицы\xAEЕвропы\r\nOTV1=Москва\r\nOTV2=Париж\r\nCNT=2\r\nFLG=R\r\nRES=VNNNNNNN\r\n"_qs);
    PrevForm prev(h.ctx);
    QTimer::singleShot(0, &prev, [&] {
        // A right click on answer 2, then on the question.
        QTest::mouseClick(prev.answers->RxOtv[1]->viewport(), Qt::RightButton);
        QTRY_VERIFY(prev.pmDescr->isVisible());
        prev.pmDescr->hide();
        prev.miDescr->trigger();
        QTest::mouseClick(prev.RxVopr->viewport(), Qt::RightButton);
        prev.pmDescr->hide();
        prev.miDescr->trigger();
        prev.miAllDescr->trigger();
        prev.miExport->trigger();
    });
    QCOMPARE(prev.showRecord(h.input()), int(PrevForm::Export));
    const QList<ScriptedDialogs::Call> shown = h.services.dialogs.calls(ScriptedDialogs::Kind::MessageWindow);
    QCOMPARE(shown.size(), 3);
    QCOMPARE(shown[0].title, u"Просмотр описания. Ответ 2"_qs);
    QCOMPARE(shown[0].text, u"Париж"_qs);
    QCOMPARE(shown[1].title, u"Информация к текущему вопросу"_qs);
    QCOMPARE(shown[1].text, u"Столицы\r\nЕвропы"_qs);
    QCOMPARE(shown[2].title, u"Просмотр всех описаний"_qs);
    QCOMPARE(shown[2].text,
             u"Вопрос:\r\nСтолицы\r\nЕвропы\r\n\r\nОтвет 1:\r\nМосква\r\n\r\nОтвет 2:\r\nПариж\r\n\r\n"_qs);
    QVERIFY(prev.answerRtf(2).startsWith("{\\rtf1"));

    // OK and Escape close without the export.
    QTimer::singleShot(0, &prev, [&] { QTest::mouseClick(prev.butOK, Qt::LeftButton); });
    QCOMPARE(prev.showRecord(h.input()), int(PrevForm::Closed));
    QTimer::singleShot(0, &prev, [&] { QTest::keyClick(&prev, Qt::Key_Escape); });
    QCOMPARE(prev.showRecord(h.input()), int(PrevForm::Closed));
}

// The additional-information button follows the test's flag; F11 toggles full screen and a
// showing starts normal; moving the splitter shows the question box's height.
void TestPrevForm::windowCommands()
{
    Harness h(u"STS=+\r\nVPR=Вопрос с описанием\r\nCNT=2\r\nFLG=F\r\nRES=VNNNNNNN\r\n"_qs);
    PrevForm prev(h.ctx);
    prev.show();
    PreviewInput in = h.input();
    prev.fill(in);
    QVERIFY(!prev.sbDopInf->isVisible());
    QTest::keyClick(&prev, Qt::Key_F3);
    QVERIFY(h.services.dialogs.calls().isEmpty());
    in.dopinf = true;
    prev.fill(in);
    QVERIFY(prev.sbDopInf->isVisible());
    QTest::keyClick(&prev, Qt::Key_F3);
    QCOMPARE(h.services.dialogs.calls().size(), 1);
    QCOMPARE(h.services.dialogs.calls()[0].text, u"Вопрос с описанием"_qs);

    QTest::keyClick(&prev, Qt::Key_F11);
    QVERIFY(prev.fullScreen());
    QTest::keyClick(&prev, Qt::Key_F11);
    QVERIFY(!prev.fullScreen());

    QCOMPARE(prev.stbrPanels[4]->text(), QString());
    prev.Splitter1->setSizes({100, prev.Splitter1->height() - 100});
    emit prev.Splitter1->splitterMoved(100, 1);
    QCOMPARE(prev.stbrPanels[4]->text(), u"Текущая высота вопроса = "_qs + QString::number(prev.RxVopr->height()));
    QVERIFY(prev.RxVopr->toolTip().contains(u"В настройках = 160"_qs));
}

void TestPrevForm::screenshots()
{
    if (qEnvironmentVariableIsEmpty("VERITOR_SCREENSHOT_DIR"))
        QSKIP("VERITOR_SCREENSHOT_DIR is not set");
    const QList<std::pair<QString, QString>> kinds{
        {u"F"_qs, u"STS=+\r\nVPR=Флажки\r\nCNT=4\r\nFLG=F\r\nRES=VNVNNNNN\r\nBLS=2\r\nHEI0=90\r\n"_qs},
        {u"S"_qs, u"STS=+\r\nVPR=Столицы\r\nCNT=3\r\nFLG=S\r\nSOOTV=012NNNNN\r\nHEI1=60\r\n"_qs},
        {u"Z"_qs, u"STS=+\r\nVPR=Слово\r\nCNT=1\r\nFLG=Z\r\nHEI1=60\r\n"_qs},
    };
    for (const auto &[kind, rec] : kinds) {
        Harness h(rec);
        PrevForm prev(h.ctx);
        prev.show();
        PreviewInput in = h.input();
        in.dopinf = true;
        prev.fill(in);
        QVERIFY(QTest::qWaitForWindowExposed(&prev));
        screenshot::save(&prev, u"prevform-"_qs + kind);
    }
}

QTEST_MAIN(TestPrevForm)
#include "tst_prevform.moc"
