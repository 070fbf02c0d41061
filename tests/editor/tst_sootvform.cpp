// Covers the matching list / check words window through its controls: the two modes' texts,
// choosing lines by the list and by the numbers, replacing a line and its three refusals,
// deleting with the lines moving up, importing from another record (and the entries that only
// beep), and saving: refusals, the question, the compacted keys in app.ini.
#include "files/IniFile.h"
#include "PropsHarness.h"
#include "SootvForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// Record 04 is the one the harness opens (its third argument is 4); the form reads its lines from
// kAppIni, not from this file.
const QString kTestIni = u"[AAA]\r\nDESC=Столицы\r\n[04]\r\nSTS=+\r\nFLG=S\r\nVPR=Сопоставьте\r\n"_qs;
// Record 04 starts with three filled lines and STVORIG=0. Record 03, with two lines and STVORIG=1,
// is the source for the import cases. The sections before and after [04] let save check that their
// bytes stay as they were.
const QString kAppIni = u"[03]\r\nSTV0=Лондон\r\nSTV1=Рим\r\nSTVORIG=1\r\n"
                        u"[04]\r\nSTV0=Париж\r\nSTV1=Берлин\r\nSTV2=Мадрид\r\nSTVORIG=0\r\n[DESC]\r\nDS1=Плохо\r\n"_qs;

// Typed characters as the keyboard sends them (QTest::keyClicks knows only ASCII).
void typeText(QWidget *w, const QString &text)
{
    // Each character goes as its own click event that carries the character as text with no key
    // code, so the widget takes Cyrillic input the same way it would from a keyboard.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace

class TestSootvForm : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void modes_data();
    void modes();
    void numbersSelectLines();
    void keysAtOpeningReachTheList();
    void replaceLine_data();
    void replaceLine();
    void deleteLine_data();
    void deleteLine();
    void importList_data();
    void importList();
    void save_data();
    void save();

private:
    void clickLine(int row);
    // Built in init before the form, because the form is constructed on h->ctx.
    std::unique_ptr<PropsHarness> h;
    std::unique_ptr<SootvForm> form;
};

void TestSootvForm::init()
{
    // The list of record 4 is loaded into ctx.rec before the form is built, so the form starts
    // with Париж, Берлин, Мадрид.
    h = std::make_unique<PropsHarness>(kTestIni, kAppIni, 4);
    h->ctx.rec.loadList(h->ctx.testFolder(), 4);
    // false selects the matching mode; modes shows that true gives the check words captions.
    form = std::make_unique<SootvForm>(h->ctx, false);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TestSootvForm::cleanup()
{
    // When the harness reports leftovers, the failure prints every dialog error it collected, one
    // per line.
    QVERIFY2(h->clean(), qPrintable(h->services.dialogs.errors().join(u'\n')));
    // The form goes before the harness whose context it uses.
    form.reset();
    h.reset();
}

void TestSootvForm::clickLine(int row)
{
    // Mouse events for an item view go to its viewport, at the centre of the row's visual
    // rectangle.
    QListWidgetItem *item = form->lbSootv->item(row);
    QTest::mouseClick(form->lbSootv->viewport(), Qt::LeftButton, {}, form->lbSootv->visualItemRect(item).center());
}

void TestSootvForm::modes_data()
{
    QTest::addColumn<bool>("checkWords");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("switchCaption");
    QTest::newRow("matching") << false << u"Составить список соответствий (от 2 до 16 строк)"_qs
                              << u"Проверять на совпадение"_qs;
    QTest::newRow("check words") << true << u"Составить список проверочных слов (от 1 до 16 строк)"_qs
                                 << u"Чувствительность к регистру"_qs;
}

void TestSootvForm::modes()
{
    QFETCH(bool, checkWords);
    QFETCH(QString, caption);
    QFETCH(QString, switchCaption);
    // Set before construction, so the checked box proves that the form reads list.orig when it is
    // built.
    h->ctx.rec.list.orig = true;
    SootvForm f(h->ctx, checkWords);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.windowTitle(), caption);
    QCOMPARE(f.cbOrig->text(), switchCaption);
    QVERIFY(f.cbOrig->isChecked());
    // Only three lines are filled, yet both lists always hold 16 rows; row 3 is the first empty
    // one.
    QCOMPARE(f.lbSootv->count(), 16);
    QCOMPARE(f.minimumSize(), f.maximumSize()); // no resize strip under the buttons
    QCOMPARE(f.lbNum->count(), 16);
    QCOMPARE(f.lbSootv->item(2)->text(), u"Мадрид"_qs);
    QCOMPARE(f.lbSootv->item(3)->text(), QString());
    // With no line chosen, the entry shows an instruction on the base colour (232, 232, 242);
    // choosing a line turns the base white.
    QVERIFY(f.eTop->text().startsWith(u"<Выделите строку в списке двойным кликом"_qs));
    QCOMPARE(f.eTop->palette().color(QPalette::Base), QColor(232, 232, 242));
    // Sixteen rows side by side with their numbers, none hidden behind a scroll bar.
    QCOMPARE(f.lbSootv->visualItemRect(f.lbSootv->item(15)).bottom() < f.lbSootv->viewport()->height(), true);
    // Row 15 of the numbers sits level with row 15 of the texts, so the two lists scroll as one.
    QCOMPARE(f.lbSootv->visualItemRect(f.lbSootv->item(15)).top(), f.lbNum->visualItemRect(f.lbNum->item(15)).top());
    // Each mode saves its own screenshot name.
    screenshot::save(&f, checkWords ? u"sootvform-checkwords"_qs : u"sootvform-matching"_qs);
}

