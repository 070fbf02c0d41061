// Covers Vericraft's main window through its controls: opening a test into the 99-row table,
// loading a record into the editor panel by selecting its row, saving the record's keys with
// their questions, the mini-save of the rich-text editor, refusals of the ">>" buttons, the
// favourite numbers of answers, hints, keys, closing and the About box.
#include "DragMove.h"
#include "EditForm.h"
#include "editing/RecordRows.h"
#include "Fixture.h"
#include "RecordClicks.h"
#include "Screenshot.h"
#include "SingleInstance.h"
#include "Version.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

namespace {

// Records 01, 02, 03 and 05 exist, so 04 and 06 to 99 come in empty. Record 02 has STS=+ but a
// two-character VPR, and 03 has STS=-, so only 01 and 05 count as on: 2 on and 97 off. ® in COMM
// becomes a line break in the comment box. The "; записи" line and the CRLF endings are what the
// byte-exact save checks rely on.
const QString kTestIni =
    u"[AAA]\r\nDESC=Столицы\r\nCOMM=Не перемешивать®Время 10 мин\r\nIMG=0\r\nRAZB=2\r\nDOPINF=1\r\n"
    u"; записи\r\n"
    u"[01]\r\nSTS=+\r\nCNT=3\r\nFLG=R\r\nVPR=Столица Франции?\r\nOTV1=Лондон\r\nOTV2=Париж\r\n"
    u"OTV3=Берлин\r\nRES=NVNNNNNN\r\nSOOTV=NNNNNNNN\r\nBLS=5\r\nHEI0=120\r\nHEI2=60\r\n"
    u"[02]\r\nSTS=+\r\nVPR=ab\r\n"
    u"[03]\r\nSTS=-\r\nCNT=2\r\nFLG=S\r\nVPR=Сопоставьте страны и столицы\r\nRES=NNNNNNNN\r\n"
    u"SOOTV=10NNNNNN\r\nBLS=0\r\n"
    u"[05]\r\nSTS=+\r\nCNT=1\r\nFLG=Z\r\nVPR=Столица России\r\nRES=NNNNNNNN\r\nBLS=2\r\n"_qs;
// The list for matching record 03 has three lines, one of them empty, and STVORIG=1. STVORIG=1 is
// what makes savingRefusalsAndDeclines refuse a repeated answer index.
const QString kAppIni = u"[03]\r\nSTV0=Париж\r\nSTV1=Берлин\r\nSTV2=\r\nSTVORIG=1\r\n[05]\r\nSTV0=Москва\r\n"_qs;

} // namespace

class TestEditForm : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void openingFillsTableAndTop();
    void selectingRowLoadsPanel_data();
    void selectingRowLoadsPanel();
    void secondSelectedRowKeepsPanel();
    void panelFollowsSingleHighlightedRow_data();
    void panelFollowsSingleHighlightedRow();
    void savingWritesKeysAndKeepsOtherBytes();
    void savingRefusalsAndDeclines();
    void miniSaveWritesPartIntoFileRowAndPanel();
    void partButtonsRefuse();
    void favouriteCounts();
    void kindAndCountShowTheirControls();
    void hintsAndStatusCounter();
    void closingAndAbout();
    void reloadRestoresFromRow();
    void tapOnClickableLabelMovesNothing();
    void tableKeepsItsColumnsBesideThePanel();
    void testsFolderNotCreatable();
    void secondStartEndsSilently();

private:
    void open();
    void clickRow(int number, Qt::KeyboardModifiers modifiers = {});
    // Both readers return raw bytes, so file checks compare against cp1251::encode of the expected
    // text rather than against a QString.
    QByteArray testIni() const { return fixture::readAll(m_folder + u"test.ini"_qs); }
    QByteArray appIni() const { return fixture::readAll(m_folder + u"app.ini"_qs); }
    QStringList messages() const;

    // Each test gets a new temporary program folder, scripted services, context and form from
    // init(), and cleanup() destroys them in reverse order.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedServices> m_services;
    std::unique_ptr<EditorContext> m_ctx;
    std::unique_ptr<EditForm> m_form;
    QString m_folder;
};

void TestEditForm::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    const QString home = m_dir->path() + u'/';
    m_folder = home + u"Testes/География/capitals/"_qs;
    QVERIFY(fixture::writeCp1251(m_folder + u"test.ini"_qs, kTestIni));
    QVERIFY(fixture::writeCp1251(m_folder + u"app.ini"_qs, kAppIni));
    // An empty sound file here gives the path that the hint toggle plays in hintsAndStatusCounter.
    QVERIFY(fixture::writeCp1251(home + u"sound/sndSelect.wav"_qs, QString()));
    m_services = std::make_unique<ScriptedServices>();
    m_ctx = std::make_unique<EditorContext>(home, m_services->services());
    // The "Testes" folder must exist before the form is built. testsFolderNotCreatable covers the
    // case where it cannot be made.
    QVERIFY(m_ctx->makeTestsDir());
    m_form = std::make_unique<EditForm>(*m_ctx);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TestEditForm::cleanup()
{
    // Every test must leave the scripted dialogs free of recorded errors. It must also use up
    // every queued yes/no/cancel, which is why each queued answer in the tests below matches
    // exactly one dialog.
    QVERIFY2(m_services->dialogs.errors().isEmpty(), qPrintable(m_services->dialogs.errors().join(u'\n')));
    QCOMPARE(m_services->dialogs.pending(), 0);
    m_form.reset();
    m_ctx.reset();
    m_services.reset();
    m_dir.reset();
}

