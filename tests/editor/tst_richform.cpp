// Covers the rich-text editor window through its controls, with the main window's own
// mini-save behind it: opening a part (sizes, captions, matching line), the height commands and
// limits, the questions of saving and closing with their lists of changes, the refusals and
// failed writes, the description taken from the clipboard; and that what it writes is what the
// tester reads and shows, at the same heights.
#include "clock/Clock.h"
#include "RichHarness.h"
#include "run/QuestionSetup.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QToolButton>

using namespace richtest;

// Each private slot is one Qt Test function, and each `_data` slot supplies the rows for the slot
// of the same name. Qt Test runs `init` before and `cleanup` after every test function, once per
// data row, so every row starts from the harness's `setUp` state.
class TestRichForm : public RichHarness
{
    Q_OBJECT
private slots:
    // `setUp` and `tearDown` come from `RichHarness`; each test reaches the editor through
    // `m_rich`, `m_main`, `m_ctx` and the scripted `m_services` that they provide.
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void opening_data();
    void opening();
    void heightCommands_data();
    void heightCommands();
    void favouriteHeightRemembered();
    void closeQuestion_data();
    void closeQuestion();
    void undoButtonsFollowTheShownPart();
    void saveRefusalsAndQuestions_data();
    void saveRefusalsAndQuestions();
    void matchingLineSaved_data();
    void matchingLineSaved();
    void typingBoxSavedEmpty();
    void failedWritesKeepState_data();
    void failedWritesKeepState();
    void tooFewMatchingLinesRefused();
    void pasteIntoDescription_data();
    void pasteIntoDescription();
    void hintsFollowMainWindow();
    void testerReadsWhatEditorWrites();
};

// The rows give: `number` (the record), `part` (0 for the question, n for answer n), the expected
// text-box width and height value, whether the matching panel shows, the expected matching-combo
// index (-1 for none), the description, the status caption, and whether the first-answer-height
// button is enabled.
void TestRichForm::opening_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("matching");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("stat");
    QTest::addColumn<bool>("heiFirst");

    // The question's box is 885 wide and answer boxes are 832. In these rows the
    // first-answer-height button is off for the question and answer 1, and on for answers 2 and 3.
    QTest::newRow("question") << 1 << 0 << 885 << 120 << false << -1 << u"Какие города - столицы?"_qs
                              << u"Вопрос: 01"_qs << false;
    QTest::newRow("answer 1") << 1 << 1 << 832 << 50 << false << -1 << u"Париж"_qs << u"Ответ: 1 (вопр.01)"_qs << false;
    // The row's name says the stored height of 600 falls outside the allowed range and opens at
    // 40. A stored "-" description shows as an empty field.
    QTest::newRow("answer of 600 opens at 40, '-' as empty")
        << 1 << 2 << 832 << 40 << false << -1 << QString() << u"Ответ: 2 (вопр.01)"_qs << true;
    QTest::newRow("matching answer, line 1")
        << 2 << 1 << 832 << 70 << true << 0 << u"Франция"_qs << u"Ответ: 1 (вопр.02)"_qs << false;
    QTest::newRow("matching answer, ? is line 16")
        << 2 << 2 << 832 << 40 << true << 15 << u"Италия"_qs << u"Ответ: 2 (вопр.02)"_qs << true;
    // An "N" mark selects nothing, so `currentIndex` is -1.
    QTest::newRow("matching answer, N is no line")
        << 2 << 3 << 832 << 40 << true << -1 << u"Германия"_qs << u"Ответ: 3 (вопр.02)"_qs << true;
}

