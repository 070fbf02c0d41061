// Covers where windows go on the screen: centring a size in the work area or across the
// screen, a designed size that does not fit, the size toggle between the normal bounds and the
// large state (work area or full screen) and back, and the question window's frame that both
// the tester and the editor's preview are built on (the main button in the middle of the
// bottom panel, a double click putting the window back).
#include "QuestionFrame.h"
#include "WindowPlace.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QtTest>

class TestWindowPlace : public QObject
{
    Q_OBJECT
private slots:
    void centred_data();
    void centred();
    void sizeToggle_data();
    void sizeToggle();
    void questionFrame();
};

void TestWindowPlace::centred_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("across");
    QTest::newRow("small, in the work area") << QSize(300, 200) << false;
    QTest::newRow("small, across the screen") << QSize(300, 200) << true;
    QTest::newRow("taller than the screen, across") << QSize(300, 5000) << true;
    QTest::newRow("larger than the screen") << QSize(5000, 5000) << false;
}

void TestWindowPlace::centred()
{
    QFETCH(QSize, size);
    QFETCH(bool, across);
    QWidget w;
    const QScreen *screen = WindowPlace::screenOf(&w);
    QVERIFY(screen);
    const QRect work = screen->availableGeometry();
    QCOMPARE(WindowPlace::workArea(&w), work);

    const QRect r =
        WindowPlace::centred(&w, size, across ? WindowPlace::Centre::ScreenAcross : WindowPlace::Centre::WorkArea);
    QCOMPARE(r.size(), size);
    const QRect middleOf = across ? screen->geometry() : work;
    QVERIFY(qAbs(r.center().x() - middleOf.center().x()) <= 1);
    if (across && size.height() > work.height())
        QCOMPARE(r.top(), 0); // the title bar never goes above the screen
    else
        QVERIFY(qAbs(r.center().y() - work.center().y()) <= 1);

    // The designed size within the screen: kept when it fits, cut to the work area where not.
    const QSize fitted = WindowPlace::fitted(&w, size);
    QCOMPARE(fitted, size.boundedTo(work.size()));
}

void TestWindowPlace::sizeToggle_data()
{
    QTest::addColumn<bool>("fullScreen");
    QTest::newRow("work area") << false;
    QTest::newRow("full screen") << true;
}

// Toggling goes large and back to the normal bounds; applying again puts back a window that
// was moved or maximised by other means, and a window that left its normal bounds through
// the toggle gets them back exactly.
void TestWindowPlace::sizeToggle()
{
    QFETCH(bool, fullScreen);
    QWidget w;
    w.setMinimumSize(100, 80);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    using Toggle = WindowPlace::SizeToggle;
    Toggle size(&w, fullScreen ? Toggle::Large::FullScreen : Toggle::Large::WorkArea);
    const QRect normal = WindowPlace::centred(&w, QSize(300, 200));
    size.setNormal(normal);
    size.apply();
    QTRY_COMPARE(w.geometry(), normal);

    size.toggle();
    QVERIFY(size.isLarge());
    if (fullScreen)
        QTRY_VERIFY(w.windowState() & Qt::WindowFullScreen);
    else
        QTRY_COMPARE(w.geometry(), WindowPlace::workArea(&w));

    size.toggle();
    QVERIFY(!size.isLarge());
    QTRY_COMPARE(w.geometry(), normal);
    QVERIFY(!(w.windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized)));

    w.move(w.pos() + QPoint(25, 15));
    w.setWindowState(Qt::WindowMaximized);
    size.apply();
    QTRY_COMPARE(w.geometry(), normal);
    QVERIFY(!(w.windowState() & Qt::WindowMaximized));

    // A window that places its bounds itself (a fixed-size window) gets them through `place`.
    QList<QRect> placed;
    size.place = [&placed](const QRect &bounds) { placed << bounds; };
    size.setLarge(false);
    QCOMPARE(placed, QList<QRect>{normal});
    if (!fullScreen) {
        size.setLarge(true);
        QCOMPARE(placed.last(), WindowPlace::workArea(&w));
    }
}

void TestWindowPlace::questionFrame()
{
    QWidget window;
    auto *frame = new QuestionFrame(&window, QStyle::SP_DialogOkButton, u"OK"_qs, u"butOK"_qs);
    QCOMPARE(window.findChild<QPushButton *>(u"butOK"_qs), frame->mainButton);
    QCOMPARE(frame->stbrPanels[0]->text(), u"Прошло: "_qs);
    QCOMPARE(frame->stbrPanels[2]->text(), u"Осталось: "_qs);
    const QSize designed = WindowPlace::fitted(&window, QuestionFrame::kDesignSize);
    QCOMPARE(window.minimumSize(), designed);
    QCOMPARE(frame->normalGeometry().size(), designed);

    // A wide control on one side does not move the main button out of the middle.
    auto *wide = new QPushButton(u"Очень длинная подпись кнопки слева"_qs, frame->panBottom);
    frame->bottomRow()->insertWidget(1, wide);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.resize(window.width() + 40, window.height());
    QTRY_VERIFY(qAbs(frame->mainButton->geometry().center().x() - frame->panBottom->rect().center().x()) <= 1);
    QVERIFY(!frame->mainButton->geometry().intersects(wide->geometry()));

    frame->toggleSize();
    QVERIFY(frame->fullScreen());
    QTRY_VERIFY(window.windowState() & Qt::WindowFullScreen);
    // A double click on the status bar applies the state again; then the size button returns.
    QTest::mouseDClick(frame->stbr, Qt::LeftButton);
    QVERIFY(frame->fullScreen());
    frame->restoreSize();
    QVERIFY(!frame->fullScreen());
    QTRY_COMPARE(window.geometry(), frame->normalGeometry());

    window.move(window.pos() + QPoint(30, 20));
    QTest::mouseDClick(frame->panBottom, Qt::LeftButton, {}, QPoint(4, 4));
    QTRY_COMPARE(window.geometry(), frame->normalGeometry());
}

QTEST_MAIN(TestWindowPlace)
#include "tst_windowplace.moc"