void TestEditForm::open()
{
    // The test file is set on the context first; openTest() then reads it into the table and the
    // top fields.
    m_ctx->setTestFile(m_folder + u"test.ini"_qs);
    m_form->openTest();
}

// Numbers are record numbers starting at 1, so clickRow(1) picks the row shown as "Vopr 01".
void TestEditForm::clickRow(int number, Qt::KeyboardModifiers modifiers) { clickRecord(*m_form, number, modifiers); }

// Only the texts of the scripted dialog calls, in call order, so a test can compare a whole
// sequence of messages at once.
QStringList TestEditForm::messages() const
{
    QStringList texts;
    for (const ScriptedDialogs::Call &call : m_services->dialogs.calls())
        texts << call.text;
    return texts;
}

void TestEditForm::openingFillsTableAndTop()
{
    open();
    // The table always has 99 rows, one per possible record, whether or not the file has a section
    // for it.
    QCOMPARE(m_form->records().rowCount(), 99);
    QCOMPARE(m_form->ListView->model()->index(0, 0).data().toString(), u"Vopr 01"_qs);
    QCOMPARE(m_form->ListView->model()->index(98, 0).data().toString(), u"Vopr 99"_qs);
    QCOMPARE(m_form->records().field(1, RecordRows::Vpr), u"Столица Франции?"_qs);
    // Offsets from Otv1 and Hei1 pick the numbered keys: Otv1 + 1 is OTV2 ("Париж") and Hei1 + 1
    // is HEI2 (60). HEI0 is the question's height.
    QCOMPARE(m_form->records().field(1, RecordRows::Otv1 + 1), u"Париж"_qs);
    QCOMPARE(m_form->records().field(1, RecordRows::Hei1 + 1), u"60"_qs);
    QCOMPARE(m_form->records().field(1, RecordRows::Hei0), u"120"_qs);
    // A VPR of two characters leaves the row empty even with STS "+".
    QCOMPARE(m_form->records().field(2, RecordRows::Sts), u"-"_qs);
    QCOMPARE(m_form->records().field(2, RecordRows::Vpr), u"-"_qs);
    // 2 on (01 and 05) and 97 off (99 − 2). Record 03 is off by its STS and 02 by its short VPR.
    QCOMPARE(m_form->labStatusItogo->text(), u"Включено: 2 \r\nИсключено: 97"_qs);
    QCOMPARE(m_form->eTestName->text(), m_folder + u"test.ini"_qs);
    QCOMPARE(m_form->eTestDescript->text(), u"Столицы"_qs);
    // The ® separator in COMM is shown as a newline in the comment box.
    QCOMPARE(m_form->memComm->toPlainText(), u"Не перемешивать\nВремя 10 мин"_qs);
    QVERIFY(m_form->cbDopInf->isChecked());
    QCOMPARE(m_form->seRazbTest->value(), 2);
    QCOMPARE(m_form->labRazbTest->text(), u"Полный разбор"_qs);
    QCOMPARE(m_form->butTypeTesta->text(), u"Ручное сохранение"_qs);
    // The editor panel stays hidden until a row is selected.
    QVERIFY(!m_form->gbOtvet->isVisible());
    QVERIFY(messages().isEmpty());

    // A new, empty table: 0 on, 99 off.
    m_form->resetTable();
    QCOMPARE(m_form->labStatusItogo->text(), u"Включено: 0 \r\nИсключено: 99"_qs);
    // After resetTable() an absent record such as 7 carries a count of 4, the same default
    // selectingRowLoadsPanel expects for record 9.
    QCOMPARE(m_form->records().field(7, RecordRows::Cnt), u"4"_qs);
}

void TestEditForm::selectingRowLoadsPanel_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("kindName");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("boxes"); // per box: '-' hidden, '0' shown unchecked, '1' shown checked
    QTest::addColumn<int>("answersShown");
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("status");
    QTest::addColumn<bool>("listButton");
    QTest::addColumn<QString>("hint");
    // FLG=R loads as radio buttons. RES=NVNNNNNN marks answer 2 as correct, which gives "010" over
    // three shown boxes. BLS=5 gives the points and STS=+ the status.
    QTest::newRow("radio buttons") << 1 << "rbRadiobut" << 3 << "010-----" << 3 << 5 << true << false << "";
    QTest::newRow("matching: boxes hidden, summary in the hint")
        << 3 << "rbSootv" << 2 << "--------" << 2 << 0 << false << true
        << "Подсказка соответствий:\r\n1  ->  2\r\n2  ->  1\r\n3  ->  Не установлено\r\n4  ->  Не установлено\r\n5  -> "
           " "
           "Не установлено\r\n6  ->  Не установлено\r\n7  ->  Не установлено\r\n8  ->  Не установлено";
    // FLG=Z with CNT=1 and BLS=2. This kind also shows the list-settings button.
    QTest::newRow("checked typed text") << 5 << "rbProvVvod" << 1 << "--------" << 1 << 2 << true << true << "";
    // Record 9 has no section, so the defaults apply: flags, four unchecked boxes, 0 points,
    // status off.
    QTest::newRow("absent record loads as flags with 4 answers")
        << 9 << "rbFlags" << 4 << "0000----" << 4 << 0 << false << false << "";
}

