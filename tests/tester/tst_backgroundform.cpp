// Covers the background window during a run: pictures per question (wrapping to the first), the
// timed change and its sound, its keys, and a run with pictures on but none in bg/.
#include "../ui/Screenshot.h"
#include "BackgroundForm.h"
#include "clock/Ticker.h"
#include "Fixture.h"
#include "Services.h"
#include "StartForm.h"
#include "TesterContext.h"
#include "TestForm.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void picture(const QString &home, int n)
{
    QDir().mkpath(home + u"bg"_qs);
    QImage img(32, 24, QImage::Format_RGB32);
    img.fill(QColor::fromHsv(n * 30 % 360, 120, 220));
    QVERIFY(img.save(home + QString::asprintf("bg/bg%02d.jpg", n), "JPG"));
}

// A home with a test of `questions` radio questions (answer 2 right) and the given APP keys;
// the records listed in `broken` fail to load (their CNT is 9).
QString makeHome(const QTemporaryDir &dir, int questions, const QString &app, const QList<int> &broken = {})
{
    const QString home = dir.path() + u'/';
    fixture::writeCp1251(home + u"CompID.ini"_qs, u"[ID]\r\nCOMPID=5\r\n"_qs);
    fixture::writeCp1251(home + u"VeriOpt.ini"_qs, u"[MAIN]\r\nSWSIZE=0\r\n[APP]\r\n"_qs + app);
    QString ini = u"[AAA]\r\nDESC=Фон\r\nTYPE=0\r\nBALLS=0\r\nRAZB=0\r\n"_qs;
    for (int n = 1; n <= questions; ++n)
        ini += QString::asprintf("[%02d]\r\n", n) + u"STS=+\r\nVPR=Вопрос\r\nCNT="_qs
               + (broken.contains(n) ? u"9"_qs : u"3"_qs) + u"\r\nFLG=R\r\nRES=NVNNNNNN\r\n"_qs;
    fixture::writeCp1251(home + u"Testes/Разное/t1/test.ini"_qs, ini);
    return home;
}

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
        form.comDir->setCurrentIndex(0);
        form.comb->setCurrentIndex(0);
        form.setParticipant({u"Петрова Анна"_qs, u"7б"_qs});
        services.dialogs.yes();
        form.startRequest();
    }
    BackgroundForm &bg() { return *form.testForm()->background(); }
    void answer()
    {
        QTest::keyClick(form.testForm(), Qt::Key_2);
        QTest::keyClick(form.testForm(), Qt::Key_F9);
    }
};

} // namespace

class TestBackgroundForm : public QObject
{
    Q_OBJECT
private slots:
    void perQuestionWrapsAround();
    void brokenQuestionKeepsThePicture();
    void bigPictureStretchedToTheScreen();
    void timedChange_data();
    void timedChange();
    void keysAreSwallowed();
    void picturesOnButNoneFound();
};

void TestBackgroundForm::perQuestionWrapsAround()
{
    // Only pictures 01, 03 and 10: the fourth question shows 01 again.
    QTemporaryDir dir;
    const QString home = makeHome(dir, 4, u"BGMAIN=2\r\nBGSMEN=1\r\nBGRAND=0\r\n"_qs);
    for (int n : {1, 3, 10})
        picture(home, n);
    Tester t(home);
    QVERIFY(t.bg().isVisible());
    QVERIFY(!t.bg().timBg->isActive());
    QStringList shown{t.bg().shownPicture()};
    for (int q = 1; q < 4; ++q) {
        t.answer();
        shown << t.bg().shownPicture();
    }
    QCOMPARE(shown, (QStringList{u"bg/bg01.jpg"_qs, u"bg/bg03.jpg"_qs, u"bg/bg10.jpg"_qs, u"bg/bg01.jpg"_qs}));
    QVERIFY(!t.services.sound.lastPlayed().endsWith(u"bg.wav"_qs)); // per-question changes are silent
    t.answer();
    QTRY_VERIFY(!t.form.testForm()->isVisible());
    QVERIFY(!t.bg().isVisible());
}

// The picture changes with a question's texts: a record that fails to load shows none of them
// and keeps the picture; the next good question shows the next one. Without the fix the
// broken question moved the pictures on.
void TestBackgroundForm::brokenQuestionKeepsThePicture()
{
    QTemporaryDir dir;
    const QString home = makeHome(dir, 3, u"BGMAIN=2\r\nBGSMEN=1\r\nBGRAND=0\r\n"_qs, {2});
    for (int n : {1, 2, 3})
        picture(home, n);
    Tester t(home);
    QStringList shown{t.bg().shownPicture()};
    t.answer();
    QCOMPARE(t.form.testForm()->RxVopr->toPlainText(), u"Ошибка чтения вопроса!"_qs);
    shown << t.bg().shownPicture();
    t.answer();
    shown << t.bg().shownPicture();
    QCOMPARE(shown, (QStringList{u"bg/bg01.jpg"_qs, u"bg/bg01.jpg"_qs, u"bg/bg02.jpg"_qs}));
}

