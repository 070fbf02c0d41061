// Covers what the results table makes of selected rows and how it keeps its settings: the
// report window (kinds, fonts, saving without overwriting, printing, the Save folder) and
// the options window (what "Сохранить" and the sizes button write to TabOpt.ini).
#include "../ui/Screenshot.h"
#include "Fixture.h"
#include "PrintForm.h"
#include "RtfReader.h"
#include "TableForm.h"
#include "TablOptForm.h"

#include "RichTextBox.h"
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTreeView>
#include <QtTest>

namespace {

// Tests the results table's report and options windows against one fixed log. Each test builds its
// own Table, which writes that log into the day's results folder before the form exists, so the
// form's startUp reads it at once. Rows are then selected, buildReport fills the PrintForm, and
// that window saves or prints through the scripted services. The options window reads and changes
// the form's current options and writes TabOpt.ini. The log holds two records: one with the group
// "<ручн>" and "-" for result and mark, one with "92%, 22/24" and the mark 5; their right answers
// are 7 and 11.
const QString kLog = u"CompID•Имя•Группа•Категория•Тест\r\n>>1\r\n>>2\r\nЗ•П•Н•П•Н\r\nД•Р•О\r\n\r\n[TABLE]\r\n"
                     "07•Иванов Пётр•<ручн>•Физика•Оптика•\r\n>>Сохранение в файл: a\r\n>>Дата: b\r\n"
                     "10/12•7•3•1•2•\r\n05.03.2026 9:00:00/9:07:00, 7 мин•-•-•\r\n\r\n"
                     "12•Петрова Анна•9А•Физика•Оптика•\r\n>>Сохранение в файл: c\r\n>>Дата: d\r\n"
                     "12/12•11•1•0•0•\r\n05.03.2026 9:10:00/9:20:00, 10 мин•92%, 22/24•5•\r\n"_qs;

// The program folder with today's log, and the table form on it, started up but never shown unless
// a test shows it.
struct Table
{
    QTemporaryDir home;
    ScriptedServices services;
    std::unique_ptr<TableForm> form;

    Table()
    {
        // The fixed clock time makes up the report file names expected below, seconds included;
        // since it never advances, two saves in one test fall in the same second.
        services.clock.setNow(QDateTime(QDate(2026, 3, 5), QTime(9, 30, 15)));
        fixture::writeCp1251(home.filePath(u"Results/2026-03-05/Table.log"_qs), kLog);
        form = std::make_unique<TableForm>(services.services(), home.path() + u"/"_qs, TrayIcon::Mode::Simulated);
        form->startUp();
    }
    PrintForm *print() const { return form->printForm(); }
    QString saveDir() const { return home.filePath(u"Save"_qs); }
    // buildReport works only on the selected rows, so most tests call this before building a
    // report.
    void selectAll() const { form->lv->selectAll(); }
};

} // namespace

// No state passes between slots: each one makes its own Table in a fresh temporary folder.
class TestTableReports : public QObject
{
    Q_OBJECT
private slots:
    void reportOfSelectedRows();
    void saveAsksOnceAndNeverOverwrites_data();
    void saveAsksOnceAndNeverOverwrites();
    void printAndFolder();
    void optionsSave();
    void optionsSaveSizes();
    void captionsFit();
};

// Rows in the table's current order; the option without CompID; no selection only beeps.
void TestTableReports::reportOfSelectedRows()
{
    Table t;
    const int beeps = t.services.sound.beepCount(); // the start blinks: no sound file, a beep
    // No row is selected yet, so buildReport returns false and beeps exactly once.
    QVERIFY(!t.form->buildReport(TableReport::Kind::Rtf));
    QCOMPARE(t.services.sound.beepCount(), beeps + 1);

    QVERIFY(t.form->model()->sortBy(7)); // right answers as texts, "11" < "7": Петрова first
    t.selectAll();
    QVERIFY(t.form->buildReport(TableReport::Kind::Rtf));
    PrintForm *p = t.print();
    QCOMPARE(p->windowTitle(), u"Отчет [формат: RTF]"_qs);
    const QString text = p->RxRes->toPlainText();
    QVERIFY(text.indexOf(u"Петрова"_qs) < text.indexOf(u"Иванов"_qs));
    QVERIFY(text.contains(u"Идентификатор (CompID) Veritor:   12"_qs));
    QVERIFY(text.contains(u"Оценка:    5"_qs));
    // The report box opens with its cursor at the start of the text.
    QCOMPARE(p->RxRes->textCursor().position(), 0);

    // Only the form's in-memory options change here, and nothing is written to TabOpt.ini; the
    // next report already leaves out the CompID line.
    t.form->options().printId = false;
    QVERIFY(t.form->buildReport(TableReport::Kind::Text));
    QCOMPARE(p->windowTitle(), u"Отчет [формат: TXT]"_qs);
    QVERIFY(!p->RxRes->toPlainText().contains(u"CompID"_qs));
    // A text report has no fonts: every character in the box's default format.
    QTextCursor c = p->RxRes->document()->find(u"Фамилия и имя:"_qs);
    QVERIFY(!c.isNull());
    QVERIFY(!c.charFormat().hasProperty(QTextFormat::ForegroundBrush));
}