void TestEditForm::selectingRowLoadsPanel()
{
    QFETCH(int, number);
    QFETCH(QString, kindName);
    QFETCH(QString, boxes);
    open();
    clickRow(number);
    // The panel's title carries the record number, and m_ctx->record is set to it.
    QVERIFY(m_form->gbOtvet->isVisible());
    QCOMPARE(m_form->gbOtvet->title(), u"Редактор вопроса: "_qs + QString::number(number));
    QCOMPARE(m_ctx->record, number);
    const QMap<QString, QRadioButton *> kinds{{u"rbFlags"_qs, m_form->rbFlags},
                                              {u"rbRadiobut"_qs, m_form->rbRadiobut},
                                              {u"rbSootv"_qs, m_form->rbSootv},
                                              {u"rbVvod"_qs, m_form->rbVvod},
                                              {u"rbProvVvod"_qs, m_form->rbProvVvod}};
    QVERIFY(kinds.value(kindName)->isChecked());
    QTEST(m_form->seCntOtv->value(), "count");
    QString shown;
    int answers = 0;
    // There are eight answer slots. An answer counts as shown only when both its edit field and
    // its part button are visible.
    for (int k = 0; k < 8; ++k) {
        shown += !m_form->cbOtv[k]->isVisible() ? u'-' : m_form->cbOtv[k]->isChecked() ? u'1' : u'0';
        answers += m_form->eOtv[k]->isVisible() && m_form->butOtv[k]->isVisible();
    }
    QCOMPARE(shown, boxes);
    QTEST(answers, "answersShown");
    QTEST(m_form->seBalls->value(), "points");
    QTEST(m_form->cbVoprStatus->isChecked(), "status");
    QTEST(m_form->sbNastrSootv->isVisible(), "listButton");
    QTEST(m_form->labVoprCount->toolTip(), "hint");
    QCOMPARE(m_form->MemoVopr->toPlainText(), m_form->records().field(number, RecordRows::Vpr));
    QCOMPARE(m_form->eOtv[0]->text(), m_form->records().field(number, RecordRows::Otv1));
}

void TestEditForm::secondSelectedRowKeepsPanel()
{
    open();
    clickRow(1);
    // Ctrl+click adds row 3 to the selection, but the panel stays on record 1, the first one
    // loaded.
    clickRow(3, Qt::ControlModifier);
    QCOMPARE(m_form->selectedRecords(), QList<int>({1, 3}));
    QCOMPARE(m_ctx->record, 1);
    QVERIFY(m_form->rbRadiobut->isChecked());
    // Taking the second row away again leaves one row selected, but loads nothing: the edit
    // in the panel stays.
    QTest::mouseClick(m_form->cbOtv[0], Qt::LeftButton);
    clickRow(3, Qt::ControlModifier);
    QCOMPARE(m_form->selectedRecords(), QList<int>({1}));
    QVERIFY(m_form->cbOtv[0]->isChecked());
    // "Выделить все" and "Снять выделение" leave the panel alone.
    QTest::mouseClick(m_form->sbSelectAll, Qt::LeftButton);
    // "Выделить все" selects all 99 rows, empty ones included.
    QCOMPARE(m_form->selectedRecords().size(), 99);
    QTest::mouseClick(m_form->sbClearSelect, Qt::LeftButton);
    QVERIFY(m_form->selectedRecords().isEmpty());
    QCOMPARE(m_ctx->record, 1);
    QVERIFY(m_form->gbOtvet->isVisible());
}

void TestEditForm::panelFollowsSingleHighlightedRow_data()
{
    // Clicks on rows, "+" for Shift+click, "^" for Ctrl+click; "v" the Down key, "+v" Shift+Down;
    // then the record the panel must show. Without the fix the panel stayed on the first record,
    // and "Удалить" deleted it while another row was the one highlighted.
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<int>("shown");
    // Click 1 then Shift+click 3 selects 1–3. A plain click on 2 narrows the selection to 2, and
    // the panel moves there.
    QTest::newRow("plain click on a row inside a Shift range") << "1 +3 2" << 2;
    QTest::newRow("plain click on the last row of a Shift range") << "1 +5 5" << 5;
    // Click 1, Ctrl+click 3 adds 3, and Ctrl+click 1 takes 1 away. Only 3 is left, so the panel
    // reloads record 3.
    QTest::newRow("Ctrl+click takes the panel's row away") << "1 ^3 ^1" << 3;
    QTest::newRow("Down moves the highlight and the panel") << "1 v v" << 3;
    // Click 2, Shift+Down extends to 2–3, and a plain Down leaves only 4 highlighted.
    QTest::newRow("Down after Shift+Down leaves one row") << "2 +v v" << 4;
}

