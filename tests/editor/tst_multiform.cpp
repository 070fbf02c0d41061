// Covers quick input through the main window and its own window: when "Быстрый ввод" refuses,
// the checks and the question of "Сохранить", the writes of the ticked answers into their files,
// test.ini, the question table, the editor panel and the working state, the favourite height,
// the line counter, the export of the preview's answers into the editor, and the editing panel's
// buttons and keys on its text.
#include "ToolsHarness.h"

#include "editing/RecordRows.h"
#include "files/IniFile.h"
#include "MultiForm.h"
#include "PrevForm.h"
#include "RichTextBox.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBlock>
#include <QToolButton>

using namespace tools;

namespace {

const QString kRecords =
    u"[01]\r\nSTS=+\r\nCNT=8\r\nFLG=F\r\nVPR=Города на Волге\r\nRES=VNNNNNNN\r\nOTV1=Самара\r\nHEI1=70\r\n"
    u"[02]\r\nSTS=+\r\nCNT=1\r\nFLG=V\r\nVPR=Эссе\r\n"
    u"[03]\r\nSTS=-\r\nCNT=4\r\nFLG=R\r\nVPR=ab\r\n"
    u"[04]\r\nSTS=+\r\nCNT=4\r\nFLG=R\r\nVPR=Столица\r\nRES=NVNNNNNN\r\n"_qs;

void tick(MultiForm *m, const QList<int> &answers, const QString &change)
{
    for (int k = 1; k <= 8; ++k)
        m->cbOt[k - 1]->setChecked(answers.contains(k));
    m->cbSmenVys->setChecked(change.contains(u'H'));
    m->cbSmenOpis->setChecked(change.contains(u'D'));
    m->cbSmenRTF->setChecked(change.contains(u'T'));
}

} // namespace

class TestMultiForm : public QObject
{
    Q_OBJECT
private slots:
    void refusedForTypedKindsAndShortQuestions_data();
    void refusedForTypedKindsAndShortQuestions();
    void saveChecks_data();
    void saveChecks();
    void applyWritesTheTickedAnswers();
    void heightsAndCounter();
    void exportFromPreview();
    void editingPanel();
    void screenshot();
};

void TestMultiForm::refusedForTypedKindsAndShortQuestions_data()
{
    QTest::addColumn<int>("record");
    QTest::addColumn<QString>("message");
    QTest::newRow("typed text") << 2 << "\"Быстрый ввод\" не используется для типа \"Ввод с клавиатуры\".";
    QTest::newRow("question of two characters")
        << 3 << "Длина описания вопроса не может быть меньше 3-х симв. Введите вопрос.";
}

void TestMultiForm::refusedForTypedKindsAndShortQuestions()
{
    QFETCH(int, record);
    QFETCH(QString, message);
    Harness h(kRecords);
    h.clickRow(record);
    QTest::mouseClick(h.form->sbQVvod, Qt::LeftButton);
    QCOMPARE(h.messages(), QStringList{message});
    QVERIFY(!h.form->findChild<MultiForm *>() || !h.form->findChild<MultiForm *>()->isVisible());
    QVERIFY(h.clean());
}

void TestMultiForm::saveChecks_data()
{
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // empty: the question is asked
    const QString count = u"Для смены описания и/или текста RTF: \rчисло строк должно быть равно числу "
                          "установленных флажков ответов"_qs;
    QTest::newRow("nothing to change") << QList<int>{1} << ""
                                       << "один" << u"Сняты все флажки \"что изменять\""_qs;
    QTest::newRow("no answer ticked") << QList<int>{} << "HDT"
                                      << "один" << u"Не установлены флажки ответов"_qs;
    QTest::newRow("three ticks, four lines") << QList<int>{1, 2, 3} << "D"
                                             << "1\n2\n3\n4" << count;
    QTest::newRow("heights only, no text") << QList<int>{2, 3} << "H"
                                           << "" << QString();
    QTest::newRow("all, three lines") << QList<int>{2, 5, 7} << "HDT"
                                      << "1\n2\n3" << QString();
}

// A refusal keeps the window open with its message; otherwise the question names what changes.
void TestMultiForm::saveChecks()
{
    QFETCH(QList<int>, answers);
    QFETCH(QString, change);
    QFETCH(QString, text);
    QFETCH(QString, message);
    Harness h(kRecords);
    MultiForm m(h.ctx, h.form.get());
    m.show();
    tick(&m, answers, change);
    m.RxRich->setPlainText(text);
    m.seHei->setValue(5); // brought to 12
    if (message.isEmpty())
        h.services.dialogs.no();
    QTest::mouseClick(m.sbSave, Qt::LeftButton);
    QCOMPARE(m.seHei->value(), 12);
    const ScriptedDialogs::Call *call = h.services.dialogs.last();
    QVERIFY(call);
    QCOMPARE(call->title, u"Сохранить"_qs);
    if (message.isEmpty()) {
        QCOMPARE(call->kind, ScriptedDialogs::Kind::Question);
        QVERIFY(call->text.startsWith(u"Сохранить изменения "_qs));
    } else {
        QCOMPARE(call->kind, ScriptedDialogs::Kind::Message);
        QCOMPARE(call->text, message);
    }
    QVERIFY(m.isVisible());
    QVERIFY(h.clean());
}

