// Covers Verilook's smaller windows: the information box filled for the main text and for
// the editor's, the editor window's saves, print and format switch, the results folders
// dialog and the settings window.
#include "Fixture.h"
#include "InfRxForm.h"
#include "OpenForm.h"
#include "PrintForm.h"
#include "ReportFixture.h"
#include "RichTextActions.h"
#include "RichTextBox.h"
#include "Screenshot.h"
#include "Services.h"
#include "ViewForm.h"
#include "ViewOptForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

class TestViewerWindows : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void informationBox();
    void editorSaves();
    void editorPrintAndFormat();
    void editorRedoAndFontColour();
    void foldersDialog();
    void foldersDialogOutcomes();
    void settingsWindow();
    void tintScreenshot();

private:
    std::unique_ptr<ViewForm> makeForm();
    QString home() const { return m_home->path() + u'/'; }
    // Runs `check` once the modal window that opens next is up, then closes it.
    static void whenModal(const std::function<void(QWidget *)> &check)
    {
        QTimer::singleShot(0, [check] {
            QWidget *w = QApplication::activeModalWidget();
            QVERIFY(w);
            check(w);
            if (w->isVisible())
                static_cast<QDialog *>(w)->reject();
        });
    }

    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<ScriptedServices> m_s;
};

void TestViewerWindows::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    m_s = std::make_unique<ScriptedServices>();
    reportfixture::sounds(home());
}

void TestViewerWindows::cleanup()
{
    QVERIFY2(m_s->dialogs.errors().isEmpty(), qPrintable(m_s->dialogs.errors().join(u"; "_qs)));
    QCOMPARE(m_s->dialogs.pending(), 0);
}

std::unique_ptr<ViewForm> TestViewerWindows::makeForm()
{
    auto form = std::make_unique<ViewForm>(m_s->services(), home());
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        qWarning("window not exposed");
    return form;
}

void TestViewerWindows::informationBox()
{
    const QString path = home() + u"r/list.txt"_qs;
    fixture::writeCp1251(path, u"один\r\nдва три\r\nчетыре\r\nпять"_qs);
    auto form = makeForm();
    form->openFile(path);
    QTextCursor c = form->RxRes->textCursor();
    c.setPosition(15); // line 3, after "че"
    form->RxRes->setTextCursor(c);

    bool shown = false;
    whenModal([&](QWidget *w) {
        auto *box = qobject_cast<InfRxForm *>(w);
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), u"Информация"_qs);
        QCOMPARE(box->leFile->text(), path);
        QCOMPARE(box->leCurPosTxt_All->text(), u"15 / 24"_qs);
        QCOMPARE(box->leNumStr->text(), u"3 / 4 • 75%"_qs);
        QCOMPARE(box->leCurPosStr->text(), u"2 / 6 • е (229)"_qs);
        QCOMPARE(box->leSelTxt->text(), u"0"_qs);
        QCOMPARE(box->leWordAtCur->text(), u"четыре"_qs);
        shown = true;
    });
    QTest::keyClick(form->RxRes, Qt::Key_F9);
    QVERIFY(shown);

    // From the editor window the figures are the editor's, the file still the main window's.
    PrintForm *editor = form->printForm();
    editor->RxPrint->setPlainText(u"ab"_qs);
    editor->RxPrint->moveCursor(QTextCursor::End);
    shown = false;
    whenModal([&](QWidget *w) {
        auto *box = qobject_cast<InfRxForm *>(w);
        QVERIFY(box);
        QCOMPARE(box->leFile->text(), path);
        QCOMPARE(box->leCurPosTxt_All->text(), u"2 / 2"_qs);
        QCOMPARE(box->leCurPosStr->text(), u"2 / 2 • b (98)"_qs);
        shown = true;
    });
    editor->showInfo();
    QVERIFY(shown);
}

