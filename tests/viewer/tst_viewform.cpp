// Covers Verilook's main window through its controls: the list of a folder and stepping at
// its ends, the display modes, deletion (only RTF shown as RTF), start-up, closing with the
// auto-bookmark and restoring it after a restart, favourites, hyperlinks and the open dialogs.
#include "Fixture.h"
#include "PrintForm.h"
#include "ReportFixture.h"
#include "RichTextBox.h"
#include "Screenshot.h"
#include "Services.h"
#include "ViewBookmarks.h"
#include "ViewForm.h"
#include "WindowPlace.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>
#include <QtTest>

// Drives ViewForm through its own widgets and keys, with ScriptedServices standing in for dialogs,
// sound, shell, clock and printing. Each test function, and each data row, runs between init and
// cleanup, so it gets a fresh temporary home folder and fresh scripted services.
class TestViewForm : public QObject
{
    Q_OBJECT
private slots:
    // Qt calls this before every test function and every data row, so no files or queued answers
    // carry over between rows.
    void init();
    // Runs after every row and fails it if the scripted dialogs logged an error or still hold
    // answers that were never used.
    void cleanup();
    void navigationStopsAtEnds();
    void emptyListDoesNotBeep();
    void listOrderAndTypes();
    void deletion_data();
    void deletion();
    void deletingOnlyFileEmptiesList();
    void failedDeletionLeavesTheReport_data();
    void failedDeletionLeavesTheReport();
    void startUp_data();
    void startUp();
    void openDialogWithoutChooser();
    void autoBookmarkAcrossRestart();
    void closeQuestion_data();
    void closeQuestion();
    void favourites();
    void formatSwitchAndLinks();
    void missingFileOnSelect();
    void wordWrapLaysOutAgain();
    void caretPosition_data();
    void caretPosition();
    void favouriteFont();
    void handedFileOpensInFront();
    void windowSize();

private:
    // Builds a shown form on the current scripted services, with home() as its base folder.
    std::unique_ptr<ViewForm> makeForm();
    // Ends in a slash, so callers can append a relative path such as "r/a.rtf" directly.
    QString home() const { return m_home->path() + u'/'; }
    // Writes report number `number` at a home-relative path and returns what reportfixture::write
    // returns, which the tests use as the file's full path.
    QString report(const QString &relative, int number = 1)
    {
        return reportfixture::write(home() + relative, reportfixture::report(number));
    }
    // Returns the text of status bar panel i. The tests read panel 0 as the format (RTF/TXT), 2 as
    // the list count, 4 as the hyperlink switch and 6 as the file size.
    QString panel(ViewForm &f, int i) const { return f.stbrPanels[i]->text(); }
    // Copies the file combo box entries in display order, so a whole listing can be compared in
    // one QCOMPARE.
    QStringList items(ViewForm &f) const
    {
        QStringList l;
        for (int i = 0; i < f.combFile->count(); ++i)
            l << f.combFile->itemText(i);
        return l;
    }

    // Replaced in every init. The old QTemporaryDir is destroyed then, which removes its folder by
    // default.
    std::unique_ptr<QTemporaryDir> m_home;
    // Holds the scripted services that every form in a test is built on and that cleanup inspects.
    std::unique_ptr<ScriptedServices> m_s;
};

void TestViewForm::init()
{
    // Assigning a new pointer destroys the previous row's directory before the new one is created.
    m_home = std::make_unique<QTemporaryDir>();
    m_s = std::make_unique<ScriptedServices>();
    // Prepares the sound files under home through the fixture before any form exists.
    reportfixture::sounds(home());
}

void TestViewForm::cleanup()
{
    // Errors are joined with "; " so that all of them appear in a single failure message.
    QVERIFY2(m_s->dialogs.errors().isEmpty(), qPrintable(m_s->dialogs.errors().join(u"; "_qs)));
    // Every answer queued with yes(), no(), text() and the like must be used up; a leftover answer
    // means an expected dialog never appeared.
    QCOMPARE(m_s->dialogs.pending(), 0);
}

std::unique_ptr<ViewForm> TestViewForm::makeForm()
{
    // Tests that need a different shell build ViewForm by hand instead; see
    // failedDeletionLeavesTheReport.
    auto form = std::make_unique<ViewForm>(m_s->services(), home());
    form->show();
    // A window that never gets exposed only raises a warning, so the test still runs where no
    // window can be shown.
    if (!QTest::qWaitForWindowExposed(form.get()))
        qWarning("window not exposed");
    return form;
}