// Opens one part per row, then checks the captions, the height field and the text-box geometry
// against the row.
void TestRichForm::opening()
{
    QFETCH(int, number);
    QFETCH(int, part);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, matching);
    QFETCH(int, line);
    QFETCH(QString, description);
    QFETCH(QString, stat);
    QFETCH(bool, heiFirst);
    // `openPart` reports failure as false, and this stops the row before any widget is read.
    QVERIFY(openPart(number, part));
    RichForm &r = *m_rich;
    // The number is padded to two digits in base 10. For example, number 1 and part 0 give
    // "01_Vopr.rtf", and number 1 and part 2 give "01_Otv2.rtf". The first `arg` fills `%1` and
    // the second fills `%2`.
    const QString file = part == 0 ? path(u"%1_Vopr.rtf"_qs.arg(number, 2, 10, QChar(u'0')))
                                   : path(u"%1_Otv%2.rtf"_qs.arg(number, 2, 10, QChar(u'0')).arg(part));
    // The window title and the save button's hint both carry the full path of the part's file.
    QCOMPARE(r.windowTitle(), u"Редактор файла: "_qs + file);
    QCOMPARE(r.sbSave->toolTip(), u"Сохранить изменения описания, высоты и в файле:\n"_qs + file);
    QCOMPARE(r.stat->text(), stat);
    QCOMPARE(r.eDescr->text(), description);
    // The internal height value and the text of the height field must agree.
    QCOMPARE(r.heightValue(), height);
    QCOMPARE(r.eHei->text(), QString::number(height));
    QCOMPARE(r.sbHeiFirst->isEnabled(), heiFirst);
    QCOMPARE(r.Rx->width(), width);
    // The bottom panel, which holds the matching combo, is visible only for matching answers.
    QCOMPARE(r.panBottom->isVisible(), matching);
    // The text box is the height value high; for a matching answer the panel takes its part.
    const int panel = matching ? r.cmbSootv->height() + 2 : 0;
    QCOMPARE(r.panBottom->isVisible() ? r.panBottom->height() : 0, panel);
    QCOMPARE(r.Rx->height(), height - panel);
    if (matching) {
        // A matching answer always offers 16 lines in the combo, whatever line is selected.
        QCOMPARE(r.cmbSootv->count(), 16);
        QCOMPARE(r.cmbSootv->currentIndex(), line);
    }
    // Loading the file into the box must not mark the text as changed, or closing would ask a
    // question at once.
    QVERIFY(!r.textChanged());
}

// `command` is either a button's object name, or "eHei" (click the height field and answer its
// input box with `entry`), or "eHei+sbRestoreHei" (do both, then restore). `height` is the
// expected value. A negative value means that amount plus the bottom panel's height.
void TestRichForm::heightCommands_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("part");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("height");

    // Answer 2 of record 01 opens at 40 (its stored 600 is out of range); answer 1 is 50.
    QTest::newRow("standard answer") << 1 << 2 << u"sbStandHei"_qs << QString() << 40;
    // The standard height depends on the part: 160 for a question and 40 for an answer.
    QTest::newRow("standard question") << 1 << 0 << u"sbStandHei"_qs << QString() << 160;
    // Answer 2 takes the height of answer 1 of the same record, which is 50.
    QTest::newRow("first answer's height") << 1 << 2 << u"sbHeiFirst"_qs << QString() << 50;
    // 60 is the favourite height that the harness starts with; its hint in
    // `favouriteHeightRemembered` shows the same value.
    QTest::newRow("favourite") << 1 << 2 << u"sbIzbHei"_qs << QString() << 60;
    // The entry range is 12 to 500 inclusive. 7 and 501 are refused, and the height stays at the
    // opened 50.
    QTest::newRow("entered 7 changes nothing") << 1 << 1 << u"eHei"_qs << u"7"_qs << 50;
    QTest::newRow("entered 501 changes nothing") << 1 << 1 << u"eHei"_qs << u"501"_qs << 50;
    QTest::newRow("entered 12") << 1 << 1 << u"eHei"_qs << u"12"_qs << 12;
    // The spaces around " 500 " are accepted, so the entry is trimmed before it is checked.
    QTest::newRow("entered 500") << 1 << 1 << u"eHei"_qs << u" 500 "_qs << 500;
    // Text that is not a number is refused in the same way as an out-of-range value.
    QTest::newRow("entered text changes nothing") << 1 << 1 << u"eHei"_qs << u"abc"_qs << 50;
    // Enter 300, then restore: the value returns to 50, the height the part opened with, not the
    // value before the last entry.
    QTest::newRow("restore after entering") << 1 << 1 << u"eHei+sbRestoreHei"_qs << u"300"_qs << 50;
    // A matching answer's height includes its panel: 12 is below its lower limit.
    QTest::newRow("matching: 12 clamped to panel + 12") << 2 << 1 << u"eHei"_qs << u"12"_qs << -12;
}

// Applies one height command to an opened part. Both the internal height and the field's text must
// end at the expected value.
void TestRichForm::heightCommands()
{
    QFETCH(int, number);
    QFETCH(int, part);
    QFETCH(QString, command);
    QFETCH(QString, entry);
    QFETCH(int, height);
    QVERIFY(openPart(number, part));
    RichForm &r = *m_rich;
    // The reply for the input box is scripted before the click that opens it. The box's title and
    // range text are checked as well.
    if (command.startsWith(u"eHei")) {
        m_services->dialogs.text(entry);
        QTest::mouseClick(r.eHei, Qt::LeftButton);
        QCOMPARE(lastCall()->title, u"Введите высоту"_qs);
        QCOMPARE(lastCall()->text, u"От 12 до 500"_qs);
    }
    // "eHei+sbRestoreHei" also starts with "eHei", so the entry above has already run before
    // restore is clicked.
    if (command.endsWith(u"sbRestoreHei"))
        QTest::mouseClick(r.sbRestoreHei, Qt::LeftButton);
    else if (!command.startsWith(u"eHei"))
        QTest::mouseClick(r.findChild<QToolButton *>(command), Qt::LeftButton);
    // The negative value resolves here, after the panel is laid out. For example, -12 with a
    // 24-pixel panel expects 36.
    if (height < 0)
        height = -height + r.panBottom->height();
    QCOMPARE(r.heightValue(), height);
    QCOMPARE(r.eHei->text(), QString::number(height));
}