// Answers 2, 5 and 7 ticked and three lines: each line to its answer's file, description and
// height, into the table row and the panel; answer 1 keeps what it had.
void TestMultiForm::applyWritesTheTickedAnswers()
{
    Harness h(kRecords);
    h.clickRow(1);
    whenShown<MultiForm>([&h](MultiForm *m) {
        tick(m, {2, 5, 7}, u"HDT"_qs);
        m->seHei->setValue(70);
        m->RxRich->setPlainText(u"Казань\n\nНижний Новгород — "_qs + QString(300, u'я'));
        QCOMPARE(m->LabCnt2->text(), u"3"_qs);
        h.services.dialogs.yes();
        QTest::mouseClick(m->sbSave, Qt::LeftButton);
    });
    QTest::mouseClick(h.form->sbQVvod, Qt::LeftButton);

    QStringList messages = h.messages();
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages[0],
             u"Сохранить изменения высоты, описания, текста RTF? \rВнимание! Редактируются ответы вопроса  \"1\""_qs);
    QCOMPARE(messages[1], u"Изменения сохранены"_qs);
    const QString long252 = (u"Нижний Новгород — "_qs + QString(300, u'я')).left(252) + u"..."_qs;
    const QStringList descriptions{u"Казань"_qs, u"<НЕТ ОПИСАНИЯ>"_qs, long252};
    const QList<int> answers{2, 5, 7};
    const IniFile ini(h.folder + u"test.ini"_qs);
    for (int i = 0; i < 3; ++i) {
        const int k = answers[i];
        QCOMPARE(ini.readString(u"01", u"OTV"_qs + QString::number(k)), descriptions[i]);
        QCOMPARE(ini.readString(u"01", u"HEI"_qs + QString::number(k)), u"70"_qs);
        QCOMPARE(h.form->records().field(1, RecordRows::Otv1 + k - 1), descriptions[i]);
        QCOMPARE(h.form->records().field(1, RecordRows::Hei1 + k - 1), u"70"_qs);
        QCOMPARE(h.form->eOtv[k - 1]->text(), descriptions[i]);
        QCOMPARE(h.ctx.rec.heights[k], 70);
        QVERIFY(QFileInfo::exists(TestFolder::answerTextPath(h.folder, 1, k)));
    }
    RichTextBox box;
    QVERIFY(box.loadFile(TestFolder::answerTextPath(h.folder, 1, 2)));
    QCOMPARE(box.toPlainText(), u"Казань"_qs);
    QVERIFY(box.loadFile(TestFolder::answerTextPath(h.folder, 1, 5)));
    QCOMPARE(box.toPlainText(), QString());
    // Answer 1 was not ticked.
    QCOMPARE(ini.readString(u"01", u"OTV1"), u"Самара"_qs);
    QCOMPARE(ini.readString(u"01", u"HEI1"), u"70"_qs);
    QCOMPARE(h.form->eOtv[0]->text(), u"Самара"_qs);
    QVERIFY(!QFileInfo::exists(TestFolder::answerTextPath(h.folder, 1, 1)));
    // The editor keeps the text that was applied, for the next opening.
    QCOMPARE(h.form->findChild<MultiForm *>()->lineCount(), 3);
    QVERIFY(h.clean());
}