void TestViewForm::navigationStopsAtEnds()
{
    // The folder name is Cyrillic, so lookups by path and the listing are exercised with non-ASCII
    // names.
    const QString dir = u"Results/2026-03-05/Физика/"_qs;
    // Writes CompID_03-Num_01.rtf to Num_03.rtf ("%02d" pads to two digits), and each file holds
    // the report with its own number.
    for (int n = 1; n <= 3; ++n)
        report(dir + QString::asprintf("CompID_03-Num_%02d.rtf", n), n);
    auto form = makeForm();
    // Opening the third of three files gives 3 both as the position in pan and as the count in
    // panel 2.
    form->openFile(home() + dir + u"CompID_03-Num_03.rtf"_qs);
    QCOMPARE(form->pan->text(), u"3"_qs);
    QCOMPARE(panel(*form, 0), u"RTF"_qs);
    QCOMPARE(panel(*form, 2), u"3"_qs);
    QVERIFY(form->RxRes->toPlainText().contains(u"Отчет № 3"_qs));
    screenshot::save(form.get(), u"viewer-rich"_qs);

    // On the last file "next" only beeps: no wrap-around, the text stays.
    form->sbNext->click();
    // Only this beep comes from the Next button; stepping does nothing else.
    QCOMPARE(m_s->sound.beepCount(), 1);
    QCOMPARE(form->pan->text(), u"3"_qs);
    QVERIFY(form->RxRes->toPlainText().contains(u"Отчет № 3"_qs));

    // The "<" key is the window's, even with the focus in the text.
    form->RxRes->setFocus();
    // Key_Comma is the unshifted "<" key. It moves back from file 3 to file 2.
    QTest::keyClick(form->RxRes, Qt::Key_Comma);
    QCOMPARE(form->pan->text(), u"2"_qs);
    QCOMPARE(form->combFile->currentText(), u"CompID_03-Num_02.rtf"_qs);
    QVERIFY(form->RxRes->toPlainText().contains(u"Отчет № 2"_qs));
    // The size panel ends either in " KB" or, for small files, in "  B" with two spaces.
    QVERIFY(panel(*form, 6).endsWith(u" KB"_qs) || panel(*form, 6).endsWith(u"  B"_qs));
    QVERIFY(panel(*form, 8).startsWith(u' '));

    // Trace of the beeps: First goes from 2 to 1 silently, First again at 1 beeps (count 2), Prev
    // at 1 beeps (count 3). After that, Period moves to 2 and Last moves to 3 without beeping, so
    // the count stays at 3.
    form->sbFirst->click();
    QCOMPARE(form->pan->text(), u"1"_qs);
    form->sbFirst->click();
    form->sbPrev->click();
    QCOMPARE(m_s->sound.beepCount(), 3);
    QCOMPARE(form->pan->text(), u"1"_qs);
    QTest::keyClick(form->RxRes, Qt::Key_Period);
    form->sbLast->click();
    QCOMPARE(form->pan->text(), u"3"_qs);
    QCOMPARE(m_s->sound.beepCount(), 3);
}

void TestViewForm::emptyListDoesNotBeep()
{
    // The folder exists but holds nothing, and the file that gets opened is not there.
    QDir().mkpath(home() + u"empty"_qs);
    auto form = makeForm();
    form->openFile(home() + u"empty/gone.rtf"_qs);
    QCOMPARE(form->combFile->count(), 0);
    QCOMPARE(form->pan->text(), u"0"_qs);
    // On an empty list none of the four step buttons beeps, unlike at the ends of a non-empty
    // list.
    for (QToolButton *b : {form->sbFirst, form->sbPrev, form->sbNext, form->sbLast})
        b->click();
    QCOMPARE(m_s->sound.beepCount(), 0);
}

void TestViewForm::listOrderAndTypes()
{
    // The mixed-case names sort as A, b, c, so the listing is case-insensitive, and the ".RTF"
    // extension is matched regardless of case.
    for (const char *n : {"c.rtf", "b.RTF", "A.rtf"})
        report(u"r/"_qs + QLatin1String(n));
    // The text file and the folder named d.rtf are both absent from the RTF listing checked below.
    fixture::writeCp1251(home() + u"r/x.txt"_qs, u"текст"_qs);
    QDir().mkpath(home() + u"r/d.rtf"_qs); // a folder: never listed
    auto form = makeForm();
    form->openFile(home() + u"r/b.RTF"_qs);
    QCOMPARE(items(*form), (QStringList{"A.rtf", "b.RTF", "c.rtf"}));
    QCOMPARE(form->pan->text(), u"2"_qs);
    // The folder field shows the opened file's folder with a trailing slash.
    QCOMPARE(form->eDir->text(), home() + u"r/"_qs);

    // Through the open dialog with "Любые файлы (*)" every file of the folder is listed.
    int startIndex = 0;
    // The chooser receives the starting filter entry through `index`, writes back entry 4 as the
    // user's choice, and returns the chosen path.
    form->setReportChooser([&](const QString &, int *index) {
        startIndex = *index;
        *index = 4;
        return home() + u"r/x.txt"_qs;
    });
    form->BitBtnOpen->click();
    QCOMPARE(startIndex, 1); // the dialog always starts on the reports' entry
    // With that entry x.txt joins the list, while the folder d.rtf still does not appear.
    QCOMPARE(items(*form), (QStringList{"A.rtf", "b.RTF", "c.rtf", "x.txt"}));
    QCOMPARE(panel(*form, 2), u"4"_qs);
    QCOMPARE(panel(*form, 0), u"TXT"_qs);
    // A .txt file opens in plain-text mode, decoded from CP1251.
    QVERIFY(form->plainMode());
    QCOMPARE(form->RxRes->toPlainText(), u"текст"_qs);
}

