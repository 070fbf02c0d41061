// Covers the question banks of Vericraft's main window through its "Банк вопросов" menu:
// importing a bank into a category with the summary of what was carried and what was not and
// the new test opened, a taken folder name asked again, exporting the open test, and refusals.
#include "BankForm.h"
#include "EditForm.h"
#include "Fixture.h"
#include "MessageForm.h"
#include "Screenshot.h"

#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// A GIFT bank whose category's last part becomes the new test's description. It has a choice
// question, a true-false one, a number 13 with tolerance 1 (a range of 12 to 14 in the summary),
// and a text with no answers that gets skipped.
const QByteArray kBank = "$CATEGORY: $course$/Реки и моря\n\n"
                         "::Река::Самая длинная река Европы?{=Волга ~Дунай ~Днепр}\n\n"
                         "::Море::Чёрное море солёное.{T}\n\n"
                         "::Число::Сколько морей омывают Россию?{#13:1}\n\n"
                         "Текст без вопроса.\n";

} // namespace

// Each slot starts from a fresh temporary home holding the capitals test and the bank file, with
// no test open.
class TestBankForm : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void importOpensTheNewTest();
    void takenFolderNameIsAskedAgain();
    void exportWritesTheOpenTest();
    void refusals();
    void cancelledImportLeavesNothing();

private:
    // Triggers the bank menu entry at that index: 0 imports, 1 exports.
    void trigger(int action);
    QString home() const { return m_dir->path() + u'/'; }
    // The latest dialog call of that kind, or null when none was made.
    const ScriptedDialogs::Call *lastCall(ScriptedDialogs::Kind kind) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedServices> m_services;
    std::unique_ptr<EditorContext> m_ctx;
    std::unique_ptr<EditForm> m_form;
};

void TestBankForm::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // BLS=5 on record 01 produces the export warning that GIFT keeps no per-answer points.
    QVERIFY(fixture::writeCp1251(home() + u"Testes/География/capitals/test.ini"_qs,
                                 u"[AAA]\r\nDESC=Столицы\r\n[01]\r\nSTS=+\r\nCNT=2\r\nFLG=R\r\nVPR=Столица Франции?\r\n"
                                 "RES=NVNNNNNN\r\nSOOTV=NNNNNNNN\r\nBLS=5\r\n"_qs));
    // Written through the Windows-1251 fixture, so the file has no encoding mark and does not read
    // as UTF-8; the summary warns about this.
    QVERIFY(fixture::writeCp1251(home() + u"реки.gift"_qs, QString::fromUtf8(kBank)));
    m_services = std::make_unique<ScriptedServices>();
    m_ctx = std::make_unique<EditorContext>(home(), m_services->services());
    QVERIFY(m_ctx->makeTestsDir());
    m_form = std::make_unique<EditForm>(*m_ctx);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TestBankForm::cleanup()
{
    QVERIFY2(m_services->dialogs.errors().isEmpty(), qPrintable(m_services->dialogs.errors().join(u'\n')));
    QCOMPARE(m_services->dialogs.pending(), 0);
    m_form.reset();
    m_ctx.reset();
    m_services.reset();
    m_dir.reset();
}

void TestBankForm::trigger(int action)
{
    auto *button = m_form->findChild<QPushButton *>(u"sbBank"_qs);
    // Checks the button exists, is shown and carries the menu before triggering, so a missing
    // button fails the slot rather than crashing.
    QVERIFY(button && button->isVisible() && button->menu());
    QVERIFY(button->toolTip().startsWith(u"Банк вопросов"_qs));
    button->menu()->actions().at(action)->trigger();
}

const ScriptedDialogs::Call *TestBankForm::lastCall(ScriptedDialogs::Kind kind) const
{
    const QList<ScriptedDialogs::Call> &calls = m_services->dialogs.calls();
    // Walks the calls from the newest back, so the last matching call is found first.
    for (auto it = calls.crbegin(); it != calls.crend(); ++it)
        if (it->kind == kind)
            return &*it;
    return nullptr;
}

