// Covers the test chooser and creating tests: the listing of categories and folders, opening a
// test from a row, creating a category, choosing the category of a new test, and the main
// window's creation of the test with every refusal and its message.
#include "EditForm.h"
#include "Fixture.h"
#include "NewTestForm.h"
#include "Screenshot.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

class TestNewTestForm : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void listsCategoriesAndFolders();
    void applyOpensNumberedRowsOnly();
    void createCategory_data();
    void createCategory();
    void newTestNeedsACategoryRow();
    void creatingTest_data();
    void creatingTest();
    void throughTheWindows();

private:
    void selectRow(const QString &category, const QString &folder);
    QString lastText() const { return m_services->dialogs.last() ? m_services->dialogs.last()->text : QString(); }
    QStringList texts() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedServices> m_services;
    std::unique_ptr<EditorContext> m_ctx;
    std::unique_ptr<EditForm> m_form;
    NewTestForm *m_chooser = nullptr;
    QString m_tests;
};

// Физика holds two tests and "черновик", which has no test.ini. Анкеты holds one test whose ini
// has COMM but no DESC. география is empty. Each test gets a fresh copy of this tree through init.
void TestNewTestForm::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    const QString home = m_dir->path() + u'/';
    m_tests = home + u"Testes/"_qs;
    QVERIFY(fixture::writeCp1251(m_tests + u"Физика/optika/test.ini"_qs, u"[AAA]\r\nDESC=Оптика\r\n"_qs));
    QVERIFY(fixture::writeCp1251(m_tests + u"Физика/mekhanika/test.ini"_qs, u"[AAA]\r\nDESC=Механика\r\n"_qs));
    QVERIFY(QDir().mkpath(m_tests + u"Физика/черновик"_qs));
    QVERIFY(fixture::writeCp1251(m_tests + u"Анкеты/opros/test.ini"_qs, u"[AAA]\r\nCOMM=без описания\r\n"_qs));
    QVERIFY(QDir().mkpath(m_tests + u"география"_qs));
    m_services = std::make_unique<ScriptedServices>();
    // The context's home is the temporary folder, so the chooser scans Testes/ beneath it.
    m_ctx = std::make_unique<EditorContext>(home, m_services->services());
    m_form = std::make_unique<EditForm>(*m_ctx);
    // The chooser is created by EditForm as its child and is found here rather than built, so the
    // pointer is valid only while m_form exists.
    m_chooser = m_form->findChild<NewTestForm *>();
    QVERIFY(m_chooser);
}

// Every queued dialog answer must have been consumed and no error logged. The resets run in the
// reverse of construction because the form was built from the context and the context from the
// services.
void TestNewTestForm::cleanup()
{
    QVERIFY2(m_services->dialogs.errors().isEmpty(), qPrintable(m_services->dialogs.errors().join(u'\n')));
    QCOMPARE(m_services->dialogs.pending(), 0);
    m_form.reset();
    m_ctx.reset();
    m_services.reset();
    m_dir.reset();
}

// The helper matches the category in column 1 and the folder in column 2. Category rows carry a
// single blank as their folder, which is why callers pass " " for them.
void TestNewTestForm::selectRow(const QString &category, const QString &folder)
{
    m_chooser->lv->clearSelection();
    for (int i = 0; i < m_chooser->lv->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_chooser->lv->topLevelItem(i);
        if (item->text(1) == category && item->text(2) == folder) {
            item->setSelected(true);
            return;
        }
    }
    QFAIL("no such row");
}

QStringList TestNewTestForm::texts() const
{
    QStringList list;
    for (const ScriptedDialogs::Call &call : m_services->dialogs.calls())
        list << call.text;
    return list;
}