void TestEditForm::panelFollowsSingleHighlightedRow()
{
    QFETCH(QString, clicks);
    QFETCH(int, shown);
    open();
    // A token ending in 'v' is a Down key press. Any other token is a row click whose number is
    // its last character, so only rows 1–9 can be used here.
    for (const QString &click : clicks.split(u' ')) {
        const Qt::KeyboardModifiers modifiers = click.startsWith(u'+')   ? Qt::ShiftModifier
                                                : click.startsWith(u'^') ? Qt::ControlModifier
                                                                         : Qt::NoModifier;
        if (click.endsWith(u'v'))
            QTest::keyClick(m_form->ListView, Qt::Key_Down, modifiers);
        else
            clickRow(click.right(1).toInt(), modifiers);
    }
    // After any sequence exactly one row is selected, and both the context and the panel's title
    // name that same record.
    QCOMPARE(m_form->selectedRecords(), QList<int>({shown}));
    QCOMPARE(m_ctx->record, shown);
    QCOMPARE(m_form->gbOtvet->title(), u"Редактор вопроса: "_qs + QString::number(shown));
    QCOMPARE(m_form->MemoVopr->toPlainText(), m_form->records().field(shown, RecordRows::Vpr));

    // "Удалить" acts on the highlighted record and leaves record 1 alone.
    m_services->dialogs.yes().yes();
    QTest::mouseClick(m_form->sbDelVopr, Qt::LeftButton);
    QCOMPARE(messages().value(1), u"Сохранить изменения для записи номер "_qs + QString::number(shown) + u'?');
    QCOMPARE(m_form->records().field(1, RecordRows::Vpr), u"Столица Франции?"_qs);
    // The file is checked in CP1251 as well as the table, so the delete did not rewrite record 1's
    // section either.
    QVERIFY(testIni().contains(cp1251::encode(u"VPR=Столица Франции?"_qs)));
    QCOMPARE(m_form->records().field(shown, RecordRows::Vpr), u"-"_qs);
}

