// Covers the import window: loading a question or an answer of any record of the open test into
// its preview, applying what is ticked to the rich-text editor (through the main window and the
// editor's status line), the refusals, the question when a question and an answer meet, and
// the loaded numbers coming back when others were typed.
#include "ToolsHarness.h"

#include "ImpForm.h"
#include "RichForm.h"
#include "RichTextBox.h"
#include "ToolCommands.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

using namespace tools;

namespace {

// Two records in test.ini form. Record 01 has answer 1's description but no entry for answer 2, so
// the test expects "-" and height 40 when answer 2 of record 01 is loaded. Record 12 gives answer
// 3 the description "Дунай" and height 90, and HEI0=200 is the height the test expects for the
// question itself.
const QString kRecords =
    u"[01]\r\nSTS=+\r\nCNT=3\r\nFLG=R\r\nVPR=Столица Франции?\r\nRES=NVNNNNNN\r\nOTV1=Лондон\r\n"
    u"[12]\r\nSTS=+\r\nCNT=4\r\nFLG=F\r\nVPR=Реки Европы\r\nRES=VNNNNNNN\r\nOTV3=Дунай\r\nHEI3=90\r\n"
    u"HEI0=200\r\n"_qs;

// What "Применить" handed over.
struct Taken
{
    // Both stay empty unless "Применить" calls the matching callback, so an empty string means
    // that part was not handed over.
    QString file, description;
    // A -1 marks a height that was never set, since every height the rows expect is positive.
    int height = -1;
    // The callbacks capture this Taken, so it must outlive the open() call that uses the returned
    // target. A part of 0 is the question and a part above 0 is an answer number.
    ImpForm::Target target(int part)
    {
        ImpForm::Target t;
        t.part = part;
        t.loadText = [this](const QString &f) { file = f; };
        t.setDescription = [this](const QString &d) { description = d; };
        t.setHeight = [this](int h) { height = h; };
        return t;
    }
};

} // namespace

class TestImpForm : public QObject
{
    Q_OBJECT
private slots:
    void loadAndApply_data();
    void loadAndApply();
    void refusals();
    void throughTheRichEditor();
    void screenshot();
};

// A part or target of 0 is the question and any other value is an answer. The cross question
// appears only when the loaded part and the target differ in kind, one a question and one an
// answer.
void TestImpForm::loadAndApply_data()
{
    QTest::addColumn<int>("record");
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("ticks"); // T text, D description, H height
    QTest::addColumn<QString>("answer"); // to the cross question: y, n, or empty when not asked
    QTest::addColumn<bool>("applied");
    QTest::newRow("answer 3 of record 12 into an answer") << 12 << 3 << 2 << "TDH"
                                                          << "" << true;
    QTest::newRow("the question into the question") << 12 << 0 << 0 << "TDH"
                                                    << "" << true;
    QTest::newRow("answer into the question, No") << 12 << 3 << 0 << "TDH"
                                                  << "n" << false;
    QTest::newRow("answer into the question, Yes") << 12 << 3 << 0 << "TDH"
                                                   << "y" << true;
    QTest::newRow("question into an answer, No") << 12 << 0 << 5 << "TDH"
                                                 << "n" << false;
    // Only the height is ticked, so the expected file and description stay empty and only 90
    // arrives.
    QTest::newRow("only the height") << 12 << 3 << 1 << "H"
                                     << "" << true;
    QTest::newRow("the current record's own answer") << 1 << 2 << 1 << "TD"
                                                     << "" << true;
}