// Shift+click on the favourite-height button asks and remembers the current height instead of
// resizing; its hint follows.
void TestRichForm::favouriteHeightRemembered()
{
    // Answer 1 of record 1 opens at 50 while the favourite height is still 60.
    QVERIFY(openPart(1, 1));
    RichForm &r = *m_rich;
    QCOMPARE(r.sbIzbHei->toolTip(), u"Избранная высота = 60\n• Запомнить текущую высоту: Shift + клик"_qs);
    // Two replies are queued in order: No for the first Shift+click and Yes for the second.
    m_services->dialogs.no().yes();
    // Answered No: the favourite height keeps 60.
    QTest::mouseClick(r.sbIzbHei, Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(m_ctx->favouriteHeight, 60);
    // Answered Yes: the question names the current height, and the favourite height becomes 50.
    QTest::mouseClick(r.sbIzbHei, Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(lastCall()->title, u"Избранная высота"_qs);
    QCOMPARE(lastCall()->text, u"Запомнить текущую высоту (50)?"_qs);
    QCOMPARE(m_ctx->favouriteHeight, 50);
    // Remembering a height does not resize the editor.
    QCOMPARE(r.heightValue(), 50);
    QCOMPARE(r.sbIzbHei->toolTip(), u"Избранная высота = 50\n• Запомнить текущую высоту: Shift + клик"_qs);
}

// The rows give the record and part, a change made before closing, the reply to the close question
// (-1 when no question may appear), the expected list of changes, whether the window closes, and
// whether the part's file is written.
void TestRichForm::closeQuestion_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("part");
    QTest::addColumn<QString>("change"); // what the user does before closing
    QTest::addColumn<int>("answer"); // -1: no question expected
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("written");

    // The enum is stored as an int because the column is declared `int`. `closeQuestion` casts it
    // back to `Answer`.
    const int yes = int(Answer::Yes), no = int(Answer::No), cancel = int(Answer::Cancel);
    QTest::newRow("nothing changed: closes at once") << 1 << 1 << QString() << -1 << QString() << true << false;
    // Part 2 stores no description, so it is reported as changed even though the user did nothing.
    // Answering No closes without writing.
    QTest::newRow("no description: reported as changed")
        << 1 << 2 << QString() << no << u"Описание изменено. "_qs << true << false;
    // A manual resize counts as a height change. Cancel keeps the window open.
    QTest::newRow("resized by hand: height")
        << 1 << 1 << u"resize"_qs << cancel << u"Высота изменена. "_qs << false << false;
    // Only the Yes row writes the part's file.
    QTest::newRow("typed: text, Yes writes")
        << 1 << 1 << u"type"_qs << yes << u"Текст редактора изменен. "_qs << true << true;
    QTest::newRow("matching line changed")
        << 2 << 1 << u"line"_qs << no << u"Соответствия изменены. "_qs << true << false;
}

// Makes the row's change, clicks the close button, and checks the question, the visibility, and
// what reached the disk.
void TestRichForm::closeQuestion()
{
    QFETCH(int, number);
    QFETCH(int, part);
    QFETCH(QString, change);
    QFETCH(int, answer);
    QFETCH(QString, list);
    QFETCH(bool, closed);
    QFETCH(bool, written);
    QVERIFY(openPart(number, part));
    RichForm &r = *m_rich;
    // A snapshot of test.ini, so that rows which write nothing can require the ini byte for byte.
    const QByteArray iniBefore = fixture::readAll(path(u"test.ini"_qs));
    if (change == u"resize")
        r.resize(r.width(), r.height() + 17);
    else if (change == u"type")
        typeText(r.Rx, u"Лион"_qs);
    else if (change == u"line")
        r.cmbSootv->setCurrentIndex(3);
    // A reply is queued only when a question is expected. In the "nothing changed" row, any dialog
    // would show up in `calls()`.
    if (answer >= 0)
        m_services->dialogs.button(Answer(answer));
    QTest::mouseClick(r.sbCancel, Qt::LeftButton);
    QCOMPARE(r.isVisible(), !closed);
    if (answer < 0) {
        QVERIFY(m_services->dialogs.calls().isEmpty());
    } else {
        QCOMPARE(lastCall()->title, u"Закрыть"_qs);
        // The text of the question is the list of change sentences, then CRLF, then the question
        // itself.
        QCOMPARE(lastCall()->text, list + u"\r\nСохранить изменения?"_qs);
        QCOMPARE(lastCall()->buttons, Buttons::YesNoCancel);
        QCOMPARE(lastCall()->icon, Icon::Warning);
    }
    // The part's file exists after closing exactly when the row expects a write. Rows that expect
    // no write also leave the ini untouched.
    QCOMPARE(QFileInfo::exists(r.textPath()), written);
    if (!written)
        QCOMPARE(fixture::readAll(path(u"test.ini"_qs)), iniBefore);
}

void TestRichForm::undoButtonsFollowTheShownPart()
{
    // After an edit of one part and closing it unsaved, the editor reopened on another part
    // kept its undo button enabled with nothing to undo.
    QVERIFY(openPart(1, 1));
    RichForm &r = *m_rich;
    // A freshly opened part has nothing to undo.
    QVERIFY(!r.sbUndo->isEnabled());
    typeText(r.Rx, u"Лион"_qs);
    // Home moves the caret, so the second typing is a separate edit. One undo then leaves one edit
    // to undo and one to redo, and both buttons are enabled.
    QTest::keyClick(r.Rx, Qt::Key_Home); // a second edit of its own
    typeText(r.Rx, u"Ницца "_qs);
    QTest::mouseClick(r.sbUndo, Qt::LeftButton);
    QVERIFY(r.sbUndo->isEnabled());
    QVERIFY(r.sbRedo->isEnabled());
    // No at the close question discards the edits and hides the window.
    m_services->dialogs.no();
    QTest::mouseClick(r.sbCancel, Qt::LeftButton);
    QVERIFY(!r.isVisible());

    // The same form is prepared on part 3. The undo button must follow the new document's undo
    // state, which is checked directly against `isUndoAvailable`.
    QVERIFY(openPart(1, 3));
    QCOMPARE(r.sbUndo->isEnabled(), r.Rx->isUndoAvailable());
    QVERIFY(!r.sbUndo->isEnabled());
    QVERIFY(!r.sbRedo->isEnabled());
}

// `description` is typed into the field, and "=" leaves it as opened. `expected` lists the texts
// of every box shown, in order. `vpr` is the description stored on disk after the save; it is
// empty when no save is expected.
void TestRichForm::saveRefusalsAndQuestions_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("part");
    QTest::addColumn<QString>("description"); // typed into the field; "=" keeps it
    QTest::addColumn<QStringList>("expected"); // the texts of the boxes, in order
    QTest::addColumn<QString>("vpr"); // the description key after the save

    const QString q = u"\r\nСохранить изменения?"_qs;
    // Nothing changed: only the information box appears, and no save question.
    QTest::newRow("nothing changed") << 1 << 1 << u"="_qs << QStringList{u"Не найдено изменений!"_qs} << QString();
    // A two-character description for a question is stored as "<НЕТ ОПИСАНИЯ>", the same value an
    // emptied answer gets.
    QTest::newRow("question of two characters saved as none")
        << 1 << 0 << u"ab"_qs << QStringList{u"Описание изменено. "_qs + q} << u"<НЕТ ОПИСАНИЯ>"_qs;
    // The answer's description is stored trimmed: "  Мадрид " becomes "Мадрид".
    QTest::newRow("answer description trimmed")
        << 1 << 3 << u"  Мадрид "_qs << QStringList{u"Описание изменено. "_qs + q} << u"Мадрид"_qs;
    QTest::newRow("answer emptied") << 1 << 1 << QString() << QStringList{u"Описание изменено. "_qs + q}
                                    << u"<НЕТ ОПИСАНИЯ>"_qs;
}