void TestEditForm::savingWritesKeysAndKeepsOtherBytes()
{
    // Record 1 becomes flags with answers 2 and 3 correct, 7 points. Only the keys of the save
    // change in test.ini; app.ini is not touched.
    open();
    const QByteArray appBefore = appIni();
    clickRow(1);
    // Switching from radio to flags keeps answer 2 checked. Clicking box 3 then gives
    // RES=NVVNNNNN.
    QTest::mouseClick(m_form->rbFlags, Qt::LeftButton);
    QTest::mouseClick(m_form->cbOtv[2], Qt::LeftButton);
    m_form->seBalls->setValue(7);
    // One yes for the save question; the "Изменения сохранены" notice needs no answer.
    m_services->dialogs.yes();
    QTest::mouseClick(m_form->sbApply, Qt::LeftButton);
    QCOMPARE(messages(), QStringList({u"Сохранить изменения для записи номер 1?"_qs, u"Изменения сохранены"_qs}));
    // The expected bytes are the original text with exactly three keys changed in place. Any
    // reordering, added key or lost comment line fails the comparison.
    QString expected = kTestIni;
    expected.replace(u"FLG=R\r\n"_qs, u"FLG=F\r\n"_qs)
        .replace(u"RES=NVNNNNNN"_qs, u"RES=NVVNNNNN"_qs)
        .replace(u"BLS=5"_qs, u"BLS=7"_qs);
    QCOMPARE(testIni(), cp1251::encode(expected));
    QCOMPARE(appIni(), appBefore);
    QCOMPARE(m_form->records().field(1, RecordRows::Flg), u"F"_qs);
    QCOMPARE(m_form->records().field(1, RecordRows::Res), u"NVVNNNNN"_qs);
    QCOMPARE(m_form->records().field(1, RecordRows::Bls), u"7"_qs);

    // Ctrl+S saves a new record 4: keys written in the order of the format.
    m_services->dialogs.clear();
    clickRow(4);
    // Part 0 is the question itself. savePart stores the description into the empty record 4,
    // because an empty record's description would otherwise fail the three-character check.
    m_ctx->rec.part = 0;
    QVERIFY(m_form->savePart(0, u"Столица Италии?"_qs));
    QTest::mouseClick(m_form->rbVvod, Qt::LeftButton);
    // Choosing typed text forces the answer count to 1.
    QCOMPARE(m_form->seCntOtv->value(), 1);
    m_services->dialogs.yes().yes(); // status on; save
    QTest::keyClick(m_form.get(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(messages(), QStringList({u"Выключен статус вопроса! Включить?"_qs,
                                      u"Сохранить изменения для записи номер 4?"_qs, u"Изменения сохранены"_qs}));
    // Record 4's section is added at the end of the file, after [05], not between 03 and 05.
    QVERIFY(testIni().endsWith(cp1251::encode(u"\r\n[04]\r\nVPR=Столица Италии?\r\nSTS=+\r\nCNT=1\r\nFLG=V\r\n"
                                              u"RES=NNNNNNNN\r\nSOOTV=NNNNNNNN\r\nBLS=0\r\n"_qs)));
    // Turning record 4's status on raises the on count from 2 to 3 and lowers the off count to 96.
    QCOMPARE(m_form->labStatusItogo->text(), u"Включено: 3 \r\nИсключено: 96"_qs);
    QVERIFY(m_form->cbVoprStatus->isChecked());
}

void TestEditForm::savingRefusalsAndDeclines()
{
    open();
    const QByteArray before = testIni();
    // A new record cannot be saved before its description is set.
    clickRow(8);
    // The yes is spent before the save stops at the description check, because record 8's
    // description is still "-".
    m_services->dialogs.yes();
    QTest::mouseClick(m_form->sbApply, Qt::LeftButton);
    QCOMPARE(m_services->dialogs.last()->text, u"Короткая длина описания вопроса! Минимум 3 симв."_qs);
    // Declining the last question writes nothing.
    clickRow(1);
    // A no to the save question stops the save. The last dialog is then that question itself, with
    // no "Изменения сохранены" after it.
    m_services->dialogs.no();
    QTest::mouseClick(m_form->sbApply, Qt::LeftButton);
    QCOMPARE(m_services->dialogs.last()->text, u"Сохранить изменения для записи номер 1?"_qs);
    // Matching with STVORIG and a repeated line.
    clickRow(3);
    // Index 0 used twice, while app.ini has STVORIG=1 for record 03, so the save is refused with
    // the program's name as the title.
    m_ctx->rec.sootv = u"00NNNNNN"_qs;
    m_services->dialogs.yes();
    QTest::mouseClick(m_form->sbApply, Qt::LeftButton);
    QVERIFY(m_services->dialogs.last()->text.startsWith(u"Установлен флажок неповторяемости соответствий."_qs));
    QCOMPARE(m_services->dialogs.last()->title, u"Vericraft"_qs);
    // None of the three attempts changed a single byte of test.ini.
    QCOMPARE(testIni(), before);
}

void TestEditForm::miniSaveWritesPartIntoFileRowAndPanel()
{
    open();
    clickRow(3);
    // Part 2 means answer 2: OTV2 and HEI2.
    m_ctx->rec.part = 2;
    m_ctx->rec.sootv = u"11NNNNNN"_qs; // the rich-text editor put line 1 at answer 2
    // Only with this flag set does the mini-save also write SOOTV. The save clears the flag again,
    // as checked at the end of this block.
    m_ctx->rec.matchingChanged = true;
    QVERIFY(m_form->savePart(90, u"Германия"_qs));
    QString expected = kTestIni;
    // Record 03 had no OTV2 or HEI2. The new keys are appended after the section's last key
    // (BLS=0), while SOOTV is changed in place.
    expected.replace(u"SOOTV=10NNNNNN\r\nBLS=0\r\n"_qs, u"SOOTV=11NNNNNN\r\nBLS=0\r\nOTV2=Германия\r\nHEI2=90\r\n"_qs);
    QCOMPARE(testIni(), cp1251::encode(expected));
    QCOMPARE(m_form->eOtv[1]->text(), u"Германия"_qs);
    QCOMPARE(m_form->records().field(3, RecordRows::Otv1 + 1), u"Германия"_qs);
    QCOMPARE(m_form->records().field(3, RecordRows::Hei1 + 1), u"90"_qs);
    QCOMPARE(m_form->records().field(3, RecordRows::Sootv), u"11NNNNNN"_qs);
    // The height passed to savePart goes into rec.heights at the part's index.
    QCOMPARE(m_ctx->rec.heights[2], 90);
    QVERIFY(m_form->labVoprCount->toolTip().contains(u"2  ->  2"_qs));
    QVERIFY(!m_ctx->rec.matchingChanged);

    // The question: nothing but its description and height; without a part nothing at all.
    m_ctx->rec.part = 0;
    QVERIFY(m_form->savePart(0, u"Сопоставьте"_qs));
    QCOMPARE(m_form->MemoVopr->toPlainText(), u"Сопоставьте"_qs);
    QCOMPARE(m_form->records().field(3, RecordRows::Vpr), u"Сопоставьте"_qs);
    // With part −1 no part is open, so savePart returns false and leaves the file as it was.
    m_ctx->rec.part = -1;
    const QByteArray before = testIni();
    QVERIFY(!m_form->savePart(100, u"Другое"_qs));
    QCOMPARE(testIni(), before);
}

void TestEditForm::partButtonsRefuse()
{
    open();
    // An answer of a record without a question description.
    clickRow(9);
    // Answer buttons check the question's description first. Record 9 has none, so the rich-text
    // editor is not opened and rec.part stays −1.
    QTest::mouseClick(m_form->butOtv[0], Qt::LeftButton);
    QCOMPARE(m_services->dialogs.last()->text,
             u"Длина описания вопроса не может быть меньше 3-х симв. Введите вопрос."_qs);
    QCOMPARE(m_ctx->rec.part, -1);
    // The question itself may always be edited: the rich-text editor opens on it.
    QString opened;
    // The click blocks inside the modal editor, so this zero-time timer fires from the editor's
    // own event loop. It records the window title and closes the dialog so the click can return.
    QTimer::singleShot(0, [&] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            opened = dialog->windowTitle();
            dialog->done(0);
        }
    });
    QTest::mouseClick(m_form->butVopr, Qt::LeftButton);
    // The editor works on a per-part RTF file in the test folder, named after the two-digit record
    // number.
    QCOMPARE(opened, u"Редактор файла: "_qs + m_folder + u"09_Vopr.rtf"_qs);
    QCOMPARE(m_ctx->rec.part, 0);
    // The stored "-" of an empty record is handed to the editor as an empty description.
    QCOMPARE(m_form->partDescription(0), QString()); // "-" is given as empty
    // 160 is the question's height when none is stored for record 9.
    QCOMPARE(m_form->partHeight(0), 160);
    // A matching answer needs two lines in the list.
    QVERIFY(fixture::writeCp1251(m_folder + u"app.ini"_qs, u"[03]\r\nSTV0=Париж\r\n"_qs));
    clickRow(3);
    QTest::mouseClick(m_form->butOtv[1], Qt::LeftButton);
    QCOMPARE(m_services->dialogs.last()->text,
             u"В списке соответствий должно быть от 2 до 16 строк\r\nНайдено: 1. Настройте список"_qs);
    // Heights out of 12..500 are offered as the defaults.
    clickRow(1);
    // 600 is above 500, so partHeight(4) gives the answer default of 40 instead. HEI2=60 lies
    // inside 12..500 and is returned as stored.
    m_ctx->rec.heights[4] = 600;
    QCOMPARE(m_form->partHeight(4), 40);
    QCOMPARE(m_form->partHeight(2), 60);
    QCOMPARE(m_form->partDescription(2), u"Париж"_qs);
}

