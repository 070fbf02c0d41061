/*
 * Imports a GIFT or Moodle XML bank file as new tests in a category folder, and exports the open
 * test as a bank file, with each path ending in a summary window. menuButton attaches a menu whose
 * actions build a short-lived BankForm around the window and call importBank or exportTest. Import
 * runs BankImport on a worker thread through runImport, which holds back the progress dialog for
 * half a second. It repeats until the proposed folder name is free or the teacher gives up. Export
 * runs BankExport under a Progress window and writes its bytes through QSaveFile.
 */
#include "BankForm.h"

#include "banks/BankExport.h"
#include "banks/BankImport.h"
#include "EditForm.h"
#include "editing/TestCreation.h"
#include "files/TestFolder.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QSaveFile>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <limits>

namespace {

const QString kBankFilter = QStringLiteral("Банки вопросов (*.gift *.txt *.xml *.GIFT *.TXT *.XML);;Все файлы (*)");
const QString kExportFilter = QStringLiteral("Moodle XML (*.xml);;GIFT (*.gift)");

// A progress window that shows up only when the work takes more than a moment.
class Progress
{
public:
    Progress(QWidget *parent, const QString &caption)
        : m_dialog(caption, QString(), 0, 100, parent)
    {
        m_dialog.setWindowTitle(u"Vericraft"_qs);
        m_dialog.setCancelButton(nullptr);
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setMinimumDuration(500);
        m_dialog.setAutoClose(false);
    }
    void operator()(int done, int total)
    {
        // With a total of 0 the range stays 0..1 rather than 0..0. The value is capped at the
        // total, so done 12 of 10 shows as 10.
        m_dialog.setMaximum(std::max(total, 1));
        m_dialog.setValue(std::min(done, total));
    }

private:
    QProgressDialog m_dialog;
};

// Each summary line ends in CRLF, which matches the breaks used elsewhere in the summary text.
QString line(const QString &text) { return text + u"\r\n"_qs; }

// The import runs on a thread of its own, so the window keeps drawing itself; a bank that takes
// more than half a second shows the progress window, whose "Отмена" stops the import, which then
// leaves nothing behind.
ImportSummary runImport(QWidget *parent, const QString &file, const QString &category, const QString &name)
{
    // The worker thread reads this flag through its pointer, and the Cancel handler on the GUI
    // thread sets it.
    std::atomic_bool cancel = false;
    QProgressDialog dialog(u"Импорт банка вопросов..."_qs, u"Отмена"_qs, 0, 1000, parent);
    dialog.setObjectName(u"importProgress"_qs);
    dialog.setWindowTitle(u"Vericraft"_qs);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    // The huge minimum duration keeps the dialog from appearing by itself; only the show() call
    // below makes it visible.
    dialog.setMinimumDuration(std::numeric_limits<int>::max()); // shown below, when it is time
    dialog.reset();
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&] {
        cancel = true;
        dialog.setLabelText(u"Импорт прерывается..."_qs);
    });
    ImportSummary result;
    // Runs on the worker thread. It posts each update to the dialog's thread with a queued call.
    // After a cancel, updates no longer move the bar, so the "interrupting" label stays in view.
    auto progress = [&dialog](int done, int total) {
        QMetaObject::invokeMethod(
            &dialog,
            [&dialog, done, total] {
                if (!dialog.wasCanceled()) {
                    dialog.setMaximum(total);
                    dialog.setValue(done);
                }
            },
            Qt::QueuedConnection);
    };
    // The lambda writes result by reference. That stays valid because the thread is waited for
    // before the function returns.
    std::unique_ptr<QThread> thread(
        QThread::create([&] { result = BankImport::run(file, category, name, progress, &cancel); }));
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    // The first half second without the teacher's input: a small bank is done before a window
    // would flash up, and a click in that time waits for the window that follows.
    QTimer::singleShot(500, &loop, &QEventLoop::quit);
    // The loop quits on whichever comes first, the thread's finish or the 500 ms timer. User input
    // is held back meanwhile, so no click reaches the window before the dialog exists.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The thread is still running after half a second, so the dialog is shown and the loop now
    // accepts input, letting Cancel be pressed, until the thread finishes.
    if (thread->isRunning()) {
        dialog.show();
        loop.exec();
    }
    // Joins the thread before result is read and before the dialog, flag and loop go out of scope.
    thread->wait();
    return result;
}

