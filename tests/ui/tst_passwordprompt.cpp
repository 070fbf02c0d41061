// Covers the administrator password prompt: a wrong entry beeps and lets the user try again
// in an emptied field, the right one closes it, Escape gives up; and the prompt as the real
// Dialogs opens it, checked against a stored hash.
#include "PasswordPrompt.h"
#include "QtDialogs.h"
#include "Screenshot.h"
#include "settings/AdminPassword.h"
#include "ShellActions.h"
#include "SoundPlayer.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class TestPasswordPrompt : public QObject
{
    Q_OBJECT
private slots:
    void wrongThenRight();
    void escapeCancels();
    void throughQtDialogs();
};

void TestPasswordPrompt::wrongThenRight()
{
    const QString stored = AdminPassword::hash(u"Key7"_qs);
    int beeps = 0;
    PasswordPrompt prompt(u"Вход в настройки"_qs, [&](const QString &e) { return AdminPassword::verify(stored, e); });
    prompt.setBeep([&] { ++beeps; });
    prompt.show();
    QVERIFY(QTest::qWaitForWindowExposed(&prompt));
    QCOMPARE(prompt.windowTitle(), u"Введите пароль: "_qs);
    QCOMPARE(prompt.labPurpose->text(), u"Вход в настройки"_qs);
    QVERIFY(prompt.windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(prompt.ePar->echoMode(), QLineEdit::Password);

    QTest::keyClicks(prompt.ePar, u"key7"_qs); // wrong case
    QTest::keyClick(prompt.ePar, Qt::Key_Return);
    QVERIFY(prompt.isVisible());
    QCOMPARE(beeps, 1);
    QVERIFY(prompt.ePar->text().isEmpty());
    QVERIFY(prompt.ePar->hasFocus());

    QTest::keyClicks(prompt.ePar, u"Key7"_qs);
    screenshot::save(&prompt, u"passwordprompt"_qs);
    QTest::keyClick(prompt.ePar, Qt::Key_Return);
    QVERIFY(!prompt.isVisible());
    QCOMPARE(prompt.result(), int(QDialog::Accepted));
    QCOMPARE(beeps, 1);
}

void TestPasswordPrompt::escapeCancels()
{
    bool asked = false;
    PasswordPrompt prompt(u"Сменить тип сохранения теста"_qs, [&](const QString &) {
        asked = true;
        return true;
    });
    prompt.show();
    QVERIFY(QTest::qWaitForWindowExposed(&prompt));
    QTest::keyClicks(prompt.ePar, u"abc"_qs);
    QTest::keyClick(prompt.ePar, Qt::Key_Escape);
    QVERIFY(!prompt.isVisible());
    QCOMPARE(prompt.result(), int(QDialog::Rejected));
    QVERIFY(!asked); // Cancel checks nothing
}

void TestPasswordPrompt::throughQtDialogs()
{
    // No password set: the empty entry opens; a typed one is refused with the player's beep.
    SoundPlayer sound(SoundPlayer::Output::Silent);
    ShellActions shell(ShellActions::Mode::Record);
    QtDialogs dialogs(shell, sound);
    QStringList seen;
    QTimer::singleShot(0, [&] {
        auto *prompt = qobject_cast<PasswordPrompt *>(QApplication::activeModalWidget());
        QVERIFY(prompt);
        seen << prompt->labPurpose->text();
        QTest::keyClicks(prompt->ePar, u"x"_qs);
        QTest::keyClick(prompt->ePar, Qt::Key_Return);
        QTest::keyClick(prompt->ePar, Qt::Key_Return);
    });
    const bool ok = dialogs.adminPassword(u"Вход в экспорт настроек"_qs,
                                          [](const QString &e) { return AdminPassword::verify(QString(), e); });
    QVERIFY(ok);
    QCOMPARE(seen, QStringList{u"Вход в экспорт настроек"_qs});
    QCOMPARE(sound.beepCount(), 1);
}

QTEST_MAIN(TestPasswordPrompt)
#include "tst_passwordprompt.moc"
