// Covers the scripted Dialogs the window tests are built on: replies are taken in order, every
// call is logged as asked, and a script that does not match the program's questions is reported
// rather than answered by chance.
#include "ScriptedDialogs.h"

#include <QtTest>

class TestScriptedDialogs : public QObject
{
    Q_OBJECT
private slots:
    void repliesInOrderAndLog();
    void misfitsAndMissingRepliesAreReported();
    void adminPasswordTriesEachEntry();
    void saveTypeReportsOnlyChange();
};

void TestScriptedDialogs::repliesInOrderAndLog()
{
    ScriptedDialogs d;
    d.yes().cancel().text(u"Иванов"_qs).files({u"/a/1.log"_qs, u"/a/2.log"_qs});
    d.warning(QString(), u"Не найдено тестов!"_qs);
    QCOMPARE(d.question(u"Exit <Veritor>"_qs, u"Закрыть программу?"_qs, Buttons::YesNo, Icon::Warning, Answer::No),
             Answer::Yes);
    QCOMPARE(d.question(u"Veritor <Сохранить>"_qs, u"Сохранить результаты пройденного теста?"_qs, Buttons::YesNoCancel),
             Answer::Cancel);
    QCOMPARE(d.inputText(u"Имя"_qs, u"Фамилия:"_qs), std::optional<QString>(u"Иванов"_qs));
    QCOMPARE(d.openFiles(u"Открыть"_qs, u"/a"_qs, u"*.log"_qs), (QStringList{u"/a/1.log"_qs, u"/a/2.log"_qs}));

    QVERIFY(d.errors().isEmpty());
    QCOMPARE(d.pending(), 0);
    QCOMPARE(d.calls().size(), 5);
    const auto &warn = d.calls().at(0);
    QCOMPARE(warn.kind, ScriptedDialogs::Kind::Message);
    QCOMPARE(warn.icon, Icon::Warning);
    QCOMPARE(warn.text, u"Не найдено тестов!"_qs);
    const auto &exit = d.calls().at(1);
    QCOMPARE(exit.title, u"Exit <Veritor>"_qs);
    QCOMPARE(exit.icon, Icon::Warning);
    QCOMPARE(exit.defaultAnswer, Answer::No);
    QCOMPARE(d.calls(ScriptedDialogs::Kind::Question).at(1).buttons, Buttons::YesNoCancel);
}

void TestScriptedDialogs::misfitsAndMissingRepliesAreReported()
{
    ScriptedDialogs d;
    d.text(u"oops"_qs);
    // A text where Yes/No is asked: not taken as an answer; the question gets No.
    QCOMPARE(d.question(u"t"_qs, u"q"_qs), Answer::No);
    // Nothing left: Cancel where offered, nothing for inputs, no file.
    QCOMPARE(d.question(u"t"_qs, u"q2"_qs, Buttons::YesNoCancel), Answer::Cancel);
    QCOMPARE(d.inputText(u"t"_qs, u"p"_qs), std::nullopt);
    QVERIFY(d.openFile(u"t"_qs, {}, {}).isEmpty());
    QCOMPARE(d.errors().size(), 4);
    QVERIFY(d.errors().at(0).contains(u"does not fit question \"t\" (\"q\")"));
    QVERIFY(d.errors().at(1).contains(u"no reply"));
    // A cancel fits any call that takes a reply.
    d.clear();
    d.cancel().cancel();
    QCOMPARE(d.chooseFont(u"Шрифт"_qs, QFont()), std::nullopt);
    QVERIFY(d.chooseFolder(u"Папка"_qs, u"/tmp"_qs).isEmpty());
    QVERIFY(d.errors().isEmpty());
}

void TestScriptedDialogs::adminPasswordTriesEachEntry()
{
    ScriptedDialogs d;
    const auto right = [](const QString &e) { return e == u"Пароль"; };
    d.text(u"пароль"_qs).text(u"Пароль"_qs).text(u"unused"_qs);
    QVERIFY(d.adminPassword(u"Вход в настройки"_qs, right));
    QCOMPARE(d.refusedPasswords(), 1);
    QCOMPARE(d.calls(ScriptedDialogs::Kind::AdminPassword).size(), 2);
    QCOMPARE(d.last()->title, u"Вход в настройки"_qs);
    QCOMPARE(d.pending(), 1);

    d.clear();
    d.text(u"wrong"_qs).cancel();
    QVERIFY(!d.adminPassword(u"Разблокировать кнопку \"Начать тест\""_qs, right));
    QCOMPARE(d.refusedPasswords(), 1);
    QVERIFY(d.errors().isEmpty());
}

void TestScriptedDialogs::saveTypeReportsOnlyChange()
{
    ScriptedDialogs d;
    d.saveType(4).saveType(7).cancel();
    QCOMPARE(d.chooseSaveType(4), std::nullopt); // the current code again
    QCOMPARE(d.chooseSaveType(4), std::optional<int>(7));
    QCOMPARE(d.chooseSaveType(4), std::nullopt);
    QCOMPARE(d.calls(ScriptedDialogs::Kind::ChooseSaveType).at(0).title, u"4"_qs);
}

QTEST_MAIN(TestScriptedDialogs)
#include "tst_scripteddialogs.moc"