void TestNewTestForm::listsCategoriesAndFolders()
{
    m_chooser->show();
    // Showing the chooser scans the folders, and that scan clears the stale flag.
    QVERIFY(!m_ctx->catalogueStale);
    QStringList rows;
    for (int i = 0; i < m_chooser->lv->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_chooser->lv->topLevelItem(i);
        rows << QStringList{item->text(0), item->text(1), item->text(2), item->text(3)}.join(u'|');
    }
    // Categories without regard to case; the folders of Физика in the file system's order.
    QCOMPARE(rows.mid(0, 3), QStringList({u"|Анкеты| |"_qs, u"1|Анкеты|opros|<!!! Ошибка чтения описания !!!>"_qs,
                                          u"|география| |"_qs}));
    QCOMPARE(rows[3], u"|Физика| |"_qs);
    const QStringList physics = rows.mid(4);
    QCOMPARE(physics.size(), 3);
    QVERIFY(physics.contains(u"|Физика|черновик|"_qs));
    // optika and mekhanika take numbers 2 and 3 in directory order, so both orders are accepted.
    // черновик stays unnumbered.
    const bool opticsFirst = physics.contains(u"2|Физика|optika|Оптика"_qs);
    QVERIFY(physics.contains(opticsFirst ? u"3|Физика|mekhanika|Механика"_qs : u"2|Физика|mekhanika|Механика"_qs));
    QVERIFY(physics.contains(opticsFirst ? u"2|Физика|optika|Оптика"_qs : u"3|Физика|optika|Оптика"_qs));
    QCOMPARE(m_chooser->lv->headerItem()->text(3), u"Описание теста"_qs);
    m_chooser->resize(760, 300);
    screenshot::save(m_chooser, u"newtestform"_qs);

    // Shown again without a change: no rescan until the list is stale.
    QVERIFY(fixture::writeCp1251(m_tests + u"Физика/new/test.ini"_qs, u"[AAA]\r\nDESC=Новый\r\n"_qs));
    m_chooser->hide();
    m_chooser->show();
    // The new test already exists on disk, but the list stays at 7 rows because the catalogue is
    // not stale.
    QCOMPARE(m_chooser->lv->topLevelItemCount(), 7);
    m_chooser->hide();
    m_ctx->catalogueStale = true;
    m_chooser->show();
    QCOMPARE(m_chooser->lv->topLevelItemCount(), 8);
    // The refresh button rescans too, and the count stays at 8 with the same tree.
    QTest::mouseClick(m_chooser->sbRefr, Qt::LeftButton);
    QCOMPARE(m_chooser->lv->topLevelItemCount(), 8);
    m_chooser->hide();
}

void TestNewTestForm::applyOpensNumberedRowsOnly()
{
    // refr() fills the list without showing the window.
    m_chooser->refr();
    QTest::mouseClick(m_chooser->sbApply, Qt::LeftButton);
    QCOMPARE(lastText(), u"Выберите тест в таблице (строчка с номером)"_qs);
    QCOMPARE(m_services->dialogs.last()->title, u"Выбрать/создать тест"_qs);
    selectRow(u"Физика"_qs, u"черновик"_qs);
    QTest::mouseClick(m_chooser->sbApply, Qt::LeftButton);
    QCOMPARE(lastText(), u"Выберите тест в таблице (строчка с номером)"_qs);
    selectRow(u"Физика"_qs, u"optika"_qs);
    // A second, unnumbered row selected alongside optika still gets the refusal.
    m_chooser->lv->topLevelItem(0)->setSelected(true);
    QTest::mouseClick(m_chooser->sbApply, Qt::LeftButton);
    QCOMPARE(lastText(), u"Выберите тест в таблице (строчка с номером)"_qs);

    // A test whose test.ini vanished after the scan.
    selectRow(u"Физика"_qs, u"mekhanika"_qs);
    QVERIFY(QFile::remove(m_tests + u"Физика/mekhanika/test.ini"_qs));
    QTest::mouseClick(m_chooser->sbApply, Qt::LeftButton);
    QCOMPARE(lastText(),
             u"Не найден файл:\r\n"_qs + m_tests + u"Физика/mekhanika/test.ini\r\n\r\nТаблица будет обновлена!"_qs);
    // After the rescan mekhanika is still listed, but without a number, so the count stays at 7.
    QCOMPARE(m_chooser->lv->topLevelItemCount(), 7); // rescanned: the folder stays, unnumbered

    // A numbered row opens: result 6, the open test file set.
    selectRow(u"Физика"_qs, u"optika"_qs);
    QTest::mouseClick(m_chooser->sbApply, Qt::LeftButton);
    // A numbered row closes the chooser with OpenTest and sets both the file and its folder, the
    // folder with a trailing slash.
    QCOMPARE(m_chooser->result(), int(NewTestForm::OpenTest));
    QCOMPARE(m_ctx->testFile(), m_tests + u"Физика/optika/test.ini"_qs);
    QCOMPARE(m_ctx->testFolder(), m_tests + u"Физика/optika/"_qs);

    // The explorer button asks the desktop to open the tests folder.
    QTest::mouseClick(m_chooser->sbExplorer, Qt::LeftButton);
    QCOMPARE(m_services->shell.calls().value(0).target, m_tests);
}

