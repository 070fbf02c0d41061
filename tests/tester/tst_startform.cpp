// Covers the start window around a test run: the start checks and their messages, a whole run
// answered by keys, and what a teacher relies on afterwards: the end message, the report on
// screen and on disk, the Table.log record and the day counter, for each group of save types.
#include "../ui/Screenshot.h"
#include "files/Cp1251.h"
#include "files/IniFile.h"
#include "Fixture.h"
#include "HintTimes.h"
#include "PictureBox.h"
#include "Resources.h"
#include "results/ResultsLog.h"
#include "RtfReader.h"
#include "Services.h"
#include "settings/SettingsRules.h"
#include "SettingsForm.h"
#include "SplashForm.h"
#include "StartForm.h"
#include "TesterContext.h"
#include "TestForm.h"
#include "WindowPlace.h"

#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

namespace {

struct Home
{
    QTemporaryDir dir;
    QString path() const { return dir.path() + u'/'; }

    // Two radio questions worth 10 points each, answer 2 right in both.
    void makeTest(int type, int balls, const QString &compId = u"7"_qs)
    {
        fixture::writeCp1251(dir.filePath("CompID.ini"), u"[ID]\r\nCOMPID="_qs + compId + u"\r\n"_qs);
        fixture::writeCp1251(dir.filePath("VeriOpt.ini"), u"[MAIN]\r\nSWSIZE=0\r\n"_qs);
        QString ini = u"[AAA]\r\nDESC=Проверка\r\nTYPE="_qs + QString::number(type) + u"\r\nBALLS="_qs
                      + QString::number(balls) + u"\r\nRAZB=0\r\n"_qs;
        for (int n = 1; n <= 2; ++n)
            ini += u"[0"_qs + QString::number(n)
                   + u"]\r\nSTS=+\r\nVPR=Вопрос номер\r\nCNT=3\r\nFLG=R\r\nRES=NVNNNNNN\r\nBLS=10\r\n"_qs;
        fixture::writeCp1251(dir.filePath(u"Testes/Физика/t1/test.ini"_qs), ini);
    }
};

struct Tester
{
    ScriptedServices services;
    TesterContext ctx;
    StartForm form;

    explicit Tester(const QString &home)
        : ctx{home,
              {},
              {},
              StartStamp::at(QDateTime(QDate(2026, 3, 5), QTime(9, 7, 2))),
              false,
              false,
              services.services()}
        , form(ctx)
    {
        form.startUp(0);
    }

    void chooseFirstTest(const QString &name = u"Иванов Иван"_qs)
    {
        form.comDir->setCurrentIndex(0);
        form.comb->setCurrentIndex(0);
        if (!name.isEmpty())
            form.setParticipant({name, u"9а"_qs});
    }

    // Starts the run (confirming it) and answers every question with the key given.
    void run(const QList<char> &keys)
    {
        services.dialogs.yes();
        form.startRequest();
        TestForm *t = form.testForm();
        QVERIFY(t->isVisible());
        for (char k : keys) {
            QTest::keyClick(t, Qt::Key(k));
            QTest::keyClick(t, Qt::Key_F9);
        }
        QTRY_VERIFY(!t->isVisible());
    }
};

QString logOf(const Home &home)
{
    return cp1251::decode(fixture::readAll(home.dir.filePath(u"Results/2026-03-05/Table.log"_qs)));
}

} // namespace

class TestStartForm : public QObject
{
    Q_OBJECT
private slots:
    void startChecksRefuseWithTheirMessage_data();
    void startChecksRefuseWithTheirMessage();
    void autoSaveWritesReportLogAndCounter();
    void manualSaveWaitsForTheButton();
    void hiddenTypesShowOnlyTheSummary();
    void secondRunNumbersTheReportOnAndReturnsToChoosing();
    void categoryWithAColonListsItsTests();
    void testNamedAtStart_data();
    void testNamedAtStart();
    void pictureOfTheChosenTest_data();
    void pictureOfTheChosenTest();
    void vanishedTestStartsNothing_data();
    void vanishedTestStartsNothing();
    void testsFolderChangeShowsTheNewCatalogue();
    void resultFontFollowsTheWindow_data();
    void resultFontFollowsTheWindow();
    void hintsAndInformationBox();
    void pathsInMessagesUseOneSeparator();
    void startUpPauseKeepsTheWindowThreadGoing();
    void windowSize();
};