QString notes(const QList<QuestionNote> &list)
{
    QString text;
    // When there are notes, a blank line separates them from the summary above.
    if (!list.isEmpty())
        text += u"\r\n"_qs;
    for (const QString &l : BankImport::noteLines(list))
        text += line(l);
    return text;
}

// The category folder when `folder` is one: a folder right inside the tests folder.
bool isCategory(const QString &testsDir, const QString &folder)
{
    const QFileInfo info(folder);
    // The folder counts only if it is an existing directory whose parent has the same canonical
    // path as testsDir. For example, tests/Math passes, while tests/Math/Algebra and tests itself
    // do not.
    return info.isDir()
           && QFileInfo(info.absolutePath()).canonicalFilePath() == QFileInfo(testsDir).canonicalFilePath();
}

} // namespace

QPushButton *BankForm::menuButton(EditForm &form)
{
    // A short caption with its menu: the window keeps its size.
    auto *button = new QPushButton(u"Банк"_qs, &form);
    button->setObjectName(u"sbBank"_qs);
    // The fixed width is the caption's width plus 32 pixels of room for the menu arrow.
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(button->text()) + 32); // text and menu arrow
    button->setToolTip(u"Банк вопросов: тесты из банков GIFT и Moodle XML, открытый тест в банк вопросов"_qs);
    button->setFocusPolicy(Qt::NoFocus);
    auto *menu = new QMenu(button);
    menu->addAction(u"Импорт из банка вопросов (GIFT, Moodle XML)..."_qs, &form,
                    [&form] { BankForm(form).importBank(); });
    menu->addAction(u"Экспорт теста в банк вопросов..."_qs, &form, [&form] { BankForm(form).exportTest(); });
    button->setMenu(menu);
    return button;
}

void BankForm::importBank()
{
    EditorContext &ctx = m_form.context();
    Dialogs &dialogs = ctx.dialogs();
    const QString file = dialogs.openFile(u"Импорт из банка вопросов"_qs, ctx.programDir, kBankFilter);
    if (file.isEmpty())
        return;
    const QString start =
        ctx.testFolder().isEmpty() ? ctx.testsDir : QFileInfo(QDir(ctx.testFolder()).absolutePath()).absolutePath();
    const QString category = dialogs.chooseFolder(u"Категория для новых тестов"_qs, start);
    if (category.isEmpty())
        return;
    if (!isCategory(ctx.testsDir, category)) {
        ctx.inform(u"Выберите папку категории в папке тестов:\r\n"_qs + ctx.testsDir);
        return;
    }
    QString name;
    ImportSummary s;
    // Runs the import again after each taken folder name. An empty name lets BankImport propose
    // one, and a cancelled name prompt ends the import with no summary.
    for (;;) {
        s = runImport(&m_form, file, category, name);
        if (s.takenName.isEmpty())
            break;
        // The proposed folder is taken: the teacher names another one, as for a new test.
        const std::optional<QString> entry = dialogs.inputText(QString::fromUtf16(TestCreation::kFolderCaption),
                                                               u"Папка «"_qs + s.takenName + u"» уже есть. "_qs
                                                                   + QString::fromUtf16(TestCreation::kFolderPrompt),
                                                               s.takenName + u"_2"_qs);
        if (!entry)
            return;
        name = *entry;
    }

    const QString bankName =
        u"Банк: "_qs + QFileInfo(file).fileName() + u" ("_qs + BankImport::formatName(s.format) + u')';
    // A cancelled import leaves out the question count, since the count would not be complete.
    QString text = line(s.cancelled ? bankName : bankName + u", вопросов: "_qs + QString::number(s.total));
    if (!s.encodingNote.isEmpty())
        text += line(u"Внимание: "_qs + s.encodingNote);
    if (s.cancelled) {
        text += line(s.error);
    } else if (!s.error.isEmpty()) {
        // Multi-line error text gets CRLF breaks, like the other summary lines.
        text += line(u"Импорт не выполнен, ничего не записано:"_qs) + line(QString(s.error).replace(u'\n', u"\r\n"_qs));
    } else {
        for (const ImportedTest &t : std::as_const(s.tests))
            text += line(u"Создан тест: "_qs + QDir::toNativeSeparators(t.folder) + u"  «"_qs + t.description
                         + u"», вопросов: "_qs + QString::number(t.questions));
        text += line(u"Перенесено вопросов: "_qs + QString::number(s.carried) + u" из "_qs + QString::number(s.total)
                     + u";  пропущено: "_qs + QString::number(s.skippedCount()) + u";  предупреждений: "_qs
                     + QString::number(s.warningCount()));
    }
    dialogs.messageWindow(importCaption(), text + notes(s.notes));
    // Only when some test was created is the catalogue marked stale and the first new test's
    // test.ini opened in the window.
    if (s.tests.isEmpty())
        return;
    ctx.catalogueStale = true;
    ctx.setTestFile(TestFolder::filePath(s.tests[0].folder, TestFolder::kTestIni));
    m_form.openTest();
}