void TestViewForm::deletion_data()
{
    // switchFormat toggles the display format before deleting, and fromDisk uses Shift+Delete for
    // removal from disk instead of the trash.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("switchFormat");
    QTest::addColumn<bool>("fromDisk");
    QTest::addColumn<bool>("answer"); // to the from-disk question
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<QString>("message"); // "", "first" or "hint"
    // Only an .rtf shown as RTF can be deleted. An RTF shown as text gets the refusal together
    // with the hint about the context menu. A .txt gets only the refusal, even when shown as RTF
    // and even before any from-disk question.
    QTest::newRow("report to the trash") << "a.rtf" << false << false << false << true << "";
    QTest::newRow("report from disk, yes") << "a.rtf" << false << true << true << true << "";
    QTest::newRow("report from disk, no") << "a.rtf" << false << true << false << false << "";
    QTest::newRow("report shown as text") << "a.rtf" << true << false << false << false << "hint";
    QTest::newRow("text file shown as RTF") << "x.txt" << true << false << false << false << "first";
    QTest::newRow("text file") << "x.txt" << false << true << false << false << "first";
}

void TestViewForm::deletion()
{
    QFETCH(QString, name);
    QFETCH(bool, switchFormat);
    QFETCH(bool, fromDisk);
    QFETCH(bool, answer);
    QFETCH(bool, deleted);
    QFETCH(QString, message);
    report(u"r/a.rtf"_qs);
    report(u"r/b.rtf"_qs);
    fixture::writeCp1251(home() + u"r/x.txt"_qs, u"текст"_qs);
    auto form = makeForm();
    const QString path = home() + u"r/"_qs + name;
    form->openFile(path);
    if (switchFormat)
        form->toggleFormat();
    // The count is taken after opening and any toggle, so deleted rows expect exactly one entry
    // fewer.
    const int before = form->combFile->count();
    // An answer is queued only where the from-disk question should appear; any other row would
    // otherwise leave it pending and fail cleanup.
    if (fromDisk && message.isEmpty())
        m_s->dialogs.button(answer ? Answer::Yes : Answer::No);

    form->RxRes->setFocus();
    // The Shift modifier selects removal from disk; a plain Delete sends the file to the trash.
    QTest::keyClick(form->RxRes, Qt::Key_Delete, fromDisk ? Qt::ShiftModifier : Qt::NoModifier);

    QCOMPARE(QFileInfo::exists(path), !deleted);
    QCOMPARE(form->combFile->count(), deleted ? before - 1 : before);
    const auto messages = m_s->dialogs.calls(ScriptedDialogs::Kind::Message);
    if (message.isEmpty()) {
        QVERIFY(messages.isEmpty());
    } else {
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.first().text.startsWith(u"Разрешено удаление только файлов формата RTF"_qs));
        // The refusal text always starts the same way, and only the "hint" rows end with the
        // advice to switch the format from TXT to RTF.
        QCOMPARE(messages.first().text.endsWith(u"Смените в контекстном меню формат текста с TXT на RTF"_qs),
                 message == u"hint");
    }
    const auto questions = m_s->dialogs.calls(ScriptedDialogs::Kind::Question);
    if (fromDisk && message.isEmpty()) {
        QCOMPARE(questions.size(), 1);
        QCOMPARE(questions.first().title, u"Удаление файла"_qs);
        // Lines in the question are separated by "\r", and the path appears exactly as it was
        // opened.
        QCOMPARE(questions.first().text, u"Файл:\r"_qs + path + u"\rбудет удален. Продолжить?"_qs);
        QCOMPARE(questions.first().icon, Icon::Warning);
        // The default answer is No, so confirming without a choice keeps the file.
        QCOMPARE(questions.first().defaultAnswer, Answer::No);
    } else if (!fromDisk && deleted) {
        // To the trash the program asks nothing itself.
        QVERIFY(questions.isEmpty());
        // The scripted shell records each request; the last one must be the move to the trash.
        QCOMPARE(m_s->shell.calls().last().action, u"trash"_qs);
    }
    // After a deletion nothing is selected: position 0, combo index -1, the count lowered by one,
    // an empty format panel and an empty text.
    if (deleted) {
        QCOMPARE(form->pan->text(), u"0"_qs);
        QCOMPARE(form->combFile->currentIndex(), -1);
        QCOMPARE(panel(*form, 2), QString::number(before - 1));
        QCOMPARE(panel(*form, 0), QString());
        QVERIFY(form->RxRes->toPlainText().isEmpty());
        QCOMPARE(form->combFile->findText(name), -1);
    }
}