void TestNewTestForm::createCategory_data()
{
    QTest::addColumn<QString>("entry"); // "<cancel>" for Cancel
    QTest::addColumn<QString>("message"); // %1 the tests folder; "" for none
    QTest::addColumn<QString>("folder"); // the category made, or ""
    // Blanks at both ends are trimmed and the point is removed: " Химия. 9 кл " becomes "Химия 9
    // кл".
    QTest::newRow("created, blanks and points cleaned")
        << " Химия. 9 кл "
        << "Категория создана. Имя папки:\r\n%1Химия 9 кл/\r\n\r\nТаблица будет обновлена!"
        << "Химия 9 кл";
    QTest::newRow("exists") << "Физика"
                            << "Ошибка! Такая папка существует: \r\n%1Физика/"
                            << "";
    // Existence is checked without regard to case, so "География" collides with "география".
    QTest::newRow("exists in another case") << "География"
                                            << "Ошибка! Такая папка существует: \r\n%1География/"
                                            << "";
    // Nothing is left after cleaning, so no message appears and no folder is made.
    QTest::newRow("cleaned to nothing") << " .:* "
                                        << ""
                                        << "";
    QTest::newRow("cancelled") << "<cancel>"
                               << ""
                               << "";
}

void TestNewTestForm::createCategory()
{
    QFETCH(QString, entry);
    QFETCH(QString, message);
    QFETCH(QString, folder);
    m_chooser->refr();
    const int before = m_chooser->lv->topLevelItemCount();
    // The reply is queued before the click because the input box is asked during it.
    if (entry == u"<cancel>")
        m_services->dialogs.cancel();
    else
        m_services->dialogs.text(entry);
    QTest::mouseClick(m_chooser->sbNewKateg, Qt::LeftButton);
    const QList<ScriptedDialogs::Call> calls = m_services->dialogs.calls();
    QCOMPARE(calls.first().title, u"Введите категорию (имя папки)"_qs);
    QCOMPARE(calls.first().text, u"Неприемлемые символы * / \\ | ? < > \" : ."_qs);
    QCOMPARE(calls.first().longest, 40); // the box shows a whole folder name
    QCOMPARE(calls.size(), message.isEmpty() ? 1 : 2);
    if (!message.isEmpty())
        QCOMPARE(calls.last().text, message.arg(m_tests));
    if (!folder.isEmpty()) {
        QVERIFY(QFileInfo(m_tests + folder).isDir());
        QCOMPARE(m_chooser->lv->topLevelItemCount(), before + 1); // rescanned
    } else {
        // Only the three category folders from init remain.
        QCOMPARE(QDir(m_tests).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 3);
    }
}

void TestNewTestForm::newTestNeedsACategoryRow()
{
    m_chooser->refr();
    // With nothing selected the chooser refuses.
    QTest::mouseClick(m_chooser->sbNewTest, Qt::LeftButton);
    QCOMPARE(lastText(), u"Выберите строчку с категорией, в которой нужно создать тест."_qs);
    // A category that vanished after the scan: the message, a rescan, the chooser stays.
    selectRow(u"география"_qs, u" "_qs);
    QVERIFY(QDir(m_tests + u"география"_qs).removeRecursively());
    QTest::mouseClick(m_chooser->sbNewTest, Qt::LeftButton);
    QCOMPARE(lastText(),
             u"Ошибка! Категория не найдена: \r\n"_qs + m_tests + u"география/\r\n\r\nТаблица будет обновлена!"_qs);
    // The rescan drops the vanished category's row: 7 rows minus 1 is 6.
    QCOMPARE(m_chooser->lv->topLevelItemCount(), 6);
    // Any row of a category chooses it: result 4 and the category folder.
    selectRow(u"Физика"_qs, u"черновик"_qs);
    QTest::mouseClick(m_chooser->sbNewTest, Qt::LeftButton);
    QCOMPARE(lastText(), u"Выбранная категория:\r"_qs + m_tests
                             + u"Физика/\r\r1)Введите описание (от 1 до 80 симв)\r"
                               u"2)Введите имя папки нового теста (от 1 до 40 симв) или оставьте сгенерированное."_qs);
    QCOMPARE(m_chooser->result(), int(NewTestForm::CreateTest));
    QCOMPARE(m_ctx->categoryFolder, m_tests + u"Физика/"_qs);
}