void TestEditForm::favouriteCounts()
{
    open();
    clickRow(1);
    // The second favourite button holds 5, so a plain click sets the count to 5 and shows exactly
    // five answer fields.
    QTest::mouseClick(m_form->sbcnt[1], Qt::LeftButton);
    QCOMPARE(m_form->seCntOtv->value(), 5);
    QVERIFY(m_form->eOtv[4]->isVisible());
    QVERIFY(!m_form->eOtv[5]->isVisible());
    m_form->seCntOtv->setValue(6);
    // Shift+click stores the current count (6) into the first favourite button instead of applying
    // it.
    QTest::mouseClick(m_form->sbcnt[0], Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(m_form->sbcnt[0]->text(), u"6"_qs);
    QCOMPARE(m_form->seCntOtv->value(), 6);
    // The third favourite holds 8. A plain click on the first then gives back the 6 just stored.
    QTest::mouseClick(m_form->sbcnt[2], Qt::LeftButton);
    QCOMPARE(m_form->seCntOtv->value(), 8);
    QTest::mouseClick(m_form->sbcnt[0], Qt::LeftButton);
    QCOMPARE(m_form->seCntOtv->value(), 6);
}

void TestEditForm::kindAndCountShowTheirControls()
{
    open();
    clickRow(1);
    // In matching mode every correct-answer box hides and the list button shows.
    QTest::mouseClick(m_form->rbSootv, Qt::LeftButton);
    QVERIFY(m_form->sbNastrSootv->isVisible());
    for (QCheckBox *cb : m_form->cbOtv)
        QVERIFY(!cb->isVisible());
    // Typed text forces one answer, so only eOtv[0] stays visible.
    QTest::mouseClick(m_form->rbVvod, Qt::LeftButton);
    QVERIFY(!m_form->sbNastrSootv->isVisible());
    QCOMPARE(m_form->seCntOtv->value(), 1);
    QVERIFY(!m_form->eOtv[1]->isVisible());
    // Going back to flags keeps the count of 1 left by typed text, so only the first box shows
    // until the count changes.
    QTest::mouseClick(m_form->rbFlags, Qt::LeftButton);
    QVERIFY(m_form->cbOtv[0]->isVisible());
    QVERIFY(!m_form->cbOtv[1]->isVisible());
    m_form->seCntOtv->setValue(3);
    QVERIFY(m_form->cbOtv[2]->isVisible());
    QVERIFY(!m_form->cbOtv[3]->isVisible());
    // The per-answer points button shows only while the points are -1.
    QVERIFY(!m_form->sbBallsTable->isVisible());
    // −1 points means points are set per answer, which is when the table button appears.
    m_form->seBalls->setValue(-1);
    QVERIFY(m_form->sbBallsTable->isVisible());
    m_form->seBalls->setValue(0);
    QVERIFY(!m_form->sbBallsTable->isVisible());
    // The correct-answer string counts only shown boxes.
    for (QCheckBox *cb : m_form->cbOtv)
        cb->setChecked(false);
    m_form->cbOtv[0]->setChecked(true);
    m_form->cbOtv[4]->setChecked(true);
    // The count is 3, so box 5 is hidden. Its check is ignored and only answer 1 gets a V.
    QCOMPARE(m_form->correctMarks(), u"VNNNNNNN"_qs);
}

void TestEditForm::hintsAndStatusCounter()
{
    open();
    clickRow(3);
    const QString hint = m_form->labVoprCount->toolTip();
    QVERIFY(!hint.isEmpty());
    // With hints off, the controls' help tooltips are emptied. The answer-count label keeps its
    // matching summary, and cbHints keeps its own tooltip.
    QTest::mouseClick(m_form->cbHints, Qt::LeftButton);
    QVERIFY(m_form->sbInfo->toolTip().isEmpty());
    QVERIFY(m_form->rbFlags->toolTip().isEmpty());
    QCOMPARE(m_form->labVoprCount->toolTip(), hint);
    QVERIFY(!m_form->cbHints->toolTip().isEmpty());
    // Turning hints back on restores the help texts and plays the select sound from the program
    // folder's sound directory.
    QTest::mouseClick(m_form->cbHints, Qt::LeftButton);
    QCOMPARE(m_form->sbInfo->toolTip(), u"Информация о созданных тестах и их описаниях, проводник"_qs);
    QCOMPARE(m_services->sound.lastPlayed(), m_ctx->programDir + u"sound/sndSelect.wav"_qs);

    // A double-click on either label repeats its text in a message. For the count label, the text
    // is prefixed with the label's name.
    QTest::mouseDClick(m_form->labStatusItogo, Qt::LeftButton);
    QCOMPARE(m_services->dialogs.last()->text, u"Включено: 2 \r\nИсключено: 97"_qs);
    QTest::mouseDClick(m_form->labVoprCount, Qt::LeftButton);
    QCOMPARE(m_services->dialogs.last()->text, u"Надпись \"Число ответов\":\r\n"_qs + hint);
}

void TestEditForm::closingAndAbout()
{
    // No test is opened here. F1 opens the About box, whose text carries the build's version
    // macro.
    QTest::keyClick(m_form.get(), Qt::Key_F1);
    QCOMPARE(m_services->dialogs.last()->kind, ScriptedDialogs::Kind::About);
    QCOMPARE(m_services->dialogs.last()->text, u"Создание тестов для Veritor v" VERITOR_VERSION ""_qs);
    // The no answers the close question, so close() returns false and the window stays shown.
    m_services->dialogs.no();
    QVERIFY(!m_form->close());
    QCOMPARE(m_services->dialogs.last()->text, u"Закрыть программу Vericraft?"_qs);
    QVERIFY(m_form->isVisible());
    m_services->dialogs.yes();
    QTest::mouseClick(m_form->sbClose, Qt::LeftButton);
    QVERIFY(!m_form->isVisible());

    // Without an open test the record commands stop at the open-test check.
    QVERIFY(!m_form->checkTestOpen(false));
    // checkTestOpen(false) fails with this message when no test has been opened, and record
    // commands stop at this check.
    QCOMPARE(m_services->dialogs.last()->text, u"Ошибка! Отсутствует описание или название файла!"_qs);
}

void TestEditForm::reloadRestoresFromRow()
{
    open();
    clickRow(1);
    QTest::mouseClick(m_form->rbFlags, Qt::LeftButton);
    QTest::mouseClick(m_form->cbOtv[0], Qt::LeftButton);
    m_form->cbVoprStatus->setChecked(false);
    // The yes confirms the restore. Kind, boxes and status then come back from record 1's row, so
    // the edits made above are gone.
    m_services->dialogs.yes();
    QTest::mouseClick(m_form->sbCancel, Qt::LeftButton);
    QCOMPARE(m_services->dialogs.last()->text,
             u"Восстановить вопрос из таблицы?\r\nВосстановятся статус и флажки правильных ответов"_qs);
    QVERIFY(m_form->rbRadiobut->isChecked());
    QVERIFY(!m_form->cbOtv[0]->isChecked());
    QVERIFY(m_form->cbOtv[1]->isChecked());
    QVERIFY(m_form->cbVoprStatus->isChecked());
    screenshot::save(m_form.get(), u"editform-record"_qs);
}

void TestEditForm::tapOnClickableLabelMovesNothing()
{
    // A tap on "Доп.информ." (press and release at once) used to hand a window move to the
    // window manager at the press; with the button already up the window then followed the
    // pointer and the next click was eaten. A move starts only when the pointer moves with the
    // button held, on a label meant for dragging.
    QList<QWindow *> systemMoves;
    bool managerMoves = true;
    // The hook stands in for the platform's system move. It records each window it is asked to
    // move, and its return value tells DragMove whether the window manager took the move.
    DragMove::setSystemMove([&](QWindow *window) {
        systemMoves << window;
        return managerMoves;
    });
    // The guard puts back the hook that calls QWindow::startSystemMove, so later tests get real
    // system moves.
    const auto restore = qScopeGuard([] { DragMove::setSystemMove([](QWindow *w) { return w->startSystemMove(); }); });
    open();
    m_services->dialogs.no();
    // The no answers the question that the "Доп.информ." click opens, so the click's own action
    // still runs while no move starts.
    QTest::mouseClick(m_form->labDopInf, Qt::LeftButton);
    QCOMPARE(m_services->dialogs.last()->kind, ScriptedDialogs::Kind::Question); // the click still counts
    QTest::mouseClick(m_form->labTestName, Qt::LeftButton);
    QVERIFY(systemMoves.isEmpty());

    // A drag on a label of the top is a move, by the window manager or else by the window.
    QTest::mousePress(m_form->labTestName, Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mouseMove(m_form->labTestName, QPoint(34, 24));
    QTest::mouseRelease(m_form->labTestName, Qt::LeftButton, {}, QPoint(34, 24));
    QCOMPARE(systemMoves, QList<QWindow *>({m_form->windowHandle()}));
    // With the manager refusing, DragMove moves the window itself by the same (30,20).
    managerMoves = false;
    const QPoint before = m_form->pos();
    QTest::mousePress(m_form->labTestName, Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mouseMove(m_form->labTestName, QPoint(34, 24));
    QTest::mouseRelease(m_form->labTestName, Qt::LeftButton, {}, QPoint(34, 24));
    QCOMPARE(m_form->pos(), before + QPoint(30, 20));
}

void TestEditForm::tableKeepsItsColumnsBesideThePanel()
{
    // With a record open the table was 412 pixels wide and "Баллы" lay behind a horizontal
    // scroll bar. Every visible column shows its caption whole and "Баллы" is in view.
    open();
    clickRow(1);
    QTreeView *table = m_form->ListView;
    QHeaderView *header = table->header();
    QVERIFY(m_form->gbOtvet->isVisible());
    // No horizontal scroll bar while the panel is open, and the right edge of the points column
    // lies inside the viewport.
    QVERIFY(!table->horizontalScrollBar()->isVisible());
    const int points = RecordTableModel::column(RecordRows::Bls);
    // The first column and the status, count, kind and points columns each get at least their
    // caption's size hint.
    QVERIFY(header->sectionViewportPosition(points) + header->sectionSize(points) <= table->viewport()->width());
    for (const int column : {0, RecordTableModel::column(RecordRows::Sts), RecordTableModel::column(RecordRows::Cnt),
                             RecordTableModel::column(RecordRows::Flg), points})
        QVERIFY2(header->sectionSize(column) >= header->sectionSizeHint(column), qPrintable(QString::number(column)));
    // "Вопрос" takes the rest, more than its caption needs.
    QVERIFY(header->sectionSize(RecordTableModel::column(RecordRows::Vpr))
            > header->sectionSizeHint(RecordTableModel::column(RecordRows::Vpr)));
    screenshot::save(m_form.get(), u"editform-panel-table"_qs);
}

void TestEditForm::testsFolderNotCreatable()
{
    // A program folder where "Testes" cannot be made: the first activation says so and ends
    // the program.
    const QString file = m_dir->path() + u"/not-a-folder"_qs;
    // A plain file stands where the program folder should be, so "Testes" cannot be created under
    // it.
    QVERIFY(fixture::writeCp1251(file, u"x"_qs));
    ScriptedServices services;
    EditorContext ctx(file + u'/', services.services());
    // makeTestsDir() fails and sets testsDirFailed, which the form reads on its first activation.
    QVERIFY(!ctx.makeTestsDir());
    QVERIFY(ctx.testsDirFailed);
    EditForm form(ctx);
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The message appears some time after activation, so QTRY keeps polling until a dialog has
    // been recorded. This test uses its own services, so cleanup()'s checks on m_services stay
    // untouched.
    QTRY_VERIFY(services.dialogs.last());
    QCOMPARE(services.dialogs.last()->text, u"Ошибка создания директории для тестов!\r\nПриложение будет закрыто."_qs);
    QCOMPARE(services.dialogs.last()->title, u"Vericraft"_qs);
}

void TestEditForm::secondStartEndsSilently()
{
    // While the tester (or another editor) holds the shared lock, a new editor ends at once
    // without a window or a message.
    QTemporaryDir runtime;
    // The test process takes the lock shared by the tester and the editor in a private runtime
    // folder.
    SingleInstance tester(QLatin1String(SingleInstance::kTesterAndEditor), runtime.path());
    QVERIFY(tester.tryLock());
    QProcess editor;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child must look in the same runtime folder to see that lock. The offscreen platform lets
    // it run without a display.
    env.insert(u"XDG_RUNTIME_DIR"_qs, runtime.path());
    env.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
    editor.setProcessEnvironment(env);
    QTemporaryDir home;
    // --home points the editor at an empty folder, so anything it creates there can be detected.
    editor.start(QStringLiteral(VERICRAFT_PATH), {u"--home"_qs, home.path()});
    QVERIFY(editor.waitForFinished(30000));
    QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
    QCOMPARE(editor.exitCode(), 0);
    // A normal start creates "Testes" under the program folder, as init() does through
    // makeTestsDir(). Its absence shows the editor exited before that step.
    QVERIFY(!QFileInfo::exists(home.path() + u"/Testes"_qs)); // it did not even start
}

QTEST_MAIN(TestEditForm)
#include "tst_editform.moc"
