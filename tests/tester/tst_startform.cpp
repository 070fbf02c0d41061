// Covers the start window around a test run: the start checks and their messages, a whole run
// answered by keys, and what a teacher relies on afterwards: the end message, the report on
// screen and on disk, the Table.log record and the day counter, for each group of save types.
#include "files/Cp1251.h"
#include "Fixture.h"
#include "files/IniFile.h"
#include "results/ResultsLog.h"
#include "RtfReader.h"
#include "Services.h"
#include "StartForm.h"
#include "TestForm.h"
#include "TesterContext.h"

#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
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
        : ctx{home, {}, {}, StartStamp::at(QDateTime(QDate(2026, 3, 5), QTime(9, 7, 2))), false, false,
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
    const QString shown = t.form.resultText();
    QVERIFY(shown.contains(u"Результаты теста сохранены."_qs));
    QVERIFY(shown.contains(u"Правильных ответов: 2"_qs));
    QVERIFY(!shown.contains(u"Вы набрали"_qs));
    // The saved report keeps everything.
    const QByteArray saved = fixture::readAll(home.dir.filePath(u"Results/2026-03-05/Физика/t1/CompID_07-Num_01.rtf"_qs));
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

QTEST_MAIN(TestStartForm)
#include "tst_startform.moc"