void TestNewTestForm::creatingTest_data()
{
    QTest::addColumn<QString>("description"); // "<cancel>" for Cancel
    // The folder box is asked only after a usable description, so the rows that fail earlier leave
    // this column empty.
    QTest::addColumn<QString>("folder"); // "<cancel>", or "" when not asked
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("created"); // folder name, or ""
    const QString notCreated = u"Ошибка! Новый тест не создан!"_qs;
    QTest::newRow("description cancelled") << "<cancel>"
                                           << "" << QStringList{notCreated} << "";
    QTest::newRow("description of blanks") << "   "
                                           << "" << QStringList{notCreated} << "";
    QTest::newRow("folder cancelled") << "Тест по физике"
                                      << "<cancel>" << QStringList{notCreated} << "";
    QTest::newRow("folder of forbidden characters and blanks") << "Тест по физике"
                                                               << " :?. " << QStringList{notCreated} << "";
    QTest::newRow("folder exists") << "Тест по физике"
                                   << "optika"
                                   << QStringList{u"Ошибка! Такая папка существует: \r\n%1Физика/optika/"_qs,
                                                  notCreated}
                                   << "";
    // The typed folder "jolka_2.0" loses its point and becomes "jolka_20".
    QTest::newRow("created with the proposed name")
        << "Ёлка: 2.0"
        << "jolka_2.0" << QStringList{u"Новый тест создан. Имя файла теста: \r\n%1Физика/jolka_20/test.ini"_qs}
        << "jolka_20";
}

void TestNewTestForm::creatingTest()
{
    QFETCH(QString, description);
    QFETCH(QString, folder);
    QFETCH(QStringList, messages);
    QFETCH(QString, created);
    // An open test stays open when the creation fails.
    m_ctx->setTestFile(m_tests + u"Физика/optika/test.ini"_qs);
    m_form->openTest();
    m_ctx->categoryFolder = m_tests + u"Физика/"_qs;
    // The flag is cleared so that the success path can be seen setting it.
    m_ctx->catalogueStale = false;
    // Replies are consumed in order: the description first, then the folder.
    description == u"<cancel>" ? m_services->dialogs.cancel() : m_services->dialogs.text(description);
    if (!folder.isEmpty())
        folder == u"<cancel>" ? m_services->dialogs.cancel() : m_services->dialogs.text(folder);
    m_form->newTest();

    const QList<ScriptedDialogs::Call> calls = m_services->dialogs.calls();
    QCOMPARE(calls[0].title, u"Введите описание теста (до 80 симв)"_qs);
    QCOMPARE(calls[0].text, u"Например: Тест на знание HTML"_qs);
    QCOMPARE(calls[0].longest, 80); // the box shows a whole description
    QStringList shown;
    // The one or two input boxes are skipped. Every later dialog is a message titled "Vericraft".
    for (const ScriptedDialogs::Call &call : calls.mid(folder.isEmpty() ? 1 : 2)) {
        QCOMPARE(call.title, u"Vericraft"_qs);
        shown << call.text;
    }
    for (QString &m : messages)
        if (m.contains(u"%1"_qs))
            m = m.arg(m_tests);
    QCOMPARE(shown, messages);
    // On failure the previous test file remains, the catalogue is not marked stale, and Физика
    // still holds optika, mekhanika and черновик.
    if (created.isEmpty()) {
        QCOMPARE(m_ctx->testFile(), m_tests + u"Физика/optika/test.ini"_qs);
        QVERIFY(!m_ctx->catalogueStale);
        QCOMPARE(QDir(m_tests + u"Физика"_qs).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 3);
        return;
    }
    QCOMPARE(calls[1].title, u"Введите имя папки нового теста"_qs);
    QCOMPARE(calls[1].text, u"Неприемлемые символы * / \\ | ? < > \" : . "_qs);
    QCOMPARE(calls[1].longest, 40);
    const QString file = m_tests + u"Физика/"_qs + created + u"/test.ini"_qs;
    QCOMPARE(m_ctx->testFile(), file);
    QCOMPARE(m_form->eTestName->text(), file);
    QCOMPARE(m_form->eTestDescript->text(), description);
    // A new test gets 99 record rows, all excluded.
    QCOMPARE(m_form->records().rowCount(), 99);
    QCOMPARE(m_form->labStatusItogo->text(), u"Включено: 0 \r\nИсключено: 99"_qs);
    // Creation marks the catalogue stale, so the chooser rescans when next shown.
    QVERIFY(m_ctx->catalogueStale);
    // The new test.ini is written in cp1251 with DESC holding the description exactly as typed.
    QCOMPARE(fixture::readAll(file),
             cp1251::encode(u"[AAA]\r\nDESC="_qs + description + u"\r\nCOMM=\r\nIMG=0\r\nRAZB=0\r\nDOPINF=0\r\n"_qs));
}