void TestSootvForm::numbersSelectLines()
{
    QListWidgetItem *number = form->lbNum->item(1);
    QTest::mouseClick(form->lbNum->viewport(), Qt::LeftButton, {}, form->lbNum->visualItemRect(number).center());
    QCOMPARE(form->selectedLine(), 1);
    QCOMPARE(form->eTop->text(), u"Берлин"_qs);
    QCOMPARE(form->eTop->palette().color(QPalette::Base), QColor(Qt::white));
    QVERIFY(form->lbNum->selectedItems().isEmpty());
}

void TestSootvForm::keysAtOpeningReachTheList()
{
    // The window opened with the focus in the entry line that holds the instruction: typing at
    // once gave "Москва<Выделите строку…>" and F9 answered that no line was chosen.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QCOMPARE(QApplication::focusWidget(), form->lbSootv);
    // An arrow key chooses a line as a click does; Enter, typing and F9 replace it.
    QTest::keyClick(form->lbSootv, Qt::Key_Down);
    // With nothing chosen yet, the first Down lands on row 0.
    QCOMPARE(form->selectedLine(), 0);
    QCOMPARE(form->eTop->text(), u"Париж"_qs);
    QTest::keyClick(form->lbSootv, Qt::Key_Down);
    QCOMPARE(form->eTop->text(), u"Берлин"_qs);
    // Return moves the focus from the list to the entry line.
    QTest::keyClick(form->lbSootv, Qt::Key_Return);
    QVERIFY(form->eTop->hasFocus());
    // Selecting the whole entry first makes the typed word replace Берлин instead of being added
    // to it.
    form->eTop->selectAll();
    typeText(form->eTop, u"Вена"_qs);
    QTest::keyClick(form->eTop, Qt::Key_F9);
    // F9 stores the entry into the chosen row with no message.
    QCOMPARE(form->lines()[1], u"Вена"_qs);
    QVERIFY(h->messages().isEmpty());

    // Typing into the entry line while it shows the instruction starts from nothing.
    SootvForm idle(h->ctx, true);
    idle.show();
    QVERIFY(QTest::qWaitForWindowExposed(&idle));
    // Clicking the entry while it shows the instruction, then typing, leaves only the typed word
    // on a white base.
    QTest::mouseClick(idle.eTop, Qt::LeftButton);
    typeText(idle.eTop, u"Москва"_qs);
    QCOMPARE(idle.eTop->text(), u"Москва"_qs);
    QCOMPARE(idle.eTop->palette().color(QPalette::Base), QColor(Qt::white));
}