void TestViewerWindows::editorSaves()
{
    auto form = makeForm();
    PrintForm *editor = form->printForm();
    editor->show();
    // An empty editor saves nothing and asks nothing.
    QCOMPARE(editor->save(), QString());
    QVERIFY(m_s->dialogs.calls().isEmpty());

    editor->RxPrint->setRtf(reportfixture::report(1, 1));
    screenshot::save(editor, u"viewer-editor"_qs);
    m_s->dialogs.yes();
    const QString rtf = editor->save();
    QCOMPARE(rtf, home() + u"Save/LK2026-03-05_09-07-02.rtf"_qs);
    QCOMPARE(m_s->dialogs.calls().last().text, u"Сохранить результат в формате RTF?\rИмя файла:\r"_qs + rtf);
    QVERIFY(fixture::readAll(rtf).startsWith("{\\rtf"));
    QVERIFY(m_s->sound.lastPlayed().endsWith(u"sndSave.wav"_qs));

    // A second save within the same second does nothing, not even the question.
    const int calls = int(m_s->dialogs.calls().size());
    QCOMPARE(editor->save(), QString());
    QCOMPARE(m_s->dialogs.calls().size(), calls);

    // In plain mode: a ".txt" in Windows-1251, and the question says so.
    m_s->dialogs.yes();
    editor->switchFormat();
    QVERIFY(m_s->dialogs.calls().last().text.endsWith(u"\r\n\r\nRTF-форматирование текста будет потеряно!"_qs));
    QCOMPARE(editor->windowTitle(), u"Редактор, печать [формат: TXT]"_qs);
    QVERIFY(!editor->sbBold->isEnabled() && !editor->sbFont->isEnabled() && !editor->menuAlign->isEnabled());
    m_s->clock.advance(1);
    m_s->dialogs.no();
    QCOMPARE(editor->save(), QString()); // "No" writes nothing
    QVERIFY(m_s->dialogs.calls().last().text.startsWith(u"Сохранить результат в ТЕКСТОВОМ формате?"_qs));
    QVERIFY(!QFileInfo::exists(home() + u"Save/LK2026-03-05_09-07-03.txt"_qs));
    m_s->dialogs.yes();
    const QString txt = editor->save();
    QCOMPARE(txt, home() + u"Save/LK2026-03-05_09-07-03.txt"_qs);
    const QByteArray bytes = fixture::readAll(txt);
    QVERIFY(bytes.contains(cp1251::encode(u"Иванова Мария"_qs)));
    QVERIFY(bytes.contains("\r\n"));

    // The text stays for the next showing of the window.
    editor->hide();
    QVERIFY(!editor->isEmpty());
}

void TestViewerWindows::editorPrintAndFormat()
{
    auto form = makeForm();
    PrintForm *editor = form->printForm();
    const QString pdf = home() + u"out.pdf"_qs;
    m_s->printing.setPdfFile(pdf);
    QVERIFY(!editor->print()); // empty: not even the question
    QVERIFY(m_s->dialogs.calls().isEmpty());

    editor->RxPrint->setPlainText(u"Выписка из отчета"_qs);
    m_s->dialogs.yes();
    QVERIFY(editor->print());
    QCOMPARE(m_s->dialogs.calls().last().text, u"Печатать?"_qs);
    QVERIFY(fixture::readAll(pdf).startsWith("%PDF"));
    QCOMPARE(m_s->printing.jobs().size(), 1);
    QCOMPARE(m_s->printing.jobs().first().title, u"Редактор Verilook"_qs);
    QCOMPARE(m_s->printing.jobs().first().text, u"Выписка из отчета"_qs);
    QVERIFY(QFileInfo(home() + u"Save"_qs).isDir()); // printing makes sure of the Save folder
    // Without a printer the window says so and keeps the text.
    m_s->printing.setPrinterPresent(false);
    m_s->dialogs.yes();
    QVERIFY(!editor->print());
    QCOMPARE(m_s->dialogs.calls().last().text, u"Принтер по умолчанию не найден."_qs);
    QCOMPARE(editor->RxPrint->toPlainText(), u"Выписка из отчета"_qs);

    // Style commands need a selection; bold moves the style mark up and then back.
    QAction *bold = editor->panel()->bold;
    bold->trigger();
    QCOMPARE(m_s->sound.beepCount(), 1);
    editor->RxPrint->selectAll();
    const int rest = editor->im->y();
    bold->trigger();
    QVERIFY(editor->RxPrint->selectionFormat().fontWeight() > QFont::Normal);
    QCOMPARE(editor->im->y(), rest - 4);
    bold->trigger();
    QCOMPARE(editor->im->y(), rest + 4);
    QTRY_COMPARE_WITH_TIMEOUT(editor->im->y(), rest, 3000);
}