void TestViewForm::deletingOnlyFileEmptiesList()
{
    const QString path = report(u"one/a.rtf"_qs);
    auto form = makeForm();
    form->openFile(path);
    // false selects the trash, as in the first deletion row, so no question is asked.
    form->deleteCurrent(false);
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(form->combFile->count(), 0);
    QCOMPARE(panel(*form, 2), u"0"_qs);
    QCOMPARE(form->pan->text(), u"0"_qs);
    // Nothing selected any more: a second Delete does nothing at all.
    form->deleteCurrent(false);
    // Asserts an empty call log for the whole test, so the first deletion raised no dialog either.
    QVERIFY(m_s->dialogs.calls().isEmpty());
}

namespace {

// A trash that refuses, or one that says it took the file and did not.
class FailingShell : public ShellActions
{
public:
    // The base runs in Record mode; only the trash step is replaced.
    explicit FailingShell(bool says)
        : ShellActions(Mode::Record)
        , m_says(says)
    { }
    // Returns `says`. An error text is written only when it refuses and the caller passes a place
    // for it. The file is never touched either way.
    bool moveToTrash(const QString &, QString *error) override
    {
        if (error && !m_says)
            *error = u"Не удалось создать папку корзины: /home/u/.local/share/Trash/files"_qs;
        return m_says;
    }

private:
    // true fakes a successful trash move while the file is left in place.
    bool m_says;
};

} // namespace

void TestViewForm::failedDeletionLeavesTheReport_data()
{
    QTest::addColumn<bool>("says");
    QTest::addColumn<QString>("message");
    // "%1" is filled with the native form of the path at the comparison below. The refusal message
    // also carries the shell's own error text.
    QTest::newRow("trash refuses") << false
                                   << u"Файл не перемещен в корзину и остался на месте:\r%1\r"
                                      "Не удалось создать папку корзины: /home/u/.local/share/Trash/files"_qs;
    // The shell reports success, but the file is still on disk, and the form reports the file as
    // not deleted.
    QTest::newRow("trash says done, file still there") << true << u"Файл не удален:\r%1"_qs;
}

// Delete that fails says so in Russian and leaves the report listed and shown (it once went
// on silently, and a trash that only said it was done counted as a deletion).
void TestViewForm::failedDeletionLeavesTheReport()
{
    QFETCH(bool, says);
    QFETCH(QString, message);
    const QString path = report(u"r/a.rtf"_qs);
    report(u"r/b.rtf"_qs);
    FailingShell shell(says);
    // Services are assembled by hand so that only the shell is swapped for FailingShell, while
    // dialogs, sound, clock and printing stay scripted.
    ViewForm form(Services{m_s->dialogs, m_s->sound, shell, m_s->clock, m_s->printing}, home());
    form.show();
    form.openFile(path);
    // A plain Delete takes the trash path through FailingShell::moveToTrash.
    QTest::keyClick(form.RxRes, Qt::Key_Delete);

    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(form.combFile->count(), 2);
    // a.rtf stays selected as the first entry, and its report is still shown.
    QCOMPARE(form.combFile->currentIndex(), 0);
    QVERIFY(form.RxRes->toPlainText().contains(u"Отчет № 1"_qs));
    const auto boxes = m_s->dialogs.calls(ScriptedDialogs::Kind::Message);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().icon, Icon::Error);
    // The path in the message uses native separators.
    QCOMPARE(boxes.first().text, message.arg(QDir::toNativeSeparators(path)));
    // The box as Qt's dialogs show it, for a person to look at.
    QMessageBox box(QMessageBox::Critical, u"Verilook"_qs, Dialogs::screenText(boxes.first().text));
    box.addButton(u"OK"_qs, QMessageBox::AcceptRole);
    box.show();
    screenshot::save(&box, u"viewer-delete-error"_qs);
}

void TestViewForm::startUp_data()
{
    // veriOpt is the settings file's CRLF content, with "%1" replaced by home. folders are created
    // under home, and initial is the expected open-dialog folder relative to home.
    QTest::addColumn<QString>("veriOpt");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("initial"); // relative to home
    // With no settings the initial folder is Results if it exists, otherwise home itself. A chosen
    // folder written with backslashes is used as Net/Results/. A chosen folder that does not exist
    // falls back to Results.
    QTest::newRow("no settings, local results") << "" << QStringList{"Results"} << "Results/";
    QTest::newRow("no settings, no results") << "" << QStringList{} << "";
    QTest::newRow("chosen folder") << "[PATH]\r\nSELECTDIRRESULT=1\r\nSTRDIRRESULT=%1Net\\Results\\\r\n"
                                   << QStringList{"Results", "Net/Results"} << "Net/Results/";
    QTest::newRow("chosen folder missing") << "[PATH]\r\nSELECTDIRRESULT=1\r\nSTRDIRRESULT=%1Net/Results/\r\n"
                                           << QStringList{"Results"} << "Results/";
}