void TestSootvForm::replaceLine_data()
{
    QTest::addColumn<int>("row"); // -1: no line selected
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("line");
    // Row 4 is empty; the surrounding spaces are trimmed before the text is stored.
    QTest::newRow("new text, trimmed") << 4 << u"  Лиссабон "_qs << QString() << u"Лиссабон"_qs;
    QTest::newRow("replaces a filled line") << 0 << u"Вена"_qs << QString() << u"Вена"_qs;
    QTest::newRow("no line selected") << -1 << u"Вена"_qs << u"Ошибка! Выберите строку в списке"_qs << QString();
    // An entry of spaces only trims to nothing, so it is refused and the line keeps Берлин.
    QTest::newRow("blanks") << 1 << u"   "_qs << u"Ошибка! Пустая строка"_qs << u"Берлин"_qs;
    // "Берлин " trims to the text already on the line, so it counts as no change.
    QTest::newRow("unchanged") << 1 << u"Берлин "_qs << u"Не найдено изменений для выделенной строки"_qs
                               << u"Берлин"_qs;
}

void TestSootvForm::replaceLine()
{
    QFETCH(int, row);
    QFETCH(QString, entry);
    QFETCH(QString, message);
    QFETCH(QString, line);
    // A click chooses the row, and the double click moves the focus into the entry line.
    if (row >= 0) {
        clickLine(row);
        QTest::mouseDClick(form->lbSootv->viewport(), Qt::LeftButton, {},
                           form->lbSootv->visualItemRect(form->lbSootv->item(row)).center());
        QVERIFY(form->eTop->hasFocus());
    }
    form->eTop->setText(entry);
    QTest::keyClick(form->eTop, Qt::Key_F9);
    // A success gives no message; each refusal gives exactly the one expected message.
    QCOMPARE(h->messages(), message.isEmpty() ? QStringList() : QStringList{message});
    if (row >= 0)
        QCOMPARE(form->lines()[row], line);
    // After a successful replace, the focus goes back to the list.
    if (message.isEmpty())
        QVERIFY(form->lbSootv->hasFocus());
    // Replacing changes only the form, so app.ini still matches kAppIni encoded as cp1251.
    QCOMPARE(h->bytes(u"app.ini"_qs), cp1251::encode(kAppIni)); // nothing written before saving
}

void TestSootvForm::deleteLine_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("confirmed") << true;
    QTest::newRow("declined") << false;
}

void TestSootvForm::deleteLine()
{
    QFETCH(bool, yes);
    // Scripts the answer to the delete question before it is asked.
    yes ? h->services.dialogs.yes() : h->services.dialogs.no();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    clickLine(0);
    // The window takes Ctrl+Delete even from the entry line, which would delete a word.
    form->eTop->setFocus();
    // Sent to the window handle rather than a widget, so the window's own shortcut has to act
    // while the entry line has the focus.
    QTest::keyClick(form->windowHandle(), Qt::Key_Delete, Qt::ControlModifier);
    const ScriptedDialogs::Call *call = h->services.dialogs.last();
    QVERIFY(call);
    QCOMPARE(call->title, u"Соответствия"_qs);
    QCOMPARE(call->text, u"Удалить выделенную строку?\r\nВнимание: После сохранения соответствия нужно будет "
                         u"переустановить!"_qs);
    // Confirmed: the lines below move up one row and the old row 2 becomes empty. Declined: the
    // first three lines are unchanged.
    const QStringList expected =
        yes ? QStringList{u"Берлин"_qs, u"Мадрид"_qs, QString()} : QStringList{u"Париж"_qs, u"Берлин"_qs, u"Мадрид"_qs};
    QCOMPARE(form->lines().mid(0, 3), expected);
    // The list stays at 16 rows after deleting.
    QCOMPARE(form->lines().size(), 16);
    if (yes) {
        // After deleting, no line is chosen and the entry is empty on the gray base.
        QCOMPARE(form->selectedLine(), -1);
        QCOMPARE(form->eTop->text(), QString());
        QCOMPARE(form->eTop->palette().color(QPalette::Base), QColor(232, 232, 242));
    }
}