// Sets the description, saves, and checks the boxes shown. After a real save it also checks the
// disk, the field, and that closing then asks nothing.
void TestRichForm::saveRefusalsAndQuestions()
{
    QFETCH(int, number);
    QFETCH(int, part);
    QFETCH(QString, description);
    QFETCH(QStringList, expected);
    QFETCH(QString, vpr);
    QVERIFY(openPart(number, part));
    RichForm &r = *m_rich;
    // "=" keeps the opened description untouched.
    if (description != u"=")
        r.eDescr->setText(description);
    // Yes is queued only when the row expects a save, since a refusal shows only an information
    // box.
    if (!vpr.isEmpty())
        m_services->dialogs.yes();
    QTest::mouseClick(r.sbSave, Qt::LeftButton);
    // `texts()` gives the texts of every dialog shown since the row began, in order.
    QCOMPARE(texts(), expected);
    if (vpr.isEmpty())
        return;
    QCOMPARE(lastCall()->title, u"Сохранить"_qs);
    QCOMPARE(lastCall()->icon, Icon::Question);
    // The record is read back from disk as the editor reads it, not from memory.
    const QuestionRecord rec = TestFolder::readRecord(m_folder, number, Reading::Editor);
    // Part 0 maps to `vpr` and answer n to `otv[n - 1]`; for example, part 3 reads `otv[2]`.
    QCOMPARE(part == 0 ? rec.vpr : rec.otv[part - 1], vpr);
    // The field and the form's initial description both take the stored value. Closing then finds
    // no description change.
    QCOMPARE(r.eDescr->text(), vpr);
    QCOMPARE(r.initialDescription(), vpr);
    // Saved: closing asks nothing.
    m_services->dialogs.clear();
    QTest::mouseClick(r.sbCancel, Qt::LeftButton);
    QVERIFY(!r.isVisible());
    QVERIFY(m_services->dialogs.calls().isEmpty());
}

