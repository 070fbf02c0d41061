// Exam mode in the tester's windows, headless: the windows it dresses, and the report's account
// of a session that could not be held (the offscreen platform cannot hold one). The hold itself
// is tried with real X events by exam_x11_test.sh.
#include "Fixture.h"
#include "Services.h"
#include "StartForm.h"
#include "TesterContext.h"
#include "TestForm.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

using Kind = ScriptedDialogs::Kind;

class TestExamMode : public QObject
{
    Q_OBJECT
private slots:
    void windowsAndReport_data();
    void windowsAndReport();
};

void TestExamMode::windowsAndReport_data()
{
    QTest::addColumn<QString>("mainSection"); // VeriOpt.ini's MAIN
    QTest::addColumn<bool>("forced"); // --exam
    QTest::addColumn<bool>("exam");

    QTest::newRow("off") << u"SWSIZE=0\r\n"_qs << false << false;
    QTest::newRow("on in the settings") << u"SWSIZE=0\r\nEXAM=1\r\n"_qs << false << true;
    QTest::newRow("on by --exam") << u"SWSIZE=0\r\nEXAM=0\r\n"_qs << true << true;
}

void TestExamMode::windowsAndReport()
{
    QFETCH(QString, mainSection);
    QFETCH(bool, forced);
    QFETCH(bool, exam);
    QTemporaryDir dir;
    const QString home = dir.path() + u'/';
    fixture::writeCp1251(home + u"CompID.ini"_qs, u"[ID]\r\nCOMPID=4\r\n"_qs);
    fixture::writeCp1251(home + u"VeriOpt.ini"_qs, u"[MAIN]\r\n"_qs + mainSection);
    fixture::writeCp1251(home + u"Testes/Физика/t1/test.ini"_qs,
                         u"[AAA]\r\nDESC=Проверка\r\nTYPE=0\r\nRAZB=0\r\n"
                         "[01]\r\nSTS=+\r\nVPR=Вопрос номер\r\nCNT=2\r\nFLG=R\r\nRES=VNNNNNNN\r\nBLS=1\r\n"_qs);

    ScriptedServices services;
    TesterContext ctx{
        home, {}, {}, StartStamp::at(QDateTime(QDate(2026, 3, 5), QTime(9, 7, 2))), false, false, services.services()};
    ctx.examForced = forced;
    StartForm form(ctx);
    form.startUp(0);
    QCOMPARE(form.examOn(), exam);
    const Qt::WindowFlags held = Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
    QCOMPARE((form.windowFlags() & held) == held, exam);
    QCOMPARE(form.sbMaxx->isVisibleTo(&form), !exam);

    // Said at start: this session cannot be held here.
    QTRY_COMPARE(services.dialogs.calls(Kind::Message).size(), exam ? 1 : 0);
    const QString notHeld = u"Режим экзамена недоступен: платформа \"offscreen\""_qs;
    if (exam)
        QVERIFY(services.dialogs.calls(Kind::Message).first().text.startsWith(notHeld));

    form.comDir->setCurrentIndex(0);
    form.comb->setCurrentIndex(0);
    form.setParticipant({u"Иванов Иван"_qs, u"9а"_qs});
    services.dialogs.yes();
    form.startRequest();
    TestForm *t = form.testForm();
    QVERIFY(t->isVisible());
    QCOMPARE(t->examMode(), exam);
    QCOMPARE((t->windowFlags() & Qt::FramelessWindowHint) != 0, exam);
    QTest::keyClick(t, Qt::Key_1);
    QTest::keyClick(t, Qt::Key_F9);
    QTRY_VERIFY(!t->isVisible());

    // The report names it in its header, once, and counts no attempts nobody watched for.
    const QString report = form.RxRes->toPlainText();
    QCOMPARE(report.count(notHeld), exam ? 1 : 0);
    QVERIFY(!exam || report.indexOf(notHeld) < report.indexOf(u"Вопрос: 1"_qs));
    QVERIFY(!report.contains(u"попыток покинуть тест"_qs));
    QVERIFY(services.dialogs.errors().isEmpty());
}

QTEST_MAIN(TestExamMode)
#include "tst_exammode.moc"