void TestStartForm::startChecksRefuseWithTheirMessage_data()
{
    QTest::addColumn<QString>("compId");
    QTest::addColumn<bool>("chooseTest");
    QTest::addColumn<QString>("message");
    QTest::newRow("CompID not set") << "0" << true << u"Идентификатор Veritor не должен быть равен 0!"_qs;
    QTest::newRow("no test chosen") << "7" << false << u"Выберите категорию теста."_qs;
}

void TestStartForm::startChecksRefuseWithTheirMessage()
{
    QFETCH(QString, compId);
    QFETCH(bool, chooseTest);
    QFETCH(QString, message);
    Home home;
    home.makeTest(1, 1, compId);
    Tester t(home.path());
    t.form.setParticipant({u"Иванов"_qs, u"<ручн>"_qs});
    if (chooseTest)
        t.chooseFirstTest();
    t.form.startRequest();
    QVERIFY(!t.form.testForm()->isVisible());
    const auto *last = t.services.dialogs.last();
    QVERIFY(last);
    QVERIFY2(last->text.startsWith(message), qPrintable(last->text));
    QVERIFY(t.services.dialogs.errors().isEmpty());
}

void TestStartForm::autoSaveWritesReportLogAndCounter()
{
    Home home;
    home.makeTest(1, 1);
    Tester t(home.path());
    t.chooseFirstTest();
    t.run({'2', '1'});

    // End message: one right, one wrong, 10 of 20 points, grade 3.
    const auto windows = t.services.dialogs.calls(ScriptedDialogs::Kind::MessageWindow);
    QCOMPARE(windows.size(), 1);
    QCOMPARE(windows[0].title, u"Тест закончен!"_qs);
    QVERIFY(windows[0].text.contains(u"Правильных ответов: 1"_qs));
    QVERIFY(windows[0].text.contains(u"Вы набрали 10 баллов  [max=20]"_qs));

    const QString report = home.dir.filePath(u"Results/2026-03-05/Физика/t1/CompID_07-Num_01.rtf"_qs);
    QVERIFY(QFile::exists(report));
    QCOMPARE(t.form.dayCounter(), 1);
    QCOMPARE(IniFile(home.dir.filePath(u"Results/2026-03-05/Физика/t1/result.ini"_qs)).readInt(u"MAIN", u"LST7", 0), 1);

    const QString log = logOf(home);
    QVERIFY(log.contains(u"[TABLE]\r\n07•Иванов Иван•9а•Физика•Проверка•\r\n>>Сохранение в файл: "_qs + report));
    QVERIFY(log.contains(u"\r\n2/2•1•1•0•0•\r\n"_qs));
    QVERIFY(log.contains(u"50%, 10/20•3•\r\n"_qs));
    // The full report stays on screen for type 1, with the save lines appended.
    QVERIFY(t.form.resultText().contains(u"ТЕСТ ЗАВЕРШЕН"_qs));
    QVERIFY(t.form.resultText().contains(u">>Сохранение в файл: "_qs));
    QVERIFY(!t.form.butSave->isVisible());
    // The name line of the header and of the final block names the group too.
    QCOMPARE(t.form.resultText().count(u"Фамилия и имя:  Иванов Иван, 9а\n"_qs), 2);
    screenshot::save(&t.form, u"start-result-saved-at-once"_qs);
}