void TestTableReports::saveAsksOnceAndNeverOverwrites_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("question");
    // The file name is "VQ" followed by the clock's date and time; the two rows differ only in
    // extension and question.
    QTest::newRow("rtf") << int(TableReport::Kind::Rtf) << u"VQ2026-03-05_09-30-15.rtf"_qs
                         << u"Сохранить результат в формате RTF?\rИмя файла:\r"_qs;
    QTest::newRow("text") << int(TableReport::Kind::Text) << u"VQ2026-03-05_09-30-15.txt"_qs
                          << u"Сохранить результат в ТЕКСТОВОМ формате?\rИмя файла:\r"_qs;
}

// No writes the file not; Yes writes it; a second save in the same second does nothing.
void TestTableReports::saveAsksOnceAndNeverOverwrites()
{
    QFETCH(int, kind);
    QFETCH(QString, fileName);
    QFETCH(QString, question);

    Table t;
    t.selectAll();
    QVERIFY(t.form->buildReport(TableReport::Kind(kind)));
    const QString path = QDir(t.saveDir()).filePath(fileName);

    // Scripts the answer to the next question box; save then returns an empty path and writes
    // nothing.
    t.services.dialogs.no();
    QVERIFY(t.print()->save().isEmpty());
    QVERIFY(!QFile::exists(path));
    const auto asked = t.services.dialogs.calls(ScriptedDialogs::Kind::Question);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().title, u"Сохранить"_qs);
    QCOMPARE(asked.first().text, question + QDir::toNativeSeparators(path));

    t.services.dialogs.yes();
    QCOMPARE(t.print()->save(), path);
    const QByteArray bytes = fixture::readAll(path);
    const QString shown = t.print()->RxRes->toPlainText();
    // An RTF save is checked by reading it back with RtfReader and comparing the plain text with
    // what the box shows.
    if (TableReport::Kind(kind) == TableReport::Kind::Rtf) {
        QVERIFY(bytes.startsWith("{\\rtf1"));
        QTextDocument back;
        RtfReader().read(bytes, &back);
        QCOMPARE(back.toPlainText(), shown);
    } else {
        // A text save is the shown text in CP1251 with each line feed turned into CR LF, so "a\nb"
        // is saved as "a\r\nb".
        QCOMPARE(bytes, cp1251::encode(QString(shown).replace(u'\n', u"\r\n"_qs)));
    }

    // Same second, so the same name: the question is asked again (two in all), yet the file's
    // bytes stay as they were.
    t.print()->save();
    QCOMPARE(t.services.dialogs.calls(ScriptedDialogs::Kind::Question).size(), 2);
    QCOMPARE(fixture::readAll(path), bytes);
    QVERIFY(t.services.dialogs.errors().isEmpty());
}