// The standard and favourite heights, Shift+click for a new favourite height (the spin edit
// stays within 300), and the line counter.
void TestMultiForm::heightsAndCounter()
{
    Harness h(kRecords);
    MultiForm m(h.ctx, h.form.get());
    m.show();
    QCOMPARE(m.LabCnt2->text(), u"0"_qs);
    m.RxRich->setPlainText(u"один\nдва\n"_qs);
    QCOMPARE(m.LabCnt2->text(), u"2"_qs);
    QVERIFY(m.sbIzbHei->toolTip().startsWith(u"Избранная высота = 60"_qs));
    QVERIFY(m.sbIzbHei->toolTip().endsWith(u"Выбрать и установить высоту: Shift + клик"_qs));

    QTest::mouseClick(m.sbIzbHei, Qt::LeftButton);
    QCOMPARE(m.seHei->value(), 60);
    QTest::mouseClick(m.sbStandHei, Qt::LeftButton);
    QCOMPARE(m.seHei->value(), 40);
    h.services.dialogs.text(u" 400 "_qs);
    QTest::mouseClick(m.sbIzbHei, Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(h.ctx.favouriteHeight, 400);
    QCOMPARE(m.seHei->value(), 300);
    QVERIFY(m.sbIzbHei->toolTip().startsWith(u"Избранная высота = 400"_qs));
    const ScriptedDialogs::Call *ask = h.services.dialogs.last();
    QCOMPARE(ask->title, u"Введите высоту"_qs);
    QCOMPARE(ask->text, u"От 12 до 500"_qs);
    // Outside 12..500: nothing changes.
    h.services.dialogs.text(u"501"_qs);
    QTest::mouseClick(m.sbIzbHei, Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(h.ctx.favouriteHeight, 400);
    // Heights off: the height controls rest.
    m.cbSmenVys->setChecked(false);
    QVERIFY(!m.seHei->isEnabled());
    QVERIFY(h.clean());
}

// The preview's export: its answers, each followed by an empty line, replace the editor's text.
void TestMultiForm::exportFromPreview()
{
    Harness h(kRecords);
    for (int k = 1; k <= 4; ++k)
        writeRtf(TestFolder::answerTextPath(h.folder, 4, k), u"Ответ номер %1"_qs.arg(k));
    h.clickRow(4);
    MultiForm *m = new MultiForm(h.ctx, h.form.get());
    m->RxRich->setPlainText(u"старый текст"_qs);
    whenShown<PrevForm>([](PrevForm *p) { p->miExport->trigger(); });
    h.services.dialogs.yes();
    QTest::mouseClick(h.form->sbPrev, Qt::LeftButton);
    QCOMPARE(h.messages(), QStringList{u"Экспортировать ВСЕ видимые на предпросмотре RTF-ответы в редактор БЫСТРОГО "
                                       "ввода?\r*Если в быстром вводе введен текст, то он будет удален!"_qs});
    QCOMPARE(m->RxRich->toPlainText(), u"Ответ номер 1\n\nОтвет номер 2\n\nОтвет номер 3\n\nОтвет номер 4\n\n"_qs);
    QCOMPARE(m->lineCount(), 8);
    QVERIFY(!m->RxRich->document()->isUndoAvailable());

    // No keeps the editor's text.
    whenShown<PrevForm>([](PrevForm *p) { p->miExport->trigger(); });
    h.services.dialogs.no();
    m->RxRich->setPlainText(u"старый текст"_qs);
    QTest::mouseClick(h.form->sbPrev, Qt::LeftButton);
    QCOMPARE(m->RxRich->toPlainText(), u"старый текст"_qs);
    QVERIFY(h.clean());
}

// The buttons and keys are the panel's: undo follows the text, a style button is checked on a
// selection that has the style, and the alignment keys of the menu's texts work.
void TestMultiForm::editingPanel()
{
    Harness h(kRecords);
    MultiForm m(h.ctx, h.form.get());
    m.setAnswers({tools::rtf(u"Казань"_qs), tools::rtf(u"Самара"_qs)});
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    QVERIFY(!m.sbUndo->isEnabled()); // the answers put in are no step to undo
    QTest::keyClicks(m.RxRich, "X");
    QVERIFY(m.sbUndo->isEnabled());
    QTest::mouseClick(m.sbUndo, Qt::LeftButton);
    QVERIFY(m.sbRedo->isEnabled());
    QVERIFY(!m.sbBold->isChecked());
    QTest::mouseClick(m.sbSelAll, Qt::LeftButton);
    QTest::mouseClick(m.sbBold, Qt::LeftButton);
    QVERIFY(m.sbBold->isChecked());
    QVERIFY(m.RxRich->selectionFormat().fontWeight() > QFont::Normal);
    m.RxRich->moveCursor(QTextCursor::Start);
    QTest::keyClick(m.RxRich, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(m.RxRich->textCursor().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(m.RxRich->textCursor().position(), 0);
    QVERIFY(h.clean());
}

void TestMultiForm::screenshot()
{
    if (qEnvironmentVariableIsEmpty("VERITOR_SCREENSHOT_DIR"))
        QSKIP("VERITOR_SCREENSHOT_DIR is not set");
    Harness h(kRecords);
    MultiForm m(h.ctx, h.form.get());
    tick(&m, {2, 5, 7}, u"HDT"_qs);
    m.RxRich->setHtml(u"<p>Казань</p><p><b>Нижний Новгород</b></p><p style=\"color:#c00000\">Ярославль</p>"_qs);
    m.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m));
    screenshot::save(&m, u"multiform"_qs);
}

QTEST_MAIN(TestMultiForm)
#include "tst_multiform.moc"