void TestStartForm::manualSaveWaitsForTheButton()
{
    Home home;
    home.makeTest(0, 0);
    Tester t(home.path());
    t.chooseFirstTest();
    t.run({'2', '2'});
    QVERIFY(logOf(home).isEmpty());
    QVERIFY(t.form.butSave->isVisible() && t.form.butSave->isEnabled());

    t.services.dialogs.yes();
    QTest::keyClick(&t.form, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(t.services.dialogs.last()->text, u"Сохранить результаты пройденного теста?"_qs);
    QVERIFY(logOf(home).contains(u"-•-•\r\n"_qs)); // unscored
    QVERIFY(!t.form.butSave->isEnabled());
    QCOMPARE(t.form.dayCounter(), 1);
}

void TestStartForm::hiddenTypesShowOnlyTheSummary()
{
    Home home;
    home.makeTest(3, 1);
    Tester t(home.path());
    t.chooseFirstTest();
    t.run({'2', '2'});
    screenshot::save(&t.form, u"start-result-summary"_qs);
    const QString shown = t.form.resultText();
    QVERIFY(shown.contains(u"Результаты теста сохранены."_qs));
    QVERIFY(shown.contains(u"Фамилия и имя:  Иванов Иван, 9а\n"_qs));
    QVERIFY(shown.contains(u"Правильных ответов: 2"_qs));
    QVERIFY(!shown.contains(u"Вы набрали"_qs));
    // The saved report keeps everything.
    const QByteArray saved =
        fixture::readAll(home.dir.filePath(u"Results/2026-03-05/Физика/t1/CompID_07-Num_01.rtf"_qs));
    QTextDocument doc;
    RtfReader().read(saved, &doc);
    QVERIFY(doc.toPlainText().contains(u"Вы набрали 20 баллов"_qs));
    QVERIFY(doc.toPlainText().contains(u"Правильно"_qs));
}

void TestStartForm::secondRunNumbersTheReportOnAndReturnsToChoosing()
{
    Home home;
    home.makeTest(1, 0);
    Tester t(home.path());
    t.chooseFirstTest();
    t.run({'1', '1'});
    QVERIFY(!t.form.choosingView());
    // The first press only returns to the choosing view.
    t.form.startRequest();
    QVERIFY(t.form.choosingView());
    t.run({'1', '1'});
    QVERIFY(QFile::exists(home.dir.filePath(u"Results/2026-03-05/Физика/t1/CompID_07-Num_02.rtf"_qs)));
    QCOMPARE(logOf(home).count(u"\r\n\r\n07•"_qs), 1); // one empty line before the second record
}

// A folder named "Физика: 9 класс" is its own category: its tests are listed and can be chosen.
// Without the fix the category was looked up by its label cut at the first ':' ("Физика").
void TestStartForm::categoryWithAColonListsItsTests()
{
    Home home;
    home.makeTest(1, 1);
    QVERIFY(QDir(home.dir.path()).rename(u"Testes/Физика"_qs, u"Testes/Физика: 9 класс"_qs));
    Tester t(home.path());
    QCOMPARE(t.form.comDir->itemText(0), u"Физика: 9 класс: (тестов - 1)"_qs);
    t.chooseFirstTest();
    QCOMPARE(t.form.comb->count(), 1);
    QCOMPARE(t.form.comb->itemText(0), u"Проверка"_qs);
    QCOMPARE(t.form.labTestNum->text(), u"Тест N 1"_qs);
    QVERIFY(t.form.testFile().endsWith(u"/Физика: 9 класс/t1/test.ini"_qs));
}

void TestStartForm::testNamedAtStart_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<bool>("found");
    QTest::newRow("as on disk") << u"Физика/t1"_qs << true;
    QTest::newRow("in another case") << u"ФИЗИКА/T1"_qs << true;
    QTest::newRow("no such test") << u"Физика/t2"_qs << false;
}

// The test named on the command line (--test) is found as Windows finds folders, whatever the
// case of the name typed.
void TestStartForm::testNamedAtStart()
{
    QFETCH(QString, given);
    QFETCH(bool, found);
    Home home;
    home.makeTest(1, 1);
    Tester t(home.path());
    QCOMPARE(t.form.chooseTest(given), found);
    QCOMPARE(t.form.comb->currentIndex(), found ? 0 : -1);
    if (!found)
        QCOMPARE(t.services.dialogs.last()->text,
                 u"Тест не найден: "_qs + given + u"\r\nВыберите категорию и тест из списка."_qs);
}