// Every row uses record 2, whose stored SOOTV starts as "0?NNNNNN". `line` is the combo index to
// select, and -2 leaves it as opened. `answers` are the queued replies, `titles` are the titles of
// the boxes expected in order, and an empty `sootv` means nothing is written.
void TestRichForm::matchingLineSaved_data()
{
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("line"); // chosen in the box; -2 leaves it as opened
    QTest::addColumn<QList<int>>("answers"); // scripted replies, in order
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("sootv"); // SOOTV after; empty: not written

    const int yes = int(Answer::Yes), no = int(Answer::No);
    // Answer 2 opens on "?" (line 16): saving without touching the box reports no matching change.
    QTest::newRow("line 16 untouched: no change")
        << 2 << -2 << QList<int>{} << QStringList{u"Vericraft"_qs} << QString();
    // For part 2, index 3 replaces the second character: "0?NNNNNN" becomes "03NNNNNN".
    QTest::newRow("line 4 chosen") << 2 << 3 << QList<int>{yes} << QStringList{u"Сохранить"_qs} << u"03NNNNNN"_qs;
    // Index 2 for part 3 is an empty line in the list. A warning comes first; Yes continues to the
    // save question, and the index is stored as the third character.
    QTest::newRow("empty line: warning, Yes saves its index")
        << 3 << 2 << QList<int>{yes, yes} << QStringList{u"Соответствия"_qs, u"Сохранить"_qs} << u"0?2NNNNN"_qs;
    // Part 3 opens with no line selected. The same warning appears, No stops the save, and the
    // disk keeps "0?NNNNNN".
    QTest::newRow("no line: warning, No stops")
        << 3 << -2 << QList<int>{no} << QStringList{u"Соответствия"_qs} << QString();
}

// Saves record 2 with the chosen matching line, then checks the sequence of boxes and where the
// new SOOTV ended up.
void TestRichForm::matchingLineSaved()
{
    QFETCH(int, part);
    QFETCH(int, line);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, titles);
    QFETCH(QString, sootv);
    QVERIFY(openPart(2, part));
    RichForm &r = *m_rich;
    // Index -1 is a real choice (no line), so -2 is used to mean "leave the combo as opened".
    if (line > -2)
        r.cmbSootv->setCurrentIndex(line);
    for (int a : answers)
        m_services->dialogs.button(Answer(a));
    QTest::mouseClick(r.sbSave, Qt::LeftButton);
    // The titles of every box shown are collected, so an extra or missing box fails the
    // comparison.
    QStringList seen;
    for (const auto &c : m_services->dialogs.calls())
        seen << c.title;
    QCOMPARE(seen, titles);
    if (titles.first() == u"Соответствия") {
        QCOMPARE(m_services->dialogs.calls().first().text,
                 u"Ошибка! Не установлено соответствие! Все равно продолжить?"_qs);
        QCOMPARE(m_services->dialogs.calls().first().icon, Icon::Warning);
    }
    if (titles.first() == u"Vericraft")
        QCOMPARE(lastCall()->text, u"Не найдено изменений!"_qs);
    const QuestionRecord rec = TestFolder::readRecord(m_folder, 2, Reading::Editor);
    // Rows that write nothing expect the original value still on disk.
    QCOMPARE(rec.sootv, sootv.isEmpty() ? u"0?NNNNNN"_qs : sootv);
    if (!sootv.isEmpty()) {
        // A successful save also updates the record in memory and the main window's record grid.
        QCOMPARE(m_ctx->rec.sootv, sootv);
        QCOMPARE(m_main->records().field(2, RecordRows::Sootv), sootv);
        // Only the matching line changed, so the part's description on disk still equals the one
        // the main window shows.
        QCOMPARE(rec.otv[part - 1], m_main->partDescription(part)); // unchanged, not rewritten
    }
}