void TestViewForm::startUp()
{
    QFETCH(QString, veriOpt);
    QFETCH(QStringList, folders);
    QFETCH(QString, initial);
    // Rows with empty content write no file at all, so start-up sees no settings.
    if (!veriOpt.isEmpty())
        fixture::writeCp1251(home() + u"VeriOpt.ini"_qs, veriOpt.arg(home()));
    for (const QString &f : folders)
        QDir().mkpath(home() + f);
    auto form = makeForm();
    // A command-line file that does not exist leaves the list empty.
    form->startUp({home() + u"no-such-file.rtf"_qs});
    QCOMPARE(form->combFile->count(), 0);
    QCOMPARE(form->openInitialDir(), home() + initial);

    // A file named on the command line is opened with its folder listed.
    const QString path = report(u"Results/a.rtf"_qs);
    // This second form is never shown. startUp opens only the first argument and ignores the rest.
    auto second = std::make_unique<ViewForm>(m_s->services(), home());
    second->startUp({path, u"ignored"_qs});
    QCOMPARE(second->combFile->currentText(), u"a.rtf"_qs);
    QCOMPARE(second->openDialogFolder(), home() + u"Results/"_qs);
}

void TestViewForm::openDialogWithoutChooser()
{
    // Dialogs::openFile knows no filter entries: the list type follows the chosen file.
    report(u"Results/a.rtf"_qs);
    fixture::writeCp1251(home() + u"Results/t.txt"_qs, u"x"_qs);
    fixture::writeCp1251(home() + u"Results/u.TXT"_qs, u"y"_qs);
    auto form = makeForm();
    form->startUp({});
    // The queued text is the path the scripted open-file dialog returns.
    m_s->dialogs.text(home() + u"Results/u.TXT"_qs);
    QTest::keyClick(form->RxRes, Qt::Key_O, Qt::ControlModifier); // O works with any modifier
    // The dialog starts in the initial folder Results/, which is recorded as the call's text.
    QCOMPARE(m_s->dialogs.calls(ScriptedDialogs::Kind::OpenFile).first().text, home() + u"Results/"_qs);
    // Picking a .TXT file lists only the text files of the folder, matching the extension
    // regardless of case, and a.rtf is left out.
    QCOMPARE(items(*form), (QStringList{"t.txt", "u.TXT"}));
    QCOMPARE(form->combFile->currentIndex(), 1);
    // The remembered filter entry is set from the chosen file's type.
    QCOMPARE(form->openFilterIndex(), 2);
}

void TestViewForm::autoBookmarkAcrossRestart()
{
    report(u"Results/a.rtf"_qs, 1);
    const QString b = report(u"Results/b.rtf"_qs, 2);
    {
        auto form = makeForm();
        form->startUp({b});
        QTextCursor c = form->RxRes->textCursor();
        // Caret position 40 is what closing stores in the auto-bookmark.
        c.setPosition(40);
        form->RxRes->setTextCursor(c);
        m_s->dialogs.yes(); // "Закрыть программу?"
        QVERIFY(form->close());
    }
    auto form = makeForm();
    // A start with no arguments does not reopen the auto-bookmark by itself.
    form->startUp({});
    QCOMPARE(form->combFile->count(), 0);
    // A Shift+click on item 10 restores; the auto-bookmark is never erased.
    m_s->dialogs.yes();
    // The second argument stands for the Shift+click. The yes queued above answers the restore
    // question.
    form->bookmarks()->restoreFavourite(10, true);
    const auto q = m_s->dialogs.calls(ScriptedDialogs::Kind::Question).last();
    // The question shows the file, the position 40 and the save time taken from the scripted
    // clock.
    QVERIFY(q.text.startsWith(u"Восстановить авто-закладку?\rФайл: "_qs + b
                              + u"\rПозиция: 40\rДата сохранения: 05.03.2026 9:07:02"_qs));
    QCOMPARE(items(*form), (QStringList{"a.rtf", "b.rtf"}));
    QCOMPARE(form->combFile->currentText(), u"b.rtf"_qs);
    QCOMPARE(form->RxRes->textCursor().position(), 40);
    // The restore menu item for slot 10 is checked once that slot holds a bookmark.
    QVERIFY(form->bookmarks()->restoreItem(10)->isChecked());
    QVERIFY(m_s->sound.lastPlayed().endsWith(u"sound/sndBook.wav"_qs));
}

void TestViewForm::closeQuestion_data()
{
    // noVpr writes NOVPR=1 to ViewOpt.ini. editorText fills the print form's editor.
    QTest::addColumn<bool>("noVpr");
    QTest::addColumn<bool>("editorText");
    QTest::addColumn<bool>("asked");
    // The close question is skipped only when the switch is set and the print editor is empty.
    QTest::newRow("always asked") << false << false << true;
    QTest::newRow("switch set, editor empty") << true << false << false;
    QTest::newRow("switch set, text in the editor") << true << true << true;
}

void TestViewForm::closeQuestion()
{
    QFETCH(bool, noVpr);
    QFETCH(bool, editorText);
    QFETCH(bool, asked);
    // The file is written in every row, with empty content when the switch is off.
    fixture::writeCp1251(home() + u"ViewOpt.ini"_qs, noVpr ? u"[APP]\r\nNOVPR=1\r\n"_qs : QString());
    auto form = makeForm();
    form->startUp({});
    if (editorText)
        form->printForm()->RxPrint->setPlainText(u"выписка"_qs);
    if (asked)
        m_s->dialogs.no();
    QCOMPARE(form->close(), !asked);
    QCOMPARE(m_s->dialogs.calls(ScriptedDialogs::Kind::Question).size(), asked ? 1 : 0);
    if (asked)
        QCOMPARE(m_s->dialogs.calls().first().text, u"Закрыть программу?"_qs);
}