// A picture bigger than the screen is stretched to the window, which covers the screen and no
// more: its right and bottom edges are on screen. Without the fix the label asked for the
// picture's size, the window grew past the screen and showed only the picture's top-left part.
void TestBackgroundForm::bigPictureStretchedToTheScreen()
{
    QTemporaryDir dir;
    const QString home = makeHome(dir, 2, u"BGMAIN=2\r\nBGSMEN=0\r\n"_qs);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Four quarters: red, green / blue, yellow.
    QImage img(screen.width() * 2, screen.height() * 2, QImage::Format_RGB32);
    const int w = img.width() / 2, h = img.height() / 2;
    QPainter p(&img);
    p.fillRect(0, 0, w, h, Qt::red);
    p.fillRect(w, 0, w, h, Qt::green);
    p.fillRect(0, h, w, h, Qt::blue);
    p.fillRect(w, h, w, h, Qt::yellow);
    p.end();
    QDir().mkpath(home + u"bg"_qs);
    QVERIFY(img.save(home + u"bg/bg01.jpg"_qs, "JPG"));
    Tester t(home);
    BackgroundForm &bg = t.bg();
    QCOMPARE(bg.shownPicture(), u"bg/bg01.jpg"_qs);
    QCOMPARE(bg.geometry(), screen);
    QCOMPARE(bg.imBg->geometry(), bg.rect());
    screenshot::save(&bg, u"background-stretched"_qs);
    const QImage shot = bg.grab().toImage();
    const auto near = [](QColor a, QColor b) {
        return qAbs(a.red() - b.red()) < 60 && qAbs(a.green() - b.green()) < 60 && qAbs(a.blue() - b.blue()) < 60;
    };
    QVERIFY(near(shot.pixelColor(10, 10), Qt::red));
    QVERIFY(near(shot.pixelColor(shot.width() - 10, 10), Qt::green));
    QVERIFY(near(shot.pixelColor(10, shot.height() - 10), Qt::blue));
    QVERIFY(near(shot.pixelColor(shot.width() - 10, shot.height() - 10), Qt::yellow));
}

void TestBackgroundForm::timedChange_data()
{
    QTest::addColumn<bool>("bgZv");
    QTest::newRow("with sound") << true;
    QTest::newRow("silent") << false;
}

void TestBackgroundForm::timedChange()
{
    QFETCH(bool, bgZv);
    QTemporaryDir dir;
    const QString home = makeHome(
        dir, 2, u"BGMAIN=2\r\nBGSMEN=2\r\nBGTIME=5\r\nBGRAND=0\r\nBGZV="_qs + QString::number(int(bgZv)) + u"\r\n"_qs);
    picture(home, 1);
    picture(home, 2);
    fixture::writeCp1251(home + u"bg/bg.wav"_qs, u"RIFF"_qs);
    Tester t(home);
    QCOMPARE(t.bg().shownPicture(), u"bg/bg01.jpg"_qs);
    QVERIFY(t.bg().timBg->isActive());
    QCOMPARE(t.bg().timBg->interval(), 5000);
    QSignalSpy played(&t.services.sound, &SoundPlayer::played);
    t.services.clock.advance(4);
    QCOMPARE(t.bg().shownPicture(), u"bg/bg01.jpg"_qs);
    t.services.clock.advance(1);
    QCOMPARE(t.bg().shownPicture(), u"bg/bg02.jpg"_qs);
    QCOMPARE(played.count(), bgZv ? 1 : 0);
    if (bgZv)
        QCOMPARE(played.first().first().toString(), home + u"bg/bg.wav"_qs);
    t.services.clock.advance(5);
    QCOMPARE(t.bg().shownPicture(), u"bg/bg01.jpg"_qs);
}

void TestBackgroundForm::keysAreSwallowed()
{
    QTemporaryDir dir;
    Tester t(makeHome(dir, 2, u"BGMAIN=1\r\n"_qs));
    QVERIFY(t.bg().isVisible());
    QVERIFY(!t.bg().imBg->isVisible()); // an empty cover
    QSignalSpy wanted(&t.bg(), &BackgroundForm::geometryWanted);
    QTest::keyClick(&t.bg(), Qt::Key_2);
    QTest::keyClick(&t.bg(), Qt::Key_F9);
    QTest::keyClick(&t.bg(), Qt::Key_Escape);
    QCOMPARE(t.form.run().current(), 1); // no key reached the question window
    QVERIFY(t.bg().isVisible());
    QTest::keyClick(&t.bg(), Qt::Key_F5);
    QCOMPARE(wanted.count(), 1);
}

void TestBackgroundForm::picturesOnButNoneFound()
{
    QTemporaryDir dir;
    Tester t(makeHome(dir, 2, u"BGMAIN=2\r\nBGSMEN=2\r\nBGTIME=3\r\n"_qs));
    QVERIFY(t.bg().isVisible());
    QVERIFY(t.bg().shownPicture().isEmpty());
    t.services.clock.advance(6);
    t.answer();
    t.answer();
    QTRY_VERIFY(!t.form.testForm()->isVisible());
    QVERIFY(!t.bg().isVisible());
    QVERIFY(t.form.resultText().contains(u"Петрова Анна"_qs));
    QVERIFY(t.services.dialogs.errors().isEmpty());
}

QTEST_MAIN(TestBackgroundForm)
#include "tst_backgroundform.moc"