// The first answer of a checked typed-text record is the participant's box: the question
// starts with the warning and the file is saved without text.
void TestRichForm::typingBoxSavedEmpty()
{
    // Record 3's first answer opens with "Москва" in the box.
    QVERIFY(openPart(3, 1));
    RichForm &r = *m_rich;
    QCOMPARE(r.Rx->toPlainText(), u"Москва"_qs);
    m_services->dialogs.yes();
    QTest::mouseClick(r.sbSave, Qt::LeftButton);
    // The save question begins with the warning about the empty entry field, before the usual list
    // of changes.
    QCOMPARE(lastCall()->text, u"Внимание! Для типа \"Проверяемый ввод текста\", ПОЛЕ ВВОДА - пустое!\r\n"
                               "Текст редактора изменен. \r\nСохранить изменения?"_qs);
    // Loading the written file the way the tester does gives empty text, even though the editor
    // showed "Москва".
    RichTextBox tester;
    QVERIFY(tester.loadFile(path(u"03_Otv1.rtf"_qs)));
    QCOMPARE(tester.toPlainText(), QString());
}

// One row makes the part's file unwritable; the other lets the file be written but makes the
// mini-save of the ini fail.
void TestRichForm::failedWritesKeepState_data()
{
    QTest::addColumn<bool>("fileFails");
    QTest::newRow("text file cannot be written") << true;
    QTest::newRow("mini-save fails") << false;
}

// A failed write says so, keeps the window open and keeps what is not on disk marked as
// changed, so that the next close asks again; the matching line in memory stays the one on disk.
void TestRichForm::failedWritesKeepState()
{
    // Whichever write fails, the window stays open and the ini stays as it was.
    QFETCH(bool, fileFails);
    QVERIFY(openPart(2, 1));
    RichForm &r = *m_rich;
    if (fileFails)
        QVERIFY(QDir().mkpath(path(u"02_Otv1.rtf"_qs))); // a folder where the file should go
    else
        m_failMiniSave = true;
    // Three changes are made: the text, the height, and the matching line.
    typeText(r.Rx, u"Франция"_qs);
    r.setHeightValue(90);
    r.cmbSootv->setCurrentIndex(3);
    // The ini is captured after the changes are made, since none of them writes to it.
    const QByteArray iniBefore = fixture::readAll(path(u"test.ini"_qs));
    m_services->dialogs.yes();
    QTest::mouseClick(r.sbSave, Qt::LeftButton);
    QCOMPARE(lastCall()->text, u"Ошибка сохранения изменений!"_qs);
    QCOMPARE(fixture::readAll(path(u"test.ini"_qs)), iniBefore);
    // The text stays marked as changed only when its file failed. When the mini-save failed, the
    // file is already on disk.
    QCOMPARE(r.textChanged(), fileFails);
    // The stored height stays at 70, the opening value, because the ini was not written.
    QCOMPARE(r.storedHeight(), 70);
    // The matching line in memory stays equal to the one on disk.
    QCOMPARE(m_ctx->rec.sootv, u"0?NNNNNN"_qs);
    QVERIFY(r.isVisible());
    // Closing asks again with everything still changed; Cancel keeps the window.
    m_services->dialogs.cancel();
    QTest::mouseClick(r.sbCancel, Qt::LeftButton);
    // The close question lists the height and the matching line in both rows. The text appears
    // only when its file was not written.
    QCOMPARE(lastCall()->text, (fileFails ? u"Высота изменена. Текст редактора изменен. Соответствия изменены. "_qs
                                          : u"Высота изменена. Соответствия изменены. "_qs)
                                   + u"\r\nСохранить изменения?"_qs);
    QVERIFY(r.isVisible());
}

// The test is opened without `openPart`, because record 4 has a choice list of only one line.
void TestRichForm::tooFewMatchingLinesRefused()
{
    m_ctx->setTestFile(m_folder + u"test.ini"_qs);
    m_main->openTest();
    m_main->loadRecord(4);
    // `prepare` refuses a matching answer when its list has fewer than 2 lines, and the box
    // reports the count found.
    QVERIFY(!m_rich->prepare(1, QString(), AnswerKind::S));
    QCOMPARE(texts(),
             QStringList{u"В списке соответствий должно быть от 2 до 16 строк\r\nНайдено: 1. Настройте список"_qs});
}