void TestNewTestForm::throughTheWindows()
{
    // "Выбрать или создать тест" → a new category → "Новый тест" in it → the test opens; then
    // the chooser lists it numbered and opens it with a double click.
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    m_services->dialogs.text(u"История"_qs);
    // The timer fires inside the chooser opened by the sbInfo click, so these clicks happen while
    // the chooser is showing.
    QTimer::singleShot(0, this, [this] {
        QTest::mouseClick(m_chooser->sbNewKateg, Qt::LeftButton);
        selectRow(u"История"_qs, u" "_qs);
        QTest::mouseClick(m_chooser->sbNewTest, Qt::LeftButton);
    });
    // These two replies answer the description and folder boxes that follow the chooser's
    // CreateTest result.
    m_services->dialogs.text(u"Древний мир"_qs).text(u"drevnij_mir"_qs);
    QTest::mouseClick(m_form->sbInfo, Qt::LeftButton);
    QCOMPARE(texts().last(),
             u"Новый тест создан. Имя файла теста: \r\n"_qs + m_tests + u"История/drevnij_mir/test.ini"_qs);
    QCOMPARE(m_form->eTestDescript->text(), u"Древний мир"_qs);

    // The test file is cleared so that opening through the chooser is seen setting it again.
    m_ctx->setTestFile(QString());
    QString number;
    QTimer::singleShot(0, this, [this, &number] {
        selectRow(u"История"_qs, u"drevnij_mir"_qs);
        QTreeWidgetItem *item = m_chooser->lv->selectedItems().value(0);
        number = item->text(0);
        const QPoint at = m_chooser->lv->visualItemRect(item).center();
        QTest::mouseClick(m_chooser->lv->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(m_chooser->lv->viewport(), Qt::LeftButton, {}, at);
        // If the double click did not close the chooser, it is closed with Nothing so that the
        // sbInfo click can return.
        if (m_chooser->isVisible())
            m_chooser->done(NewTestForm::Nothing);
    });
    QTest::mouseClick(m_form->sbInfo, Qt::LeftButton);
    // The numbering runs opros of Анкеты as 1, then История's test as 2, since История sorts
    // before Физика.
    QCOMPARE(number, u"2"_qs); // after opros of Анкеты, before the tests of Физика
    QVERIFY(!m_chooser->isVisible());
    QCOMPARE(m_ctx->testFile(), m_tests + u"История/drevnij_mir/test.ini"_qs);
    QCOMPARE(m_form->eTestName->text(), m_ctx->testFile());
    QCOMPARE(m_form->records().rowCount(), 99);
    // The Yes is queued for the question that closing asks, because cleanup requires every queued
    // reply to be used.
    m_services->dialogs.yes();
    m_form->close();
}

QTEST_MAIN(TestNewTestForm)
#include "tst_newtestform.moc"
