// Covers the About box: which buttons it offers with and without links, and what "Справка"
// does with a help page that is there or missing.
#include "AboutBox.h"
#include "Screenshot.h"
#include "ShellActions.h"
#include "SoundPlayer.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// Each private slot is one test case, and each slot ending in _data supplies the rows that QFETCH
// reads in the slot of the same name without that suffix.
class TestAboutBox : public QObject
{
    Q_OBJECT
private slots:
    void buttons_data();
    void buttons();
    void help_data();
    void help();
    void escapeCloses();
};

void TestAboutBox::buttons_data()
{
    QTest::addColumn<bool>("links");
    QTest::newRow("links") << true;
    QTest::newRow("no links") << false;
}

void TestAboutBox::buttons()
{
    QFETCH(bool, links);
    // A silent player and a recording shell keep the test from making real sounds; the help test
    // reads the recorded calls and the beep count back from these two objects.
    SoundPlayer sound(SoundPlayer::Output::Silent);
    ShellActions shell(ShellActions::Mode::Record);
    const QString text = u"Тестирование\r\nVeritor v2.13\r\n---\r\nНастройки:\r\nCompID: 7"_qs;
    // The help path names a page that does not exist, so this test only looks at layout and never
    // presses "Справка".
    AboutBox box({text, u"/nowhere/Help/help.htm"_qs, links}, shell, sound);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    QCOMPARE(box.windowTitle(), u"О программе"_qs);
    // Not resizable: a resizable box got the window manager's resize strip under its buttons.
    QCOMPARE(box.minimumSize(), box.maximumSize());
    QCOMPARE(box.memo->toPlainText(), u"Тестирование\nVeritor v2.13\n---\nНастройки:\nCompID: 7"_qs);
    QCOMPARE(box.memo->focusPolicy(), Qt::NoFocus);
    QCOMPARE(box.butHelp->isVisible(), links);
    QCOMPARE(box.img->isVisible(), links);
    // The mail button also depends on the build's mailAddress(), so this check holds whether or
    // not the build has an address.
    QCOMPARE(box.butMail->isVisible(), links && !AboutBox::mailAddress().isEmpty());
    QVERIFY(box.butClose->isVisible());
    if (!box.butMail->isVisible()) {
        // "Закрыть" takes the corner where "E-Mail" would be.
        QVERIFY(box.butClose->geometry().right() >= box.panel->width() - 2);
    }
    screenshot::save(&box, links ? u"aboutbox"_qs : u"aboutbox-nolinks"_qs);
}

void TestAboutBox::help_data()
{
    QTest::addColumn<bool>("present");
    QTest::newRow("help page present") << true;
    QTest::newRow("help page missing") << false;
}

void TestAboutBox::help()
{
    QFETCH(bool, present);
    // QTemporaryDir removes its folder when it goes out of scope, so each row starts with an empty
    // home.
    QTemporaryDir home;
    const QString help = home.filePath(u"Help/help.htm"_qs);
    // Only the "present" row writes the page; the other row points the box at a path that was
    // never created.
    if (present) {
        QVERIFY(QDir(home.path()).mkpath(u"Help"_qs));
        QFile f(help);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<html></html>");
    }
    SoundPlayer sound(SoundPlayer::Output::Silent);
    ShellActions shell(ShellActions::Mode::Record);
    AboutBox box({u"x"_qs, help, true}, shell, sound);
    box.show();
    QTest::mouseClick(box.butHelp, Qt::LeftButton);

    // A missing page gives exactly one beep and no shell call; a present page gives no beep and
    // one "open" call whose target is the page's absolute path.
    QCOMPARE(sound.beepCount(), present ? 0 : 1);
    QCOMPARE(shell.calls().size(), present ? 1 : 0);
    if (present) {
        QCOMPARE(shell.calls().at(0).action, u"open"_qs);
        QCOMPARE(shell.calls().at(0).target, QFileInfo(help).absoluteFilePath());
    }
    QVERIFY(box.isVisible()); // help leaves the box open
}

void TestAboutBox::escapeCloses()
{
    SoundPlayer sound(SoundPlayer::Output::Silent);
    ShellActions shell(ShellActions::Mode::Record);
    // An empty help path is enough here because Escape never touches the help button.
    AboutBox box({u"x"_qs, {}, true}, shell, sound);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTest::keyClick(&box, Qt::Key_Escape);
    QVERIFY(!box.isVisible());
}

QTEST_MAIN(TestAboutBox)
#include "tst_aboutbox.moc"