void TestSootvForm::importList_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QStringList>("messages");
    // The input box's prompt leaves out 4, the record being edited.
    const QString prompt = u"от 1 до 99, кроме 4"_qs;
    QTest::newRow("record 3") << u"3"_qs << u"Лондон"_qs
                              << QStringList{prompt, u"Импортированы соответствия из вопроса номер 03"_qs};
    // Its own number, and 0 and 100 (outside 1 to 99), give only the prompt: no import message,
    // and the list still starts with Париж.
    QTest::newRow("own number beeps") << u"4"_qs << u"Париж"_qs << QStringList{prompt};
    QTest::newRow("0 beeps") << u"0"_qs << u"Париж"_qs << QStringList{prompt};
    QTest::newRow("100 beeps") << u"100"_qs << u"Париж"_qs << QStringList{prompt};
    // Record 50 has no section in app.ini, so importing from it leaves the first line empty.
    QTest::newRow("a record without lines empties the list")
        << u"50"_qs << QString() << QStringList{prompt, u"Импортированы соответствия из вопроса номер 50"_qs};
}

void TestSootvForm::importList()
{
    QFETCH(QString, entry);
    QFETCH(QString, first);
    QFETCH(QStringList, messages);
    // Scripts the text the input box returns.
    h->services.dialogs.text(entry);
    QTest::mouseClick(form->sbImpStv, Qt::LeftButton);
    QCOMPARE(h->messages(), messages);
    // The first dialog recorded is the input box itself.
    const ScriptedDialogs::Call &box = h->services.dialogs.calls().first();
    QCOMPARE(box.title, u"Введите номер вопроса"_qs);
    QCOMPARE(form->lines()[0], first);
    QVERIFY(!form->cbOrig->isChecked()); // the other record's STVORIG is not taken over
    // Importing writes nothing to app.ini.
    QCOMPARE(h->bytes(u"app.ini"_qs), cp1251::encode(kAppIni));
}

void TestSootvForm::save_data()
{
    QTest::addColumn<bool>("checkWords");
    QTest::addColumn<QList<int>>("keep"); // lines left filled, the others emptied first
    QTest::addColumn<QString>("answer"); // "", "yes", "no"
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("stored"); // STV0.. after the save; empty: nothing written
    const QString matchingQuestion = u"Сохранить список соответствий?\r\nПустые строки будут удалены! Проверьте ВСЕ "
                                     u"соответствия после сохранения!"_qs;
    // Rows 0, 2 and 4 kept: Париж, Мадрид and Рига are saved as STV0 to STV2 with no gaps.
    QTest::newRow("lines 1, 3 and 5 compacted")
        << false << QList<int>{0, 2, 4} << u"yes"_qs << QStringList{matchingQuestion}
        << QStringList{u"Париж"_qs, u"Мадрид"_qs, u"Рига"_qs};
    // Matching needs at least 2 lines. The refusal comes before the question, so no answer is
    // scripted.
    QTest::newRow("one matching line refused")
        << false << QList<int>{2} << QString() << QStringList{u"Ошибка! В списке должно быть не меньше 2 строк!"_qs}
        << QStringList();
    // Check words mode accepts a single line and asks a different question.
    QTest::newRow("one check word saves")
        << true << QList<int>{2} << u"yes"_qs << QStringList{u"Сохранить список проверочных строк?"_qs}
        << QStringList{u"Мадрид"_qs};
    QTest::newRow("no check word refused")
        << true << QList<int>{} << QString() << QStringList{u"Ошибка! В списке должно быть не меньше 1 строки!"_qs}
        << QStringList();
    // Declining the question writes nothing.
    QTest::newRow("declined") << false << QList<int>{0, 1} << u"no"_qs << QStringList{matchingQuestion}
                              << QStringList();
}