void TestBankForm::importOpensTheNewTest()
{
    screenshot::save(m_form.get(), u"bankform-main-window"_qs);
    // Two replies in order: the bank file to open, then the category folder to create the test in.
    m_services->dialogs.text(home() + u"реки.gift"_qs).text(home() + u"Testes/География"_qs);
    trigger(0);
    // The folder name is the category's last part, "Реки и моря", transliterated in lower case
    // with underscores.
    const QString folder = home() + u"Testes/География/reki_i_morja"_qs;
    const ScriptedDialogs::Call *summary = lastCall(ScriptedDialogs::Kind::MessageWindow);
    QVERIFY(summary);
    QCOMPARE(summary->title, u"Импорт банка вопросов"_qs);
    QCOMPARE(
        summary->text,
        u"Банк: реки.gift (GIFT), вопросов: 4\r\n"
        "Внимание: файл прочитан в кодировке Windows-1251: метки кодировки в нём нет, а как UTF-8 он не читается\r\n"
        "Создан тест: "_qs
            + folder
            + u"  «Реки и моря», вопросов: 3\r\n"
              "Перенесено вопросов: 3 из 4;  пропущено: 1;  предупреждений: 2\r\n"
              "\r\n"
              "Вопрос «Число» (строка 7):\r\n"
              "    ! диапазон от 12 до 14 перенесён как целые числа: дробные ответы внутри него не засчитываются\r\n"
              "    ! число проверяется как слово: другая запись того же числа (например, 5.0 вместо 5) не "
              "засчитывается\r\n"
              "Пропущен вопрос «Текст без вопроса.» (строка 9): это описание, а не вопрос: в нём нет ответов\r\n"_qs);
    // The scripted dialogs draw nothing, so only when a screenshot folder is set is the summary
    // shown in a real MessageForm to capture it.
    if (!qEnvironmentVariableIsEmpty("VERITOR_SCREENSHOT_DIR")) {
        MessageForm window;
        window.setMessage(summary->title, summary->text);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        screenshot::save(&window, u"bankform-import-summary"_qs);
    }
    // The new test is open in the main window, and the chooser will list it.
    QCOMPARE(m_form->eTestName->text(), folder + u"/test.ini"_qs);
    QCOMPARE(m_form->eTestDescript->text(), u"Реки и моря"_qs);
    QCOMPARE(m_form->records().field(1, RecordRows::Vpr), u"Река"_qs);
    // The number question is carried as a typed answer, flag Z.
    QCOMPARE(m_form->records().field(3, RecordRows::Flg), u"Z"_qs);
    // Tells the test chooser to re-read its list so the new test appears.
    QVERIFY(m_ctx->catalogueStale);
}

void TestBankForm::takenFolderNameIsAskedAgain()
{
    // The folder exists with a capital R; the import still counts "reki_i_morja" as taken, so
    // names are compared regardless of case.
    QDir().mkpath(home() + u"Testes/География/Reki_i_morja"_qs);
    // The third reply is the folder name typed at the prompt. Its colon is among the refused
    // characters, and the test expects the folder "Моря 2".
    m_services->dialogs.text(home() + u"реки.gift"_qs).text(home() + u"Testes/География"_qs).text(u"Моря: 2"_qs);
    trigger(0);
    const ScriptedDialogs::Call *ask = lastCall(ScriptedDialogs::Kind::InputText);
    QVERIFY(ask);
    QCOMPARE(ask->title, u"Введите имя папки нового теста"_qs);
    QCOMPARE(ask->text, u"Папка «reki_i_morja» уже есть. Неприемлемые символы * / \\ | ? < > \" : . "_qs);
    QVERIFY(QFileInfo::exists(home() + u"Testes/География/Моря 2/test.ini"_qs));
    QCOMPARE(m_form->eTestDescript->text(), u"Реки и моря"_qs);
}

void TestBankForm::exportWritesTheOpenTest()
{
    // Export needs an open test, so capitals is opened first.
    m_ctx->setTestFile(home() + u"Testes/География/capitals/test.ini"_qs);
    m_form->openTest();
    m_services->dialogs.text(home() + u"столицы.gift"_qs);
    trigger(1);
    const ScriptedDialogs::Call *save = lastCall(ScriptedDialogs::Kind::SaveFile);
    QVERIFY(save);
    QCOMPARE(save->title, u"Экспорт теста в банк вопросов"_qs);
    // The save dialog suggests the test's folder name with .xml in the home folder; the reply
    // picks a .gift name, and the summary reports GIFT.
    QCOMPARE(save->text, home() + u"capitals.xml"_qs);
    const ScriptedDialogs::Call *summary = lastCall(ScriptedDialogs::Kind::MessageWindow);
    QVERIFY(summary);
    QCOMPARE(summary->text,
             u"Записан файл: "_qs + home()
                 + u"столицы.gift (GIFT)\r\n"
                   "Выгружено вопросов: 1 из 1;  пропущено: 0;  предупреждений: 1\r\n"
                   "\r\n"
                   "Вопрос запись 01 «Столица Франции?»:\r\n"
                   "    ! баллы за ответ (5) в GIFT не сохраняются: в банке вопрос будет стоить 1 балл\r\n"_qs);
    // The written file begins with a comment line in UTF-8.
    QVERIFY(
        fixture::readAll(home() + u"столицы.gift"_qs).startsWith("// \xD0\xA2\xD0\xB5\xD1\x81\xD1\x82")); // "// Тест"
}