void TestStartForm::pictureOfTheChosenTest_data()
{
    QTest::addColumn<QString>("img"); // the test's IMG
    QTest::addColumn<QString>("ownImage"); // the test folder's picture file, if any
    QTest::addColumn<QString>("expected"); // builtin, standard (program folder) or own

    // The own splash is on and the program folder has its Image.jpg throughout.
    QTest::newRow("IMG -1 is built-in") << "-1" << QString() << "builtin";
    QTest::newRow("IMG 7 is built-in") << "7" << QString() << "builtin";
    QTest::newRow("IMG 3 becomes 0") << "3" << QString() << "builtin";
    QTest::newRow("IMG 1 standard") << "1" << QString() << "standard";
    QTest::newRow("IMG 2 own") << "2"
                               << "Image.jpg"
                               << "own";
    QTest::newRow("IMG 2 own in capitals") << "2"
                                           << "IMAGE.JPG"
                                           << "own";
    QTest::newRow("IMG 2 without a picture") << "2" << QString() << "builtin";
}

// IMG -1 is no picture type: the built-in picture, not the standard one that stands for "no
// test chosen" with the own splash on (which is what showed without the fix).
void TestStartForm::pictureOfTheChosenTest()
{
    QFETCH(QString, img);
    QFETCH(QString, ownImage);
    QFETCH(QString, expected);
    Home home;
    home.makeTest(1, 1);
    fixture::writeCp1251(home.dir.filePath("VeriOpt.ini"), u"[MAIN]\r\nSWSIZE=0\r\n[APP]\r\nOWNZAST=1\r\n"_qs);
    IniFile::write(home.dir.filePath(u"Testes/Физика/t1/test.ini"_qs), u"AAA", u"IMG", img);
    QVERIFY(QImage(16, 8, QImage::Format_RGB32).save(home.dir.filePath("Image.jpg"), "JPG"));
    if (!ownImage.isEmpty())
        QVERIFY(QImage(8, 16, QImage::Format_RGB32).save(home.dir.filePath(u"Testes/Физика/t1/"_qs + ownImage), "JPG"));
    Tester t(home.path());
    QCOMPARE(t.form.Image1->picture().size(), QSize(16, 8)); // nothing chosen: the standard one
    t.chooseFirstTest();
    const QSize size = t.form.Image1->picture().size();
    const QSize want = expected == u"builtin"    ? Resources::builtinPicture().size()
                       : expected == u"standard" ? QSize(16, 8)
                                                 : QSize(8, 16);
    QCOMPARE(size, want);
}

void TestStartForm::vanishedTestStartsNothing_data()
{
    QTest::addColumn<QString>("removed"); // under Testes/Физика/t1
    QTest::addColumn<int>("type");
    QTest::newRow("test.ini, manual save") << "test.ini" << 0;
    QTest::newRow("test.ini, auto-save") << "test.ini" << 1;
    QTest::newRow("the whole folder, auto-save") << "" << 1;
}

// A test whose test.ini vanished after it was chosen: the start command does nothing, without a
// word. Without the fix an auto-saved test whose folder was gone got "Невозможно создать папку".
void TestStartForm::vanishedTestStartsNothing()
{
    QFETCH(QString, removed);
    QFETCH(int, type);
    Home home;
    home.makeTest(type, 1);
    Tester t(home.path());
    t.chooseFirstTest();
    const QString target = home.dir.filePath(u"Testes/Физика/t1/"_qs + removed);
    QVERIFY(removed.isEmpty() ? QDir(target).removeRecursively() : QFile::remove(target));
    t.services.dialogs.clear();
    t.form.startRequest();
    QVERIFY(t.services.dialogs.calls().isEmpty());
    QVERIFY(!t.form.testForm()->isVisible());
    QVERIFY(t.form.choosingView());
}