void TestViewForm::favourites()
{
    const QString a = report(u"Results/a.rtf"_qs);
    auto form = makeForm();
    form->startUp({a});
    ViewBookmarks *bm = form->bookmarks();

    // Saving 3 twice: the second question warns that the same file is stored there.
    m_s->dialogs.yes().yes();
    bm->saveFavourite(3);
    bm->saveFavourite(3);
    const auto qs = m_s->dialogs.calls(ScriptedDialogs::Kind::Question);
    QCOMPARE(qs.at(0).text, u"Сохранить данный файл/позицию курсора как закладку номер 3?"_qs);
    QVERIFY(qs.at(1).text.endsWith(u"совпадают>"_qs));
    QVERIFY(bm->restoreItem(3)->isChecked());

    // A stored position of -5 restores to 0.
    QFile f(home() + u"book.ini"_qs);
    QVERIFY(f.open(QIODevice::Append));
    // The path is written as UTF-8 bytes.
    f.write("[4]\r\nPATH=" + a.toUtf8() + "\r\nPOS=-5\r\n[5]\r\nPATH=/gone/x.rtf\r\n");
    f.close();
    m_s->dialogs.yes();
    // Without Shift a found bookmark asks first. The position -5 is clamped to 0, and a missing
    // date shows as "No Date".
    bm->restoreFavourite(4, false);
    QCOMPARE(form->RxRes->textCursor().position(), 0);
    QVERIFY(m_s->dialogs.calls().last().text.contains(u"\rПозиция: 0\rДата сохранения: No Date"_qs));

    // A lost file is never opened, but can be erased.
    bm->restoreFavourite(5, false);
    QCOMPARE(m_s->dialogs.calls().last().text, u"Нет закладки <файл не найден>:\r/gone/x.rtf"_qs);
    m_s->dialogs.yes();
    // With Shift it offers to erase the bookmark, and Yes removes section [5] from book.ini.
    bm->restoreFavourite(5, true);
    QVERIFY(m_s->dialogs.calls().last().text.startsWith(u"<Файл не найден> УДАЛИТЬ закладку номер 5?"_qs));
    QVERIFY(!fixture::readAll(home() + u"book.ini"_qs).contains("[5]"));
    // Slot 7 was never saved, so the message is a bare "no bookmark".
    bm->restoreFavourite(7, false);
    QCOMPARE(m_s->dialogs.calls().last().text, u"Нет закладки"_qs);
}

void TestViewForm::formatSwitchAndLinks()
{
    const QString t = home() + u"r/t.txt"_qs;
    // The text holds one http link and one file: link, on CRLF lines.
    fixture::writeCp1251(t, u"Отчет\r\nсм. http://example.org/a и file:///bin/sh\r\n"_qs);
    auto form = makeForm();
    form->openFile(t);
    QCOMPARE(panel(*form, 0), u"TXT"_qs);
    QVERIFY(form->plainMode());
    // Switching a text file to RTF updates panel 0 and plays the select sound.
    form->toggleFormat();
    QCOMPARE(panel(*form, 0), u"RTF"_qs);
    QVERIFY(m_s->sound.lastPlayed().endsWith(u"sndSelect.wav"_qs));

    QCOMPARE(panel(*form, 4), u"Выкл."_qs);
    // The signal is emitted directly, as a click on the link would emit it.
    emit form->RxRes->linkClicked(u"http://example.org/a"_qs);
    QVERIFY(m_s->shell.calls().isEmpty()); // hyperlink opening is off
    // Turning links on updates panel 4, checks the menu item and enables URL detection in the text
    // widget.
    form->toggleLinks();
    QCOMPARE(panel(*form, 4), u"Вкл."_qs);
    QVERIFY(form->miHref->isChecked());
    QVERIFY(form->RxRes->autoUrlDetect());
    emit form->RxRes->linkClicked(u"http://example.org/a"_qs);
    emit form->RxRes->linkClicked(u"file:///bin/sh"_qs);
    // Only the http link reaches the shell; the file: link is dropped, so exactly one call is
    // recorded.
    QCOMPARE(m_s->shell.calls().size(), 1);
    QCOMPARE(m_s->shell.calls().first().target, u"http://example.org/a"_qs);
}