// Ctrl+Y redoes what Ctrl+Z undid (the box knew only Ctrl+Shift+Z), and the font dialog comes
// with a colour, which goes to the selection with the face (the colour was once never asked).
void TestViewerWindows::editorRedoAndFontColour()
{
    auto form = makeForm();
    PrintForm *editor = form->printForm();
    editor->show();
    editor->RxPrint->setFocus();
    QTest::keyClicks(editor->RxPrint, "abc");
    QTest::keyClick(editor->RxPrint, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor->RxPrint->toPlainText(), QString());
    QVERIFY(editor->sbRedo->isEnabled());
    QTest::keyClick(editor->RxPrint, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(editor->RxPrint->toPlainText(), u"abc"_qs);
    QVERIFY(!editor->sbRedo->isEnabled());

    editor->RxPrint->selectAll();
    QFont font(u"DejaVu Serif"_qs, 14);
    font.setStrikeOut(true);
    m_s->dialogs.font(font).color(QColor(0x80, 0, 0));
    editor->sbFont->click();
    const QTextCharFormat f = editor->RxPrint->selectionFormat();
    QCOMPARE(f.fontFamilies().toStringList().value(0), u"DejaVu Serif"_qs);
    QVERIFY(f.fontStrikeOut());
    QCOMPARE(f.foreground().color(), QColor(0x80, 0, 0));
    const auto asked = m_s->dialogs.calls(ScriptedDialogs::Kind::ChooseColor);
    QCOMPARE(asked.size(), 1);
    editor->hide();
}

void TestViewerWindows::foldersDialog()
{
    fixture::writeCp1251(home() + u"CompID.ini"_qs, u"[ID]\r\nBIMP=1\r\n"_qs);
    fixture::writeCp1251(home() + u"VeriOpt.ini"_qs,
                         u"[PATH]\r\nSELECTDIRRESULT=0\r\nSTRDIRRESULT=/nowhere/Results/\r\n"_qs);
    auto form = makeForm();
    form->startUp({});
    OpenForm *dlg = form->openForm();
    QVERIFY(dlg->rbLok->isChecked());
    QVERIFY(dlg->labImp->text().startsWith(u"Включен импорт настроек!"_qs));
    QVERIFY(dlg->labImp->styleSheet().contains(u"red"_qs));
    QCOMPARE(dlg->eVybr->text(), u"/nowhere/Results/"_qs);

    // The choice stays from one showing to the next.
    whenModal([&](QWidget *w) {
        QCOMPARE(w, dlg);
        // The arrow stands level with the type the tester's settings name.
        QCOMPARE(dlg->labArrow->geometry().center().y(), dlg->rbLok->geometry().center().y());
        screenshot::save(dlg, u"viewer-folders"_qs);
        dlg->rbVybr->setChecked(true);
        // "Открыть" on a missing folder only beeps and stays.
        dlg->butOpen->click();
        QCOMPARE(m_s->sound.beepCount(), 1);
        QVERIFY(dlg->isVisible());
    });
    form->foldersDialog();
    whenModal([&](QWidget *) { QVERIFY(dlg->rbVybr->isChecked()); });
    form->foldersDialog();

    // "Обновить" reads the tester's settings again: the warning follows BIMP.
    fixture::writeCp1251(home() + u"CompID.ini"_qs, u"[ID]\r\nBIMP=0\r\n"_qs);
    m_s->dialogs.yes();
    dlg->refresh();
    QCOMPARE(m_s->dialogs.calls().last().title, u"Обновить"_qs);
    QCOMPARE(dlg->labImp->text(), u"Импорт настроек выключен."_qs);
    QVERIFY(dlg->rbLok->isChecked());
}

void TestViewerWindows::foldersDialogOutcomes()
{
    QDir().mkpath(home() + u"Results/2026-03-05"_qs);
    reportfixture::write(home() + u"Results/2026-03-05/r.rtf"_qs, reportfixture::report(1));
    fixture::writeCp1251(home() + u"VeriOpt.ini"_qs, u"[PATH]\r\nSELECTDIRRESULT=1\r\nSTRDIRRESULT=/nowhere/\r\n"_qs);
    auto form = makeForm();
    form->startUp({});
    OpenForm *dlg = form->openForm();
    QVERIFY(dlg->rbVybr->isChecked());

    // "Проводник" on a missing folder beeps and shows the program folder.
    whenModal([&](QWidget *) { dlg->butExpl->click(); });
    form->foldersDialog();
    QCOMPARE(m_s->sound.beepCount(), 1);
    QCOMPARE(m_s->shell.calls().last().action, u"open"_qs);
    QCOMPARE(m_s->shell.calls().last().target, home());

    // "Открыть" on the local folder starts the open dialog there, on the reports' entry.
    QString started;
    form->setReportChooser([&](const QString &dir, int *) {
        started = dir;
        return home() + u"Results/2026-03-05/r.rtf"_qs;
    });
    whenModal([&](QWidget *) {
        dlg->rbLok->setChecked(true);
        dlg->butOpen->click();
    });
    form->foldersDialog();
    QCOMPARE(started, home() + u"Results/"_qs);
    QCOMPARE(form->combFile->currentText(), u"r.rtf"_qs);
    // Next time the third line names the folder last used.
    whenModal([&](QWidget *) { QCOMPARE(dlg->eNoIzm->text(), home() + u"Results/2026-03-05/"_qs); });
    form->foldersDialog();
}

void TestViewerWindows::settingsWindow()
{
    auto form = makeForm();
    form->startUp({});
    whenModal([&](QWidget *w) {
        auto *opt = qobject_cast<ViewOptForm *>(w);
        QVERIFY(opt);
        QVERIFY(!opt->cbHref->isChecked() && !opt->cbNoVopr->isChecked());
        opt->cbHref->setChecked(true);
        opt->cbNoVopr->setChecked(true);
        opt->butOk->click();
    });
    form->showSettings();
    const QByteArray ini = fixture::readAll(home() + u"ViewOpt.ini"_qs);
    QVERIFY(ini.contains("HREF=1") && ini.contains("NOVPR=1"));
    QVERIFY(!ini.contains("[RX]"));
    // HREF acts at the next start; NOVPR at once.
    QVERIFY(!form->linksOn());
    QVERIFY(form->close()); // no question: the editor is empty
    auto next = makeForm();
    next->startUp({});
    QVERIFY(next->linksOn());
    QCOMPARE(next->stbrPanels[4]->text(), u"Вкл."_qs);

    // Escape leaves everything as it was.
    whenModal([&](QWidget *w) {
        auto *opt = qobject_cast<ViewOptForm *>(w);
        opt->cbHref->setChecked(false);
        QTest::keyClick(opt, Qt::Key_Escape);
    });
    next->showSettings();
    QVERIFY(fixture::readAll(home() + u"ViewOpt.ini"_qs).contains("HREF=1"));
    QVERIFY(next->close());
}

void TestViewerWindows::tintScreenshot()
{
    // Plain mode and a tint, as a person sees them.
    const QString path = reportfixture::write(home() + u"Results/r.rtf"_qs, reportfixture::report(7));
    auto form = makeForm();
    form->startUp({path});
    form->toggleFormat();
    QVERIFY(form->plainMode());
    screenshot::save(form.get(), u"viewer-plain"_qs);
    form->toggleFormat();
    form->fade(false);
    QCOMPARE(form->RxRes->palette().color(QPalette::Base), QColor(228, 228, 202));
    screenshot::save(form.get(), u"viewer-tint"_qs);
    m_s->dialogs.yes();
    form->close();
}

QTEST_MAIN(TestViewerWindows)
#include "tst_viewerwindows.moc"