// After F2 moved the tests folder, the start window lists the new folder's categories with
// nothing chosen: no test number, no test file, the save-type button reset. Without the fix the
// old test stayed chosen, because the busy chooser never refreshed it.
void TestStartForm::testsFolderChangeShowsTheNewCatalogue()
{
    Home home;
    home.makeTest(4, 1);
    const QString other = home.dir.filePath(u"net/Testes/"_qs);
    fixture::writeCp1251(other + u"Химия/h1/test.ini"_qs, u"[AAA]\r\nDESC=Кислоты\r\n"_qs);
    fixture::writeCp1251(other + u"Химия/h2/test.ini"_qs, u"[AAA]\r\nDESC=Соли\r\n"_qs);
    Tester t(home.path());
    t.form.show();
    t.chooseFirstTest();
    QCOMPARE(t.form.labTestNum->text(), u"Тест N 1"_qs);
    QVERIFY(t.form.butTypeTesta->text() != u" Тип сохранения"_qs);

    // The supervisor chooses the other folder and saves the folders page.
    SettingsForm &s = *t.form.settingsForm();
    QTimer::singleShot(0, &s, [&] {
        s.rbSelected[0]->setChecked(true);
        t.services.dialogs.text(other);
        s.chooseFolder(SettingsRules::Folder::Tests);
        t.services.dialogs.yes();
        s.savePaths();
        s.reject();
    });
    t.form.settingsCommand();
    QCOMPARE(t.ctx.settings.testsDir, other);
    QCOMPARE(t.services.dialogs.last()->text,
             u"Путь к папке с тестами изменен! Выполнен поиск в новой папке.\r\nНайдено тестов: 2"_qs);
    QCOMPARE(t.form.comDir->count(), 1);
    QCOMPARE(t.form.comDir->itemText(0), u"Химия: (тестов - 2)"_qs);
    QCOMPARE(t.form.comDir->currentIndex(), -1);
    QCOMPARE(t.form.comb->count(), 0);
    QVERIFY(t.form.labTestNum->text().isEmpty());
    QVERIFY(t.form.testFile().isEmpty());
    QCOMPARE(t.form.butTypeTesta->text(), u" Тип сохранения"_qs);
    QCOMPARE(t.form.dayCounter(), 0);
    screenshot::save(&t.form, u"start-after-tests-folder-change"_qs);

    // Choosing in the new catalogue works as ever.
    t.chooseFirstTest();
    QCOMPARE(t.form.comb->itemText(0), u"Кислоты"_qs);
    QVERIFY(t.form.testFile().startsWith(other));
    t.services.dialogs.clear();
    t.form.startRequest();
    QCOMPARE(t.services.dialogs.last()->text, u"Не найдено вопросов"_qs); // the new test has no records
}

void TestStartForm::resultFontFollowsTheWindow_data()
{
    QTest::addColumn<int>("startFont");
    QTest::addColumn<int>("larger");
    QTest::newRow("as the window") << 0 << 0;
    QTest::newRow("3 points larger") << 1 << 3;
    QTest::newRow("4 points larger") << 2 << 4;
}

// The result text takes the window's font size plus 0, 3 or 4 points (it was always 8 + 0, 3, 4).
void TestStartForm::resultFontFollowsTheWindow()
{
    QFETCH(int, startFont);
    QFETCH(int, larger);
    const QFont before = QApplication::font();
    QFont big = before;
    big.setPointSize(13);
    QApplication::setFont(big);
    Home home;
    home.makeTest(1, 1);
    fixture::writeCp1251(home.dir.filePath("VeriOpt.ini"),
                         u"[MAIN]\r\nSWSIZE=0\r\n[APP]\r\nSTARTFONT="_qs + QString::number(startFont) + u"\r\n"_qs);
    {
        Tester t(home.path());
        const QFont f = t.form.RxRes->document()->defaultFont();
        QCOMPARE(f.pointSize(), t.form.font().pointSize() + larger);
        QCOMPARE(f.pointSize(), 13 + larger);
        QVERIFY(f.bold());
    }
    QApplication::setFont(before);
}