void TestViewForm::missingFileOnSelect()
{
    report(u"r/a.rtf"_qs);
    const QString b = report(u"r/b.rtf"_qs);
    auto form = makeForm();
    form->openFile(b);
    // a.rtf is removed after the list is built, so it stays listed.
    QFile::remove(home() + u"r/a.rtf"_qs);
    // Prev selects entry 1 even though the file is gone. The size panel is then empty and a
    // not-found message appears.
    form->sbPrev->click();
    QCOMPARE(form->pan->text(), u"1"_qs);
    QCOMPARE(panel(*form, 6), QString());
    QCOMPARE(m_s->dialogs.calls().last().text, u"Не найден файл:\r"_qs + home() + u"r/a.rtf"_qs);
    // The format switch needs the file: it only beeps.
    form->toggleFormat();
    // This single beep comes from the format switch, since the step above beeps nothing.
    QCOMPARE(m_s->sound.beepCount(), 1);
    // Re-opening a file that is gone gives the error and no sound after it (sound 5 once
    // followed the error).
    QSignalSpy played(&m_s->sound, &SoundPlayer::played);
    form->reopen();
    // The reopen adds a second not-found message.
    QCOMPARE(m_s->dialogs.calls(ScriptedDialogs::Kind::Message).size(), 2);
    QCOMPARE(played.size(), 0);
    QVERIFY(m_s->dialogs.calls().last().text.startsWith(u"Не найден файл:\r"_qs));
}