void TestBankForm::refusals()
{
    // No test open: nothing to export.
    trigger(1);
    const ScriptedDialogs::Call *told = lastCall(ScriptedDialogs::Kind::Message);
    QVERIFY(told);
    QCOMPARE(told->text, u"Сначала выберите тест: кнопка «Выбрать или создать тест»."_qs);
    // A folder that is not a category of the tests folder.
    m_services->dialogs.text(home() + u"реки.gift"_qs).text(home());
    trigger(0);
    QCOMPARE(lastCall(ScriptedDialogs::Kind::Message)->text,
             u"Выберите папку категории в папке тестов:\r\n"_qs + m_ctx->testsDir);
    // Cancelling the file dialog ends quietly.
    const qsizetype calls = m_services->dialogs.calls().size();
    m_services->dialogs.cancel();
    trigger(0);
    QCOMPARE(m_services->dialogs.calls().size(), calls + 1);
    // A broken bank: the summary says why and nothing is written.
    QVERIFY(fixture::writeCp1251(home() + u"broken.gift"_qs, u"::A::Вопрос{\n=да\n"_qs));
    m_services->dialogs.text(home() + u"broken.gift"_qs).text(home() + u"Testes/География"_qs);
    trigger(0);
    QCOMPARE(
        lastCall(ScriptedDialogs::Kind::MessageWindow)->text,
        u"Банк: broken.gift (GIFT), вопросов: 0\r\n"
        "Внимание: файл прочитан в кодировке Windows-1251: метки кодировки в нём нет, а как UTF-8 он не читается\r\n"
        "Импорт не выполнен, ничего не записано:\r\n"
        "Ошибка в файле broken.gift (GIFT), строка 1: не закрыт блок ответов: нет «}» после «{»\r\n"_qs);
    QCOMPARE(QDir(home() + u"Testes/География"_qs).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList{u"capitals"_qs});
}

void TestBankForm::cancelledImportLeavesNothing()
{
    // The import runs off the window thread: the window's own timers fire meanwhile, a bank that
    // takes a while shows the progress window, and its "Отмена" stops the import with nothing
    // written. (On the window thread the window froze until the bank was done.)
    QByteArray gift;
    // 1500 questions, each with a long HTML text, so the import lasts long enough for the progress
    // window to appear.
    const QByteArray text = QByteArray("Длинный текст вопроса, ").repeated(400);
    for (int n = 1; n <= 1500; ++n)
        gift += "::В" + QByteArray::number(n) + "::[html]<p>" + text + "</p>{=да ~нет}\n\n";
    QFile big(home() + u"big.gift"_qs);
    QVERIFY(big.open(QIODevice::WriteOnly) && big.write(gift) == gift.size());
    big.close();
    m_services->dialogs.text(home() + u"big.gift"_qs).text(home() + u"Testes/География"_qs);
    // ticks counts timer firings while trigger runs; they fire only if the window's event loop
    // keeps running during the import.
    int ticks = 0;
    bool clicked = false;
    QTimer timer;
    timer.setInterval(20);
    connect(&timer, &QTimer::timeout, this, [&] {
        ++ticks;
        auto *progress = m_form->findChild<QProgressDialog *>(u"importProgress"_qs);
        // clicked makes the timer press Cancel only once, on the first tick after the progress
        // window shows.
        if (clicked || !progress || !progress->isVisible())
            return;
        clicked = true;
        QCOMPARE(progress->windowTitle(), u"Vericraft"_qs);
        QCOMPARE(progress->labelText(), u"Импорт банка вопросов..."_qs);
        screenshot::save(progress, u"bankform-import-progress"_qs);
        auto *cancel = progress->findChild<QPushButton *>();
        QVERIFY(cancel);
        QCOMPARE(cancel->text(), u"Отмена"_qs);
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    timer.start();
    // Returns once the import has ended or been cancelled.
    trigger(0);
    timer.stop();
    QVERIFY(clicked);
    // More than 20 ticks at 20 ms means events flowed for at least 400 ms while the import ran.
    QVERIFY2(ticks > 20, qPrintable(QString::number(ticks)));
    QCOMPARE(lastCall(ScriptedDialogs::Kind::MessageWindow)->text,
             u"Банк: big.gift (GIFT)\r\nИмпорт прерван: ничего не записано.\r\n"_qs);
    // Hidden entries are listed too, so any leftover from the cancelled import would fail the
    // comparison.
    QCOMPARE(QDir(home() + u"Testes/География"_qs).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{u"capitals"_qs});
}

// Builds a main that runs every slot of the class with a QApplication, as the window tests need.
QTEST_MAIN(TestBankForm)
#include "tst_bankform.moc"