// An empty `clipboard` puts only a picture on the clipboard. `answer` -1 means only the format
// error is expected. `proposed` is the text shown in the question, and `field` is the description
// left afterwards.
void TestRichForm::pasteIntoDescription_data()
{
    QTest::addColumn<QString>("clipboard"); // empty: a picture, no text
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("field");

    const int yes = int(Answer::Yes), no = int(Answer::No);
    // 300 characters are cut to the first 252 and "..." is appended, giving 255.
    QTest::newRow("300 characters: 252 and dots")
        << QString(300, u'ж') << yes << QString(252, u'ж') + u"..."_qs << QString(252, u'ж') + u"..."_qs;
    // The outer spaces are trimmed, and each of CR and LF becomes a space, so " раз\r\nдва "
    // becomes "раз  два". No leaves the opened "Париж".
    QTest::newRow("lines joined, No keeps the field") << u" раз\r\nдва "_qs << no << u"раз  два"_qs << u"Париж"_qs;
    QTest::newRow("no text on the clipboard") << QString() << -1 << QString() << u"Париж"_qs;
}

// Puts text or a picture on the clipboard, presses Shift+F9 in the text box, and checks the
// question and the description field.
void TestRichForm::pasteIntoDescription()
{
    QFETCH(QString, clipboard);
    QFETCH(int, answer);
    QFETCH(QString, proposed);
    QFETCH(QString, field);
    QVERIFY(openPart(1, 1));
    RichForm &r = *m_rich;
    if (clipboard.isEmpty()) {
        // The clipboard takes ownership of the MIME data, so it is not deleted here.
        auto *data = new QMimeData;
        data->setImageData(QImage(4, 4, QImage::Format_RGB32));
        QApplication::clipboard()->setMimeData(data);
    } else {
        QApplication::clipboard()->setText(clipboard);
    }
    if (answer >= 0)
        m_services->dialogs.button(Answer(answer));
    // Shift+F9 in the text box sends the clipboard to the description, not into the text.
    QTest::keyClick(r.Rx, Qt::Key_F9, Qt::ShiftModifier);
    if (answer < 0) {
        QCOMPARE(texts(), QStringList{u"Невозможно вставить текст в описание из буфера обмена, неверный формат."_qs});
    } else {
        QCOMPARE(lastCall()->title, u"Вставить в описание"_qs);
        QCOMPARE(lastCall()->text, u"Текст в буфере обмена:\r\n"_qs + proposed + u"\r\nУстановить его в описание?"_qs);
    }
    QCOMPARE(r.eDescr->text(), field);
    // The text box itself is untouched by this command.
    QVERIFY(!r.textChanged());
}

// With the main window's "Подсказки" unchecked no control shows a hint, also those set at
// opening; checked again, they come back.
void TestRichForm::hintsFollowMainWindow()
{
    // Hints are turned off before opening, because opening sets some hints itself.
    m_ctx->hintsOn = false;
    QVERIFY(openPart(1, 1));
    RichForm &r = *m_rich;
    // On failure, the object name of the widget that still has a hint is printed.
    for (QWidget *w : r.findChildren<QWidget *>())
        QVERIFY2(w->toolTip().isEmpty(), qPrintable(w->objectName()));
    m_ctx->hintsOn = true;
    r.hide();
    // The form is hidden and prepared again, without `openPart`. `prepare` alone must restore the
    // hints.
    QVERIFY(r.prepare(2, QString(), AnswerKind::F));
    QCOMPARE(r.sbSave->toolTip(), u"Сохранить изменения описания, высоты и в файле:\n"_qs + r.textPath());
    QCOMPARE(r.eHei->toolTip(), u"При клике - установить высоту от 12 до 500"_qs);
}