void TestTableReports::printAndFolder()
{
    Table t;
    t.selectAll();
    QVERIFY(t.form->buildReport(TableReport::Kind::Rtf));
    const QString pdf = t.home.filePath(u"report.pdf"_qs);
    // The scripted printing service writes jobs into this PDF file, so the output can be checked
    // on disk.
    t.services.printing.setPdfFile(pdf);
    t.services.dialogs.no();
    // A declined "Печатать?" returns false and queues no job.
    QVERIFY(!t.print()->print());
    QVERIFY(t.services.printing.jobs().isEmpty());
    t.services.dialogs.yes();
    QVERIFY(t.print()->print());
    QVERIFY(fixture::readAll(pdf).startsWith("%PDF"));
    QCOMPARE(t.services.dialogs.calls(ScriptedDialogs::Kind::Question).last().text, u"Печатать?"_qs);
    QCOMPARE(t.services.printing.jobs().size(), 1);
    QCOMPARE(t.services.printing.jobs().first().title, u"Результаты теста"_qs);
    QCOMPARE(t.services.printing.jobs().first().text, t.print()->RxRes->toPlainText());
    // Without a printer the window says so and keeps the report.
    t.services.printing.setPrinterPresent(false);
    t.services.dialogs.yes();
    QVERIFY(!t.print()->print());
    QCOMPARE(t.services.dialogs.calls().last().text, u"Принтер по умолчанию не найден."_qs);
    QVERIFY(t.print()->RxRes->hasText());

    // The folder button asks the shell service to open the Save folder inside the program folder.
    QTest::mouseClick(t.print()->butExpl, Qt::LeftButton);
    QCOMPARE(t.services.shell.calls().size(), 1);
    QCOMPARE(t.services.shell.calls().first().action, u"open"_qs);
    QCOMPARE(QDir(t.services.shell.calls().first().target), QDir(t.saveDir()));
}

// "Сохранить" writes MN and only the fonts that changed, and makes them current.
void TestTableReports::optionsSave()
{
    Table t;
    // The options window takes its initial state from the form's current options: sound on, the
    // global option off.
    TablOptForm options(t.form.get(), t.services.dialogs);
    QVERIFY(options.cbZv->isChecked() && !options.cbGlob->isChecked());
    options.show();
    QVERIFY(QTest::qWaitForWindowExposed(&options));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    QCOMPARE(options.minimumSize(), options.maximumSize()); // no resize strip under the groups
    options.hide();
    options.cbZv->setChecked(false);
    options.cbPrintID->setChecked(false);
    QFont chosen(u"DejaVu Serif"_qs, 14);
    chosen.setItalic(true);
    // The scripted font dialog returns this font and colour for the next font button clicked.
    t.services.dialogs.font(chosen).color(QColor(10, 20, 30));
    // butFont is indexed from 0, while the file numbers its font sections from 1: index 1 is
    // written as [FONT2].
    QTest::mouseClick(options.butFont[1], Qt::LeftButton);
    QVERIFY(options.fontChanged(1));
    QCOMPARE(options.butFont[1]->font().pointSize(), 14);
    t.services.dialogs.cancel(); // font 3: cancelled, unchanged
    QTest::mouseClick(options.butFont[2], Qt::LeftButton);
    QVERIFY(!options.fontChanged(2));
    QVERIFY(t.form->options().sound); // nothing is current before "Сохранить"

    QTest::mouseClick(options.butSave, Qt::LeftButton);
    const TableOptions &o = t.form->options();
    QVERIFY(!o.sound && !o.printId && o.showOnBlink);
    QCOMPARE(o.fonts[1].name, u"DejaVu Serif"_qs);
    QCOMPARE(o.fonts[1].qcolor(), QColor(10, 20, 30));
    QVERIFY(!options.fontChanged(1));
    QCOMPARE(t.services.dialogs.last()->text, u"Настройки сохранены"_qs);

    const QString ini = QString::fromLatin1(fixture::readAll(t.home.filePath(u"TabOpt.ini"_qs)));
    // The MN keys are expected in this order, each line ending in CR LF.
    QVERIFY(ini.contains(u"[MN]\r\nZV=0\r\nSHOW=1\r\nID=0\r\nGLOB=0\r\n"_qs));
    QVERIFY(ini.contains(u"[FONT2]\r\nNAME=DejaVu Serif\r\nSIZE=14\r\n"_qs));
    QVERIFY(ini.contains(u"ITALIC=1"_qs));
    // Untouched fonts and the sizes section are not written at all by "Сохранить".
    QVERIFY(!ini.contains(u"[FONT1]"_qs) && !ini.contains(u"[FONT3]"_qs) && !ini.contains(u"[SZ]"_qs));
    // Reading the file back gives the same font as the one the form now uses.
    QCOMPARE(TableOptions::read(t.home.filePath(u"TabOpt.ini"_qs)).fonts[1], o.fonts[1]);
}