// open() returns only when the window closes, so the window's steps are scripted in whenShown and
// run once it appears.
void TestImpForm::loadAndApply()
{
    QFETCH(int, record);
    QFETCH(int, part);
    QFETCH(int, target);
    QFETCH(QString, ticks);
    QFETCH(QString, answer);
    QFETCH(bool, applied);
    Harness h(kRecords);
    // Texts exist for record 12's question, answer 3 of record 12 and answer 2 of record 1, which
    // are exactly the sources the rows load.
    writeRtf(TestFolder::questionTextPath(h.folder, 12), u"Реки"_qs);
    writeRtf(TestFolder::answerTextPath(h.folder, 12, 3), u"Дунай"_qs);
    writeRtf(TestFolder::answerTextPath(h.folder, 1, 2), u"Париж"_qs);
    // The callback reads the records from the main form each time it is called, so ImpForm sees
    // the harness's current rows.
    ImpForm imp(h.ctx, [&h] { return ToolCommands::rows(*h.form); });
    Taken taken;
    whenShown<ImpForm>([&](ImpForm *w) {
        QCOMPARE(w->seVopr->value(), 1);
        QCOMPARE(w->seOtv->value(), 1);
        // The window starts at record 1, part 1, and shows the status text passed to open().
        QCOMPARE(w->labStatus->text(), u"Редактируется:  Ответ: 2 (вопр.01)"_qs);
        w->seVopr->setValue(record);
        w->seOtv->setValue(part);
        // F9 loads the chosen record and part into the preview. The source label then names record
        // and part, and adds the answer only when part is above 0.
        QTest::keyClick(w, Qt::Key_F9);
        QCOMPARE(w->labSource->text(), u"Столицы;  Вопрос: "_qs + QString::number(record)
                                           + (part > 0 ? u"; Ответ: "_qs + QString::number(part) : QString()));
        w->cbText->setChecked(ticks.contains(u'T'));
        w->cbOpis->setChecked(ticks.contains(u'D'));
        w->cbHei->setChecked(ticks.contains(u'H'));
        // Numbers typed but not loaded give way to the loaded ones.
        w->seVopr->setValue(50);
        // The reply is queued before the click because the cross question is asked while
        // "Применить" runs.
        if (answer == u"y")
            h.services.dialogs.yes();
        if (answer == u"n")
            h.services.dialogs.no();
        QTest::mouseClick(w->butApply, Qt::LeftButton);
        QCOMPARE(w->seVopr->value(), record);
        // After a "No" the window stays open, so Close ends open() with false.
        if (!applied)
            QTest::mouseClick(w->butClose, Qt::LeftButton);
    });
    QCOMPARE(imp.open(taken.target(target), u"Редактируется:  Ответ: 2 (вопр.01)"_qs), applied);
    const QList<ScriptedDialogs::Call> asked = h.services.dialogs.calls(ScriptedDialogs::Kind::Question);
    QCOMPARE(asked.size(), answer.isEmpty() ? 0 : 1);
    if (!answer.isEmpty()) {
        QCOMPARE(asked[0].title, u"Импорт ответов/вопросов"_qs);
        QCOMPARE(asked[0].icon, Icon::Warning);
    }
    const QString file =
        part == 0 ? TestFolder::questionTextPath(h.folder, record) : TestFolder::answerTextPath(h.folder, record, part);
    QCOMPARE(taken.file, applied && ticks.contains(u'T') ? file : QString());
    const QString description = record == 1 ? u"-"_qs : part == 0 ? u"Реки Европы"_qs : u"Дунай"_qs;
    QCOMPARE(taken.description, applied && ticks.contains(u'D') ? description : QString());
    // The question takes HEI0's 200. Record 12 answer 3 takes HEI3's 90. Record 1 answer 2 has no
    // HEI2 and is expected at 40.
    const int height = part == 0 ? 200 : record == 12 ? 90 : 40;
    QCOMPARE(taken.height, applied && ticks.contains(u'H') ? height : -1);
    // The numbers loaded last are offered next time.
    QCOMPARE(imp.lastRecord(), record);
    QCOMPARE(imp.lastPart(), part);
    QVERIFY(h.clean());
}