// The file the editor writes is what the tester shows: Veritor's question set-up reads the
// heights and descriptions the mini-save wrote, its text boxes load the files, and the boxes
// are as high as the editor's.
void TestRichForm::testerReadsWhatEditorWrites()
{
    // A 90×40 PNG is used, so the size can be compared after loading.
    const QString picture = savePicture(m_dir->filePath(u"карта.png"_qs), QSize(90, 40), "png");
    // The question: a bold word, a picture, height 75, a new description.
    QVERIFY(openPart(1, 0));
    RichForm &r = *m_rich;
    typeText(r.Rx, u"Какие из городов - столицы? "_qs);
    // The first five characters are made bold. Position 3 is inside them and position 8 is past
    // them, as checked below.
    selectRange(r.Rx, 0, 5);
    QTest::mouseClick(r.sbBold, Qt::LeftButton);
    r.Rx->moveCursor(QTextCursor::End);
    // Three replies are consumed in this order: the picture's path by the file box, "75" by the
    // height input, and Yes by the save question.
    m_services->dialogs.text(picture).text(u"75"_qs).yes();
    r.miPicture->trigger();
    QTest::mouseClick(r.eHei, Qt::LeftButton);
    r.eDescr->setText(u"Столицы Европы"_qs);
    QVERIFY(r.save());
    // The heights of the text box are taken right after each save, to compare with the tester's
    // layout.
    const int questionBox = r.Rx->height();
    const QString questionText = r.Rx->toPlainText();
    r.hide();
    // Answer 2 in red at height 64.
    QVERIFY(r.prepare(2, m_main->partDescription(2), m_main->kind()));
    r.show();
    typeText(r.Rx, u"Лондон"_qs);
    r.Rx->selectAll();
    // The colour box, the height input and the save question each consume one reply, in that
    // order.
    m_services->dialogs.color(QColor(200, 0, 0)).text(u"64"_qs).yes();
    QTest::mouseClick(r.sbCol, Qt::LeftButton);
    QTest::mouseClick(r.eHei, Qt::LeftButton);
    r.eDescr->setText(u"Лондон"_qs);
    QVERIFY(r.save());
    const int answerBox = r.Rx->height();

    // The record is read back without the editor-reading option, as the tester reads it.
    const QuestionRecord record = TestFolder::readRecord(m_folder, 1);
    QCOMPARE(record.vpr, u"Столицы Европы"_qs);
    QCOMPARE(record.otv[1], u"Лондон"_qs);
    QuestionState q;
    FixedClock clock;
    // The question set-up must accept the written record without error, using an empty choice list
    // and a fixed clock.
    QCOMPARE(QuestionSetup::load(q, record, ChoiceList(), false, clock), QuestionSetup::Error::None);
    // The question's stored height and the editor's box are both 75.
    QCOMPARE(q.heights[0], 75);
    QCOMPARE(questionBox, 75);
    // Record 1 has three answers, so there are three places. Answer 2 is the second place, at the
    // editor's 64.
    const QList<QuestionState::Place> places = q.layout(24);
    QCOMPARE(places.size(), 3);
    QCOMPARE(places[1].boxHeight, 64);
    QCOMPARE(answerBox, 64);

    // The tester's boxes load the files by the same names and show the same text.
    RichTextBox rxVopr;
    QVERIFY(rxVopr.loadFile(TestFolder::questionTextPath(m_folder, 1)));
    QCOMPARE(rxVopr.toPlainText(), questionText);
    // `charFormat` reads the character before the cursor. Position 3 is the third character, which
    // is bold; position 8 is past the five bold ones.
    QTextCursor bold(rxVopr.document());
    bold.setPosition(3);
    QVERIFY(bold.charFormat().fontWeight() > QFont::Normal);
    bold.setPosition(8);
    QVERIFY(bold.charFormat().fontWeight() <= QFont::Normal);
    // The picture comes back as one image at its pixel size, 90×40.
    QCOMPARE(pictureSizes(rxVopr.document()), QList<QSizeF>{QSizeF(90, 40)});
    RichTextBox rxOtv;
    QVERIFY(rxOtv.loadFile(TestFolder::answerTextPath(m_folder, 1, 2)));
    QCOMPARE(rxOtv.toPlainText(), u"Лондон"_qs);
    // Position 2 reads the second letter of "Лондон", which must be the chosen red.
    QTextCursor red(rxOtv.document());
    red.setPosition(2);
    QCOMPARE(red.charFormat().foreground().color(), QColor(200, 0, 0));

    // A matching answer: the height includes the list under the box, as the tester places it.
    r.hide();
    // Record 2 is a matching record, and its answer 1 shows the list under the box.
    m_main->loadRecord(2);
    QVERIFY(r.prepare(1, m_main->partDescription(1), m_main->kind()));
    r.show();
    // The editor's own combo height is passed to the tester's layout as the list height.
    const int listHeight = r.cmbSootv->height();
    const QuestionRecord matching = TestFolder::readRecord(m_folder, 2);
    QuestionState qm;
    QCOMPARE(QuestionSetup::load(qm, matching, TestFolder::readChoiceList(m_folder, 2), false, clock),
             QuestionSetup::Error::None);
    const int testerBox = qm.layout(listHeight).first().boxHeight;
    // The editor and the tester may differ by one pixel; the message prints both heights.
    QVERIFY2(qAbs(r.Rx->height() - testerBox) <= 1,
             qPrintable(u"editor %1, tester %2"_qs.arg(r.Rx->height()).arg(testerBox)));
}

QTEST_MAIN(TestRichForm)
#include "tst_richform.moc"