// Word wrap lays the text out anew both ways, and keeps the caret.
void TestViewForm::wordWrapLaysOutAgain()
{
    // Two paragraphs of 60 words each, written as CP1251 RTF, are far wider than the window.
    const QString path = home() + u"r/long.rtf"_qs;
    QString line;
    for (int i = 0; i < 60; ++i)
        line += u"слово%1 "_qs.arg(i);
    fixture::writeCp1251(path, u"{\\rtf1\\ansi\\ansicpg1251 "_qs + line + u"\\par "_qs + line + u"}"_qs);
    auto form = makeForm();
    form->openFile(path);
    QTextCursor c = form->RxRes->textCursor();
    c.setPosition(100);
    form->RxRes->setTextCursor(c);
    // Adds up the laid-out lines of every block, so with wrap off the two paragraphs count as
    // exactly 2.
    auto lines = [&] {
        int n = 0;
        for (QTextBlock b = form->RxRes->document()->begin(); b.isValid(); b = b.next())
            n += b.layout()->lineCount();
        return n;
    };
    const int wrapped = lines();
    QVERIFY(wrapped > 2);
    QVERIFY(form->miWrap->isChecked());
    // Each trigger toggles wrapping; it starts checked, so this turns it off.
    form->miWrap->trigger();
    QCOMPARE(lines(), 2);
    // Without wrapping the long lines need a horizontal scroll range.
    QVERIFY(form->RxRes->horizontalScrollBar()->maximum() > 0);
    QCOMPARE(form->RxRes->textCursor().position(), 100);
    form->miWrap->trigger();
    QCOMPARE(lines(), wrapped);
    QCOMPARE(form->RxRes->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(form->RxRes->textCursor().position(), 100);
}

void TestViewForm::caretPosition_data()
{
    // typed "-" means that no answer is queued, because no input box is expected. caret is the
    // expected position, and beeps says whether one beep is expected.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("typed"); // "-" for no input box at all
    QTest::addColumn<int>("caret");
    QTest::addColumn<bool>("beeps");
    // Traces for the 16-character text: " 12 " is trimmed to 12, and "500" goes to the end at 16.
    // "abc" and "-1" are refused with a beep, and the caret stays at 0. For the two-character text
    // no input box appears at all, only a beep.
    QTest::newRow("spaces around") << "0123456789abcdef"
                                   << " 12 " << 12 << false;
    QTest::newRow("past the end: to the end") << "0123456789abcdef"
                                              << "500" << 16 << false;
    QTest::newRow("letters") << "0123456789abcdef"
                             << "abc" << 0 << true;
    QTest::newRow("negative") << "0123456789abcdef"
                              << "-1" << 0 << true;
    QTest::newRow("two characters: refused") << "ab"
                                             << "-" << 0 << true;
}

void TestViewForm::caretPosition()
{
    QFETCH(QString, text);
    QFETCH(QString, typed);
    QFETCH(int, caret);
    QFETCH(bool, beeps);
    const QString path = home() + u"r/t.txt"_qs;
    fixture::writeCp1251(path, text);
    auto form = makeForm();
    form->openFile(path);
    if (typed != u"-")
        m_s->dialogs.text(typed);
    // Shift+H opens the position box.
    QTest::keyClick(form->RxRes, Qt::Key_H, Qt::ShiftModifier);
    QCOMPARE(form->RxRes->textCursor().position(), caret);
    QCOMPARE(m_s->sound.beepCount(), beeps ? 1 : 0);
    if (typed != u"-") {
        const auto box = m_s->dialogs.calls(ScriptedDialogs::Kind::InputText).first();
        QCOMPARE(box.title, u"Введите позицию"_qs);
        // The prompt names the range from 0 to the text length, for example "0 to 16".
        QCOMPARE(box.text, u"От 0 до "_qs + QString::number(text.size()));
    }
}

void TestViewForm::favouriteFont()
{
    const QString path = home() + u"r/t.txt"_qs;
    fixture::writeCp1251(path, u"строка отчета"_qs);
    auto form = makeForm();
    form->startUp({});
    // Pause applies the favourite font; with no text loaded it only beeps.
    QTest::keyClick(form->RxRes, Qt::Key_Pause); // no text yet: only a beep
    QCOMPARE(m_s->sound.beepCount(), 1);

    form->openFile(path);
    QVERIFY(form->plainMode());
    // A struck-out choice gives a favourite font without strike-out; the colour follows.
    QFont chosen(u"DejaVu Serif"_qs, 14);
    chosen.setItalic(true);
    chosen.setStrikeOut(true);
    // Queues the font dialog's answer and then the colour dialog's answer, in the order the form
    // asks for them.
    m_s->dialogs.font(chosen).color(QColor(0, 0, 200));
    QTest::keyClick(form->RxRes, Qt::Key_F6);
    QVERIFY(!form->plainMode()); // the font needs rich text
    // The stored favourite keeps the size, the italic style and the colour.
    QCOMPARE(form->options().font.size, 14);
    QVERIFY(form->options().font.italic);
    QCOMPARE(form->options().font.rgb(), QColor(0, 0, 200));
    // A cursor at 3 samples the character format inside the text after the font was applied.
    QTextCursor c(form->RxRes->document());
    c.setPosition(3);
    QVERIFY(c.charFormat().fontItalic());
    QVERIFY(!c.charFormat().fontStrikeOut());
    QCOMPARE(c.charFormat().foreground().color(), QColor(0, 0, 200));

    // Saved only on request, and read back by "Восстановить".
    m_s->dialogs.yes();
    form->saveFavouriteFont();
    QCOMPARE(m_s->dialogs.calls().last().text, u"Настройки сохранены"_qs);
    // The size is written to ViewOpt.ini as SIZE=14.
    QVERIFY(fixture::readAll(home() + u"ViewOpt.ini"_qs).contains("SIZE=14"));
}

void TestViewForm::handedFileOpensInFront()
{
    // A file given to a second start of the viewer was dropped. Handed over to the running
    // viewer, it opens there and the window comes to the front; while one of the viewer's
    // modal windows is open, the file waits for it, so that a question about the current file
    // never comes to act on another one.
    const QString first = report(u"Results/2026-03-05/Физика/CompID_03-Num_01.rtf"_qs, 1);
    const QString second = report(u"Results/2026-03-06/Химия/CompID_04-Num_02.rtf"_qs, 2);
    auto form = makeForm();
    form->startUp({});
    // Minimizing first checks that a handed file restores the window.
    form->showMinimized();
    form->openHandedFile(first);
    QVERIFY(!form->isMinimized());
    QCOMPARE(form->currentPath(), first);
    QVERIFY(form->RxRes->toPlainText().contains(u"Отчет № 1"_qs));
    // Activation arrives asynchronously, so the check polls until it holds.
    QTRY_VERIFY(form->isActiveWindow());

    // A child dialog opened with open() is modal, which holds back the next handed file.
    QDialog modal(form.get());
    modal.open();
    QTRY_COMPARE(QApplication::activeModalWidget(), &modal);
    form->openHandedFile(second);
    // After a 300 ms wait the first file is still shown.
    QTest::qWait(300);
    QCOMPARE(form->currentPath(), first);
    // Closing the modal dialog lets the waiting file open.
    modal.close();
    QTRY_COMPARE(form->currentPath(), second);
    QVERIFY(form->RxRes->toPlainText().contains(u"Отчет № 2"_qs));

    // A folder or a name that is gone opens nothing.
    form->openHandedFile(home() + u"Results"_qs);
    form->openHandedFile(home() + u"Results/none.rtf"_qs);
    QTest::qWait(300);
    QCOMPARE(form->currentPath(), second);
    // Yes answers the close question asked by the close below.
    m_s->dialogs.yes();
    form->close();
}

// F11 toggles between the bounds remembered at start (the designed size) and the work area; a
// double click on the top panel puts a moved window back.
void TestViewForm::windowSize()
{
    auto form = makeForm();
    // The normal bounds remembered at start have the designed size.
    const QSize normal(ViewForm::kDesignWidth, ViewForm::kDesignHeight);
    QCOMPARE(form->normalBounds().size(), normal);
    QTest::keyClick(form.get(), Qt::Key_F11);
    QVERIFY(form->isLarge());
    // The work area's height; its width too where the designed width fits in it.
    const QRect work = WindowPlace::workArea(form.get());
    // The large size is the work area's size, grown to at least the form's minimum size.
    QTRY_COMPARE(form->size(), work.size().expandedTo(form->minimumSize()));
    // The large position is kept so that the double click can be checked to put the window back
    // after the move.
    const QPoint large = form->pos();
    form->move(large + QPoint(20, 10));
    QTest::mouseDClick(form->panTop, Qt::LeftButton, {}, QPoint(3, 3));
    QTRY_COMPARE(form->pos(), large);
    QTest::keyClick(form.get(), Qt::Key_F11);
    QVERIFY(!form->isLarge());
    // A second F11 returns the window to the designed size.
    QTRY_COMPARE(form->size(), normal);
}

// Generates main(), which creates the application and runs every private slot of TestViewForm.
QTEST_MAIN(TestViewForm)
#include "tst_viewform.moc"