void TestSootvForm::save()
{
    QFETCH(bool, checkWords);
    QFETCH(QList<int>, keep);
    QFETCH(QString, answer);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, stored);
    form.reset(); // the window's keys go to the active window: this one
    // A local form lets each row choose its own mode.
    SootvForm f(h->ctx, checkWords);
    f.show();
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // Line 5 gets a text; then every line not kept is deleted from the bottom up.
    QTest::mouseClick(f.lbSootv->viewport(), Qt::LeftButton, {},
                      f.lbSootv->visualItemRect(f.lbSootv->item(4)).center());
    f.eTop->setText(u"Рига"_qs);
    // Row 4 was empty; F9 fills it with Рига.
    QTest::keyClick(f.eTop, Qt::Key_F9);
    // Going from the bottom up means a deletion only moves rows that were already visited. For
    // keep {0, 2, 4}: deleting row 3 then row 1 leaves Париж, Мадрид, Рига.
    for (int row = 4; row >= 0; --row) {
        if (keep.contains(row))
            continue;
        // Each deletion asks its question, so yes is scripted anew every time round.
        h->services.dialogs.yes();
        QTest::mouseClick(f.lbSootv->viewport(), Qt::LeftButton, {},
                          f.lbSootv->visualItemRect(f.lbSootv->item(row)).center());
        QTest::mouseClick(f.sbDelVopr, Qt::LeftButton);
    }
    // Clears the recorded dialogs, so only the save's messages are compared.
    h->services.dialogs.clear();
    // Checked, so the save must write STVORIG=1.
    f.cbOrig->setChecked(true);
    // Set true so that its reset to false shows a save really happened.
    h->ctx.rec.listLoaded = true;
    if (answer == u"yes")
        h->services.dialogs.yes();
    else if (answer == u"no")
        h->services.dialogs.no();
    // Ctrl+S on the window starts the save.
    QTest::keyClick(&f, Qt::Key_S, Qt::ControlModifier);

    QCOMPARE(h->messages(), messages);
    // A refused or declined save leaves the file bytes, the open window and listLoaded as they
    // were.
    if (stored.isEmpty()) {
        QCOMPARE(h->bytes(u"app.ini"_qs), cp1251::encode(kAppIni));
        QVERIFY(f.isVisible());
        QVERIFY(h->ctx.rec.listLoaded);
        return;
    }
    QCOMPARE(f.result(), int(QDialog::Accepted));
    QVERIFY(!h->ctx.rec.listLoaded);
    const IniFile ini(h->folder + u"app.ini"_qs);
    // All 16 STV keys are written, empty ones included, plus STVORIG: 17 keys.
    QCOMPARE(ini.keys(u"04").size(), 17);
    for (int i = 0; i < 16; ++i)
        QCOMPARE(ini.readString(u"04", u"STV"_qs + QString::number(i)), i < stored.size() ? stored[i] : QString());
    QCOMPARE(ini.readString(u"04", u"STVORIG"), u"1"_qs);
    // The other sections keep their bytes.
    const QString text = h->text(u"app.ini"_qs);
    QVERIFY(text.startsWith(u"[03]\r\nSTV0=Лондон\r\nSTV1=Рим\r\nSTVORIG=1\r\n[04]\r\n"_qs));
    QVERIFY(text.endsWith(u"[DESC]\r\nDS1=Плохо\r\n"_qs));
}

QTEST_MAIN(TestSootvForm)
#include "tst_sootvform.moc"