// Nothing loaded, a missing text, every box unticked: the window says so and stays.
void TestImpForm::refusals()
{
    Harness h(kRecords);
    writeRtf(TestFolder::answerTextPath(h.folder, 12, 3), u"Дунай"_qs);
    ImpForm imp(h.ctx, [&h] { return ToolCommands::rows(*h.form); });
    imp.show();
    // "Применить" before any load gives the first message.
    QVERIFY(!imp.apply());
    imp.seVopr->setValue(12);
    imp.seOtv->setValue(4);
    // Record 12 has no text file for answer 4, so the load fails with the second message.
    QVERIFY(!imp.load());
    imp.seOtv->setValue(3);
    QVERIFY(imp.load());
    for (QCheckBox *b : {imp.cbText, imp.cbOpis, imp.cbHei})
        b->setChecked(false);
    // With every box unticked, "Применить" refuses with the third message.
    QVERIFY(!imp.apply());
    QCOMPARE(h.messages(), (QStringList{u"Установите номер вопроса и ответа (вверху) и нажмите кнопку \"Импорт\""_qs,
                                        u"Не найден файл RTF с заданными установками."_qs, u"Сняты все флажки."_qs}));
    for (const ScriptedDialogs::Call &c : h.services.dialogs.calls())
        QCOMPARE(c.title, u"Ошибка"_qs);
    // An unticked field shows in the window's colour, a ticked one white.
    QVERIFY(imp.eOpis->palette().color(QPalette::Base) != QColor(Qt::white));
    imp.cbOpis->setChecked(true);
    QCOMPARE(imp.eOpis->palette().color(QPalette::Base), QColor(Qt::white));
    QVERIFY(h.clean());
}

// A click on the rich-text editor's status line opens the window; "Применить" changes the
// editor's text, description and height, and nothing is written until the editor saves.
void TestImpForm::throughTheRichEditor()
{
    Harness h(kRecords);
    writeRtf(TestFolder::answerTextPath(h.folder, 12, 3), u"Дунай"_qs);
    // This snapshot is compared later to prove that applying wrote nothing to test.ini.
    const QByteArray before = fixture::readAll(h.folder + u"test.ini"_qs);
    h.clickRow(1);
    // The answer button clicked at the end opens RichForm. Inside it, a click on the status line
    // opens ImpForm, so the two whenShown handlers nest.
    whenShown<RichForm>([&h, &before](RichForm *rich) {
        whenShown<ImpForm>([](ImpForm *imp) {
            imp->seVopr->setValue(12);
            imp->seOtv->setValue(3);
            // The load button does the same load that F9 does in loadAndApply.
            QTest::mouseClick(imp->sbLoad, Qt::LeftButton);
            QTest::mouseClick(imp->butApply, Qt::LeftButton);
        });
        QTest::mouseClick(rich->stat, Qt::LeftButton);
        QCOMPARE(rich->Rx->toPlainText(), u"Дунай"_qs);
        QCOMPARE(rich->eDescr->text(), u"Дунай"_qs);
        QCOMPARE(rich->heightValue(), 90);
        QVERIFY(rich->textChanged());
        QCOMPARE(fixture::readAll(h.folder + u"test.ini"_qs), before);
        // Rejecting closes the editor without saving, and no error dialog may follow.
        rich->done(QDialog::Rejected);
    });
    QTest::mouseClick(h.form->butOtv[0], Qt::LeftButton);
    QVERIFY(h.services.dialogs.errors().isEmpty());
}

void TestImpForm::screenshot()
{
    if (qEnvironmentVariableIsEmpty("VERITOR_SCREENSHOT_DIR"))
        QSKIP("VERITOR_SCREENSHOT_DIR is not set");
    Harness h(kRecords);
    writeRtf(TestFolder::answerTextPath(h.folder, 12, 3), u"Дунай — вторая по длине река Европы."_qs);
    ImpForm imp(h.ctx, [&h] { return ToolCommands::rows(*h.form); });
    // Set directly because open(), which would set it, is not used here.
    imp.labStatus->setText(u"Редактируется:  Ответ: 2 (вопр.01)"_qs);
    imp.show();
    imp.seVopr->setValue(12);
    imp.seOtv->setValue(3);
    QVERIFY(imp.load());
    imp.cbHei->setChecked(false);
    QVERIFY(QTest::qWaitForWindowExposed(&imp));
    screenshot::save(&imp, u"impform"_qs);
}

QTEST_MAIN(TestImpForm)
#include "tst_impform.moc"