void BankForm::exportTest()
{
    EditorContext &ctx = m_form.context();
    if (ctx.testFolder().isEmpty()) {
        ctx.inform(u"Сначала выберите тест: кнопка «Выбрать или создать тест»."_qs);
        return;
    }
    Dialogs &dialogs = ctx.dialogs();
    // The default file is programDir/<test folder name>.xml.
    const QString start = QDir(ctx.programDir).filePath(QDir(ctx.testFolder()).dirName() + u".xml"_qs);
    QString file = dialogs.saveFile(exportCaption(), start, kExportFilter);
    if (file.isEmpty())
        return;
    const QString suffix = QFileInfo(file).suffix().toLower();
    // A "gift" or "txt" extension, in any case, picks GIFT; anything else picks Moodle XML. For
    // example, "bank.TXT" writes GIFT, and "bank" becomes "bank.xml" as Moodle XML.
    const bank::Format format = suffix == u"gift" || suffix == u"txt" ? bank::Format::Gift : bank::Format::MoodleXml;
    if (suffix.isEmpty())
        file += u".xml"_qs;
    ExportSummary s;
    {
        // The block ends before the summary, so the progress window is gone by then. std::ref
        // hands BankExport this same object rather than a copy.
        Progress progress(&m_form, u"Экспорт теста..."_qs);
        s = BankExport::run(ctx.testFolder(), format, std::ref(progress));
    }
    QString text;
    if (s.error.isEmpty()) {
        // QSaveFile replaces the target only on commit. A failed open, a short write or a failed
        // commit turns into the export error and leaves any existing file as it was.
        QSaveFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(s.data) != s.data.size() || !out.commit())
            s.error = u"Не удалось записать файл "_qs + file + u": "_qs + out.errorString();
    }
    if (!s.error.isEmpty()) {
        text = line(u"Экспорт не выполнен:"_qs) + line(s.error);
    } else {
        text = line(u"Записан файл: "_qs + QDir::toNativeSeparators(file) + u" ("_qs + BankImport::formatName(format)
                    + u')')
               + line(u"Выгружено вопросов: "_qs + QString::number(s.exported) + u" из "_qs + QString::number(s.total)
                      + u";  пропущено: "_qs + QString::number(s.skippedCount()) + u";  предупреждений: "_qs
                      + QString::number(s.warningCount()));
    }
    dialogs.messageWindow(exportCaption(), text + notes(s.notes));
}