// Hints appear after 250 ms and stay 10 seconds; the F1 box lists the settings, beginning with
// the empty piece and "---" (without the fix a title line came first), and finds the help page
// whatever the case of its name.
void TestStartForm::hintsAndInformationBox()
{
    Home home;
    home.makeTest(1, 1);
    fixture::writeCp1251(home.dir.filePath("HELP/HELP.HTM"), u"<html></html>"_qs);
    Tester t(home.path());
    QCOMPARE(HintTimes::showAfterMs(), 250);
    QCOMPARE(HintTimes::stayMs(), 10000);
    t.form.show();
    QHelpEvent hint(QEvent::ToolTip, QPoint(2, 2), t.form.sbUser->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(t.form.sbUser, &hint);
    QCOMPARE(t.form.sbUser->toolTipDuration(), 10000);

    QTest::keyClick(&t.form, Qt::Key_F1);
    const auto about = t.services.dialogs.calls(ScriptedDialogs::Kind::About);
    QCOMPARE(about.size(), 1);
    QVERIFY2(about[0].text.startsWith(u"\r\n---\r\nНастройки:\r\nСохранено тестов за день: 0\r\nCompID: 7\r\n"_qs),
             qPrintable(about[0].text));
    QVERIFY(about[0].text.endsWith(u"Формат результата: <Полный>"_qs));
    QCOMPARE(about[0].title, home.dir.filePath("HELP/HELP.HTM"));
}

// A path in a message is written with one separator throughout: the platform's own ("/" here).
// Without the fix the day folder was joined with a backslash: "2026-03-05\Физика/t1".
void TestStartForm::pathsInMessagesUseOneSeparator()
{
    Home home;
    home.makeTest(1, 1);
    fixture::writeCp1251(home.dir.filePath(u"Results/2026-03-05/Физика/t1/result.ini"_qs), u"[MAIN]\r\nLST7=99\r\n"_qs);
    Tester t(home.path());
    t.chooseFirstTest();
    t.form.startRequest();
    const QString text = t.services.dialogs.last()->text;
    const QString path = QDir::toNativeSeparators(u"2026-03-05/Физика/t1"_qs);
    QVERIFY2(text.startsWith(u"Ошибка чтения папки результатов тестов  "_qs + path + u"\r\n"_qs), qPrintable(text));
    const QChar other = QDir::separator() == u'/' ? u'\\' : u'/';
    QVERIFY(!text.contains(other));
}

// The start-up window's pause does not block the window thread: a timer due halfway through
// it fires while the start-up window is still up and the start window not yet shown. Without
// the fix the thread slept through the pause and the timer fired only after it.
void TestStartForm::startUpPauseKeepsTheWindowThreadGoing()
{
    Home home;
    home.makeTest(1, 1);
    ScriptedServices services;
    TesterContext ctx{
        home.path(),        {}, {}, StartStamp::at(QDateTime(QDate(2026, 3, 5), QTime(9, 7, 2))), false, false,
        services.services()};
    StartForm form(ctx);
    bool fired = false, splashUp = false, startShown = true;
    QTimer::singleShot(400, &form, [&] {
        fired = true;
        splashUp = form.splash()->isVisible();
        startShown = form.isVisible();
    });
    form.startUp(); // the pause a user sees, 800 ms
    QVERIFY(fired);
    QVERIFY(splashUp);
    QVERIFY(!startShown);
    QVERIFY(form.isVisible());
    QVERIFY(!form.splash()->isVisible());
}

// F11 toggles between the designed size, centred, and the work area, with the window fixed at
// either; a double click on the top panel puts it back; with the automatic size (SWSIZE) the
// result view is large and the choosing view normal.
void TestStartForm::windowSize()
{
    Home home;
    home.makeTest(1, 1);
    Tester t(home.path());
    t.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t.form));
    const QRect work = WindowPlace::workArea(&t.form);
    const QSize normal(820, 600); // where it goes depends on the screen: wider than this one's
    QTRY_COMPARE(t.form.size(), normal);
    QTest::keyClick(&t.form, Qt::Key_F11);
    QTRY_COMPARE(t.form.geometry(), work);
    QCOMPARE(t.form.minimumSize(), work.size());
    QCOMPARE(t.form.maximumSize(), work.size());
    t.form.move(t.form.pos() + QPoint(20, 10));
    QTest::mouseDClick(t.form.panTop, Qt::LeftButton, {}, QPoint(3, 3));
    QTRY_COMPARE(t.form.geometry(), work);
    QTest::keyClick(&t.form, Qt::Key_F11);
    QTRY_COMPARE(t.form.size(), normal);
    QCOMPARE(t.form.maximumSize(), normal);

    t.ctx.settings.swSize = true;
    t.chooseFirstTest();
    t.run({'2', '2'});
    QVERIFY(!t.form.choosingView());
    QTRY_COMPARE(t.form.size(), work.size());
    t.form.setChoosingView(true);
    QTRY_COMPARE(t.form.size(), normal);
}

QTEST_MAIN(TestStartForm)
#include "tst_startform.moc"