// The sizes button asks first; Yes writes the bounds and the 14 column widths.
void TestTableReports::optionsSaveSizes()
{
    Table t;
    TablOptForm options(t.form.get(), t.services.dialogs);
    // The width is set on the view directly, so the saved value must come from the view rather
    // than from the options.
    t.form->lv->setColumnWidth(3, 77);
    t.services.dialogs.no();
    QTest::mouseClick(options.butSaveSize, Qt::LeftButton);
    // A declined question leaves no TabOpt.ini at all.
    QVERIFY(!QFile::exists(t.home.filePath(u"TabOpt.ini"_qs)));
    QCOMPARE(t.services.dialogs.last()->text,
             u"Сохранить размеры и положение окна программы\rи ширину всех колонок?"_qs);

    t.services.dialogs.yes();
    QTest::mouseClick(options.butSaveSize, Qt::LeftButton);
    const TableOptions back = TableOptions::read(t.home.filePath(u"TabOpt.ini"_qs));
    QCOMPARE(back.widths[3], 77);
    QCOMPARE(back.widths, t.form->columnWidths());
    QCOMPARE(back.bounds, t.form->currentBounds());
    QCOMPARE(t.form->options().bounds, t.form->currentBounds());
    QCOMPARE(t.services.dialogs.last()->text, u"Настройки сохранены"_qs);
}

// Every caption of the three windows is shown whole at their design sizes: Russian texts are
// longer than the English ones Qt's defaults are made for. With VERITOR_SCREENSHOT_DIR set,
// the windows are also saved as pictures to look at.
void TestTableReports::captionsFit()
{
    Table t;
    // Appends 14 generated records to the two in kLog, 16 rows in all. For i = 0: CompID 20,
    // "Участник Номер 10", group "<ручн>" (0 % 3 == 0), 25% and the mark "-" (0 % 4 == 0); for i =
    // 1: CompID 21, group "10Б", 30% and the mark 3.
    QString log = kLog;
    for (int i = 0; i < 14; ++i)
        log += u"\r\n%1•Участник Номер %2•%3•Математика•Дроби и проценты•\r\n>>a\r\n>>b\r\n"
               "15/20•%4•%5•1•0•\r\n05.03.2026 9:%2:00/9:%6:10, 12 мин 10 сек•%7%, %4/20•%8•\r\n"_qs.arg(i + 20)
                   .arg(10 + i)
                   .arg(i % 3 ? u"10Б"_qs : u"<ручн>"_qs)
                   .arg(5 + i)
                   .arg(10 - i / 2)
                   .arg(22 + i)
                   .arg((5 + i) * 5)
                   .arg(i % 4 ? QString::number(2 + i % 4) : u"-"_qs);
    QVERIFY(fixture::writeCp1251(t.form->watchedFile(), log));
    // Reads the log directly instead of waiting for a watch period to pass on the clock.
    t.form->loadLog(t.form->watchedFile(), true, false);
    QCOMPARE(t.form->model()->rowCount(), 16);
    t.form->show();
    // One selected row is enough for buildReport to open the report window.
    t.form->lv->selectionModel()->select(t.form->model()->index(1, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);

    TablOptForm options(t.form.get(), t.services.dialogs);
    options.show();
    QVERIFY(t.form->buildReport(TableReport::Kind::Rtf));
    t.print()->show();

    // The same check runs on the table, the options window and the report window, each once it is
    // exposed.
    for (QWidget *window :
         {static_cast<QWidget *>(t.form.get()), static_cast<QWidget *>(&options), static_cast<QWidget *>(t.print())}) {
        QVERIFY(QTest::qWaitForWindowExposed(window));
        for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
            // Only visible buttons with a caption are checked: a button narrower than its size
            // hint would cut its text.
            if (b->isVisible() && !b->text().isEmpty())
                QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->text()));
        }
        for (QLabel *l : window->findChildren<QLabel *>()) {
            if (l->isVisible())
                QVERIFY2(l->width() >= l->sizeHint().width(), qPrintable(l->text()));
        }
    }
    // Pictures are written only when the screenshot folder is set, as the comment above says.
    screenshot::save(t.form.get(), u"veritally-table"_qs);
    screenshot::save(&options, u"veritally-options"_qs);
    screenshot::save(t.print(), u"veritally-report"_qs);
}

QTEST_MAIN(TestTableReports)
#include "tst_tablereports.moc"
