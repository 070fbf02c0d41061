// Covers the settings window: each save with its refusals and what it writes, the folder
// choice, CompID, the administrator password, the local/import switch that closes the program,
// F2 and the export mode at start, and a classroom sharing one ShareOpt folder.
#include "files/IniFile.h"
#include "Fixture.h"
#include "Services.h"
#include "settings/AdminPassword.h"
#include "SettingsForm.h"
#include "StartForm.h"
#include "TesterContext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

using Kind = ScriptedDialogs::Kind;

// One program folder with its CompID.ini and VeriOpt.ini.
struct Workstation
{
    // Members are built in declaration order, and this order is needed: home comes from prepare()
    // before anything else, ctx takes home and the services' handles, and form takes ctx.
    QString home;
    ScriptedServices services;
    TesterContext ctx;
    StartForm form;

    // Writes the files into the folder before the context is built, and returns home so it can
    // serve as the member initialiser.
    static QString prepare(const QString &home, const QString &compIni, const QString &optIni)
    {
        fixture::writeCp1251(home + u"CompID.ini"_qs, compIni);
        // A null optIni, which callers get by passing {}, leaves the program folder with no
        // VeriOpt.ini; the default argument writes a minimal [MAIN] with SWSIZE=0.
        if (!optIni.isNull())
            fixture::writeCp1251(home + u"VeriOpt.ini"_qs, optIni);
        QDir().mkpath(home + u"Testes"_qs);
        return home;
    }
    // exportEntry: what is typed into the export password prompt at start, when it comes.
    Workstation(const QString &dir, const QString &compIni, const QString &optIni = u"[MAIN]\r\nSWSIZE=0\r\n"_qs,
                const std::optional<QString> &exportEntry = std::nullopt)
        : home(prepare(dir, compIni, optIni))
        , ctx{home,
              {},
              {},
              StartStamp::at(QDateTime(QDate(2026, 3, 5), QTime(9, 7, 2))),
              false,
              false,
              services.services()}
        , form(ctx)
    {
        // The answer must be queued before startUp(), because the export password prompt comes
        // during start. An empty QString() is a typed empty entry, not a cancel, and it matches
        // when no password is set.
        if (exportEntry)
            services.dialogs.text(*exportEntry);
        form.startUp(0);
        // Fills the settings controls from the settings in force, so each test changes them from
        // what start-up read.
        settings().loadControls();
    }
    SettingsForm &settings() { return *form.settingsForm(); }
    ScriptedDialogs &dialogs() { return services.dialogs; }
    // Each call builds a new IniFile on the path, so a check after a save looks at the file as
    // that save left it.
    IniFile opt() const { return IniFile(home + u"VeriOpt.ini"_qs); }
    IniFile comp() const { return IniFile(home + u"CompID.ini"_qs); }
    // Gives the text of the latest Message-kind dialog, or an empty string when none has been
    // shown.
    QString lastMessage() const
    {
        const auto msgs = services.dialogs.calls(Kind::Message);
        return msgs.isEmpty() ? QString() : msgs.last().text;
    }
};

// Creates d/sub and returns it with exactly one trailing '/'. For example, sub "srv/ShareOpt"
// gives "<tmp>/srv/ShareOpt/", and an empty sub gives "<tmp>/".
QString dirOf(const QTemporaryDir &d, const QString &sub = {})
{
    const QString p = d.path() + u'/' + sub;
    QDir().mkpath(p);
    return p.endsWith(u'/') ? p : p + u'/';
}

} // namespace

class TestSettingsForm : public QObject
{
    Q_OBJECT
private slots:
    void examModeNeedsThePasswordToChange_data();
    void examModeNeedsThePasswordToChange();
    void saveMainRefusals_data();
    void saveMainRefusals();
    void saveMainWritesAndApplies();
    void folderChoice_data();
    void folderChoice();
    void savePathsChecksSelectedFolders();
    void exportOfLocalFoldersAsksFirst();
    void compIdChange_data();
    void compIdChange();
    void adminPassword();
    void switchToImportWritesAndCloses();
    void switchBackToLocalKeepsFolder();
    void f2BehindPassword();
    void exportModeAtFirstActivation_data();
    void exportModeAtFirstActivation();
    void classroomSharesOneFile();
};

void TestSettingsForm::examModeNeedsThePasswordToChange_data()
{
    QTest::addColumn<bool>("passwordSet");
    // The wrong-password row has one entry and two prompts: the first prompt takes the entry, and
    // the prompt that comes back is cancelled.
    QTest::addColumn<QStringList>("entries"); // typed into the prompt, then it is cancelled
    QTest::addColumn<int>("prompts");
    QTest::addColumn<bool>("changed");

    QTest::newRow("no password: changes at once") << false << QStringList{} << 0 << true;
    QTest::newRow("the right password") << true << QStringList{u"учитель"_qs} << 1 << true;
    QTest::newRow("a wrong password, then cancelled") << true << QStringList{u"ученик"_qs} << 2 << false;
    QTest::newRow("the prompt cancelled") << true << QStringList{} << 1 << false;
}

void TestSettingsForm::examModeNeedsThePasswordToChange()
{
    QFETCH(bool, passwordSet);
    QFETCH(QStringList, entries);
    QFETCH(int, prompts);
    QFETCH(bool, changed);
    QTemporaryDir dir;
    QString compIni = u"[ID]\r\nCOMPID=3\r\n"_qs;
    // Stores the hash of the password under AdminPassword::kIniKey, as the program itself would
    // store it.
    if (passwordSet)
        compIni += QString::fromLatin1(AdminPassword::kIniKey) + u'=' + AdminPassword::hash(u"учитель"_qs) + u"\r\n"_qs;
    Workstation w(dirOf(dir), compIni);
    SettingsForm &s = w.settings();
    QVERIFY(!s.cbExam->isChecked());
    for (const QString &entry : entries)
        w.dialogs().text(entry);
    // The cancel is queued after any entries, so in the wrong-password row it answers the second
    // prompt.
    if (passwordSet && !changed)
        w.dialogs().cancel();
    // Clicks inside the check box near its left edge, at mid-height, so the toggle goes through
    // the widget the way a user's click would.
    QTest::mouseClick(s.cbExam, Qt::LeftButton, {}, QPoint(8, s.cbExam->height() / 2));
    QCOMPARE(w.dialogs().calls(Kind::AdminPassword).size(), prompts);
    QCOMPARE(s.cbExam->isChecked(), changed);
    // Answers the save question, so the file and the context both show whether the change was
    // kept.
    w.dialogs().yes();
    s.saveMain();
    QVERIFY(w.dialogs().errors().isEmpty());
    QCOMPARE(w.ctx.settings.exam, changed);
    QCOMPARE(w.opt().readString(u"MAIN"_qs, u"EXAM"_qs), changed ? u"1"_qs : u"0"_qs);
}

void TestSettingsForm::saveMainRefusals_data()
{
    QTest::addColumn<QString>("compIni");
    QTest::addColumn<QList<int>>("ots");
    QTest::addColumn<QString>("expected"); // the last message shown
    QTest::addColumn<QString>("title"); // its caption, in Russian as the rest of the screen

    const QString local = u"[ID]\r\nCOMPID=3\r\n"_qs;
    // The two 20s do not rise from one mark to the next, so the percentage check refuses the save.
    QTest::newRow("own percentages 10 20 20 40")
        << local << QList<int>{10, 20, 20, 40}
        << u"Ошибка! Не выставлены проценты оценки.\rПроверьте, что они увеличиваются от оценки [1] к оценке [4]"_qs
        << u"Veritor"_qs;
    // These percentages rise (19, 39, 59, 79), so the refusal here can only come from import mode
    // being on without export mode.
    QTest::newRow("import mode without export mode")
        << u"[ID]\r\nCOMPID=3\r\nBIMP=1\r\nSTRIMP=/nowhere/ShareOpt/\r\n"_qs << QList<int>{19, 39, 59, 79}
        << u"Включен импорт настроек.\rСохранение в локальные настройки запрещено."_qs << u"Предупреждение"_qs;
}

void TestSettingsForm::saveMainRefusals()
{
    QFETCH(QString, compIni);
    QFETCH(QList<int>, ots);
    QFETCH(QString, expected);
    QFETCH(QString, title);
    QTemporaryDir dir;
    Workstation w(dirOf(dir), compIni);
    // A byte snapshot of the file; after the refusal it must be unchanged, byte for byte.
    const QByteArray before = fixture::readAll(w.home + u"VeriOpt.ini"_qs);
    SettingsForm &s = w.settings();
    s.cbPercentsOwn->setChecked(true);
    s.seOts1->setValue(ots[0]);
    s.seOts2->setValue(ots[1]);
    s.seOts3->setValue(ots[2]);
    s.seOts4->setValue(ots[3]);
    // Set so that the last check can show the refused save applied nothing to the context either.
    s.cbSkip->setChecked(true);
    s.saveMain();
    QCOMPARE(w.lastMessage(), expected);
    QCOMPARE(w.dialogs().calls(Kind::Message).last().title, title);
    // A refusal comes before the save question is ever asked.
    QVERIFY(w.dialogs().calls(Kind::Question).isEmpty());
    QCOMPARE(fixture::readAll(w.home + u"VeriOpt.ini"_qs), before);
    QVERIFY(!w.ctx.settings.skip);
}

void TestSettingsForm::saveMainWritesAndApplies()
{
    QTemporaryDir dir;
    Workstation w(dirOf(dir), u"[ID]\r\nCOMPID=3\r\n"_qs);
    SettingsForm &s = w.settings();
    s.cbCapt->setChecked(true);
    // The spaces around the caption are trimmed in what is written and in the window title.
    s.eCapt->setText(u"  Кабинет 12  "_qs);
    s.cbSkip->setChecked(true);
    // The partly checked state is stored as BTYPE=1, as checked below.
    s.cbButType->setCheckState(Qt::PartiallyChecked);
    s.cbBgMain->setCheckState(Qt::Checked);

    // No keeps everything as it was.
    w.dialogs().no();
    s.saveMain();
    // After No, not even a key is added to the file.
    QVERIFY(!w.opt().hasKey(u"MAIN", u"SKIP"));

    w.dialogs().yes();
    s.saveMain();
    QCOMPARE(w.dialogs().calls(Kind::Question).last().text, u"Сохранить основные настройки?"_qs);
    QCOMPARE(w.lastMessage(), u"Настройки сохранены"_qs);
    QCOMPARE(w.opt().readString(u"APP", u"CAPT"), u"Кабинет 12"_qs);
    QCOMPARE(w.opt().readInt(u"MAIN", u"BTYPE", -1), 1);
    QCOMPARE(w.opt().readInt(u"MAIN", u"SKIP", -1), 1);
    QCOMPARE(w.opt().readInt(u"MAIN", u"SWSIZE", -1), 0); // kept from the file read at start
    QVERIFY(w.ctx.settings.skip);
    QCOMPARE(w.form.windowTitle(), u"Кабинет 12"_qs);
    // No pictures in bg/: the backgrounds were switched off in the settings in force.
    QCOMPARE(w.opt().readInt(u"APP", u"BGMAIN", -1), 2);
    QCOMPARE(w.ctx.settings.bgMain, 0);
    QVERIFY(!w.opt().hasSection(u"EXP")); // no stamp outside export mode
    QVERIFY(w.dialogs().errors().isEmpty());
}

void TestSettingsForm::folderChoice_data()
{
    QTest::addColumn<QString>("sub");
    QTest::addColumn<bool>("accepted");
    // The last folder name must be Testes, compared without case; MyTestes only contains it, so it
    // is refused.
    QTest::newRow("Testes") << u"net/Testes"_qs << true;
    QTest::newRow("testes in lower case") << u"net/testes"_qs << true;
    QTest::newRow("MyTestes") << u"net/MyTestes"_qs << false;
}

void TestSettingsForm::folderChoice()
{
    QFETCH(QString, sub);
    QFETCH(bool, accepted);
    QTemporaryDir dir;
    Workstation w(dirOf(dir, u"pc"_qs), u"[ID]\r\nCOMPID=3\r\n"_qs);
    // The chooser may answer with backslashes and without the trailing separator.
    const QString chosen = QString(dir.path() + u'/' + sub).replace(u'/', u'\\');
    w.dialogs().text(chosen);
    w.settings().chooseFolder(SettingsRules::Folder::Tests);
    // The path as kept has '/' separators and a trailing '/', and it appears in the message even
    // when the choice is refused.
    const QString kept = dir.path() + u'/' + sub + u'/';
    QCOMPARE(w.dialogs().calls(Kind::ChooseFolder).first().title,
             u"Выберите папку Testes на локальном или сетевом компьютере"_qs);
    // A refused choice leaves no working path for the tests folder.
    QCOMPARE(w.settings().workingPath(SettingsRules::Folder::Tests), accepted ? kept : QString());
    QCOMPARE(w.lastMessage(), (accepted ? u"Папка выбрана!\r\nНажмите Сохранить для сохранения в файл настроек"_qs
                                        : u"Ошибка! Папка не выбрана"_qs)
                                  + u" Имя папки: \r\n"_qs + kept);
}

void TestSettingsForm::savePathsChecksSelectedFolders()
{
    QTemporaryDir dir;
    Workstation w(dirOf(dir, u"pc"_qs), u"[ID]\r\nCOMPID=3\r\n"_qs);
    SettingsForm &s = w.settings();
    const QString net = dirOf(dir, u"net/Testes"_qs);
    // The folder exists on disk but was never chosen in the window, and that alone is refused.
    QDir().mkpath(dir.path() + u"/net/Results"_qs);

    // A selected results folder that was never chosen: refused before any question.
    s.rbSelected[1]->setChecked(true);
    s.savePaths();
    QCOMPARE(w.lastMessage(), u"Ошибка! Несуществующая <выбранная> папка для результатов (Results)"_qs);
    QVERIFY(!w.opt().hasKey(u"PATH", u"STRDIRTEST"));

    // Results go back to local, so only the tests folder is still a selected one.
    s.rbLocal[1]->setChecked(true);
    // Given without its trailing '/'; the stored value below has one.
    w.dialogs().text(net.left(net.size() - 1));
    s.chooseFolder(SettingsRules::Folder::Tests);
    s.rbSelected[0]->setChecked(true);
    w.dialogs().yes();
    s.savePaths();
    QCOMPARE(w.lastMessage(), u"Настройки сохранены"_qs);
    QCOMPARE(w.opt().readString(u"PATH", u"STRDIRTEST"), net);
    QCOMPARE(w.opt().readInt(u"PATH", u"SELECTDIRTEST", 0), 1);
    // The default given here is 1, so the key must really have been written as 0.
    QCOMPARE(w.opt().readInt(u"PATH", u"SELECTDIRRESULT", 1), 0);
    QCOMPARE(w.ctx.settings.testsDir, net);
}

void TestSettingsForm::exportOfLocalFoldersAsksFirst()
{
    // In export mode a local folder is written into the shared file only after the extra question.
    QTemporaryDir dir;
    const QString share = dirOf(dir, u"srv/ShareOpt"_qs);
    // OWNEXP=2 together with an import folder named ShareOpt makes start ask for the export
    // password; the empty entry turns export mode on.
    Workstation w(dirOf(dir, u"pc"_qs), u"[ID]\r\nCOMPID=3\r\nOWNEXP=2\r\nBIMP=1\r\nSTRIMP="_qs + share + u"\r\n"_qs,
                  {}, QString());
    QVERIFY(w.ctx.exportMode); // no password set: the empty entry matches
    // Forgets the start-up prompt, so only the questions asked by savePaths() are counted.
    w.dialogs().clear();
    w.dialogs().no();
    w.settings().savePaths();
    const auto questions = w.dialogs().calls(Kind::Question);
    // Exactly one question: after No to the export warning, no save question follows.
    QCOMPARE(questions.size(), 1);
    QVERIFY(questions[0].text.startsWith(u"Вы уверены, что хотите экспортировать ЛОКАЛЬНЫЕ"_qs));
    QVERIFY(!QFile::exists(share + u"VeriOpt.ini"_qs));
}

void TestSettingsForm::compIdChange_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("stored");
    // Re-entering the stored CompID, or entering zero, keeps 3 and asks only the opening question.
    QTest::newRow("same CompID again") << 3 << 3;
    QTest::newRow("zero") << 0 << 3;
    QTest::newRow("new CompID") << 12 << 12;
}

void TestSettingsForm::compIdChange()
{
    QFETCH(int, value);
    QFETCH(int, stored);
    QTemporaryDir dir;
    Workstation w(dirOf(dir), u"[ID]\r\nCOMPID=3\r\n"_qs);
    SettingsForm &s = w.settings();
    w.dialogs().yes(); // "Вы уверены что хотите сменить уникальный идентификатор..."
    s.toggleCompIdTools();
    QVERIFY(!s.seCompID->isHidden());
    s.seCompID->setValue(value);
    // A second question ("save changes") comes only for a real change, so Yes is queued only then.
    if (stored != 3)
        w.dialogs().yes(); // "Сохранить изменения ID?"
    s.saveCompId();
    QCOMPARE(w.comp().readInt(u"ID", u"COMPID", -1), stored);
    QCOMPARE(w.ctx.identity.compId, stored);
    QCOMPARE(w.dialogs().calls(Kind::Question).size(), stored != 3 ? 2 : 1);
    QVERIFY(w.dialogs().errors().isEmpty());
    if (stored != 3)
        QCOMPARE(s.labCompID->text(), u"Comp ID = 12"_qs);
}

void TestSettingsForm::adminPassword()
{
    QTemporaryDir dir;
    Workstation w(dirOf(dir), u"[ID]\r\nCOMPID=3\r\n"_qs);
    SettingsForm &s = w.settings();
    auto stored = [&] { return w.comp().readString(u"ID", u"PARHASH"); };

    // No password yet: no old one is asked; the two entries must agree.
    w.dialogs().text(u"Сова7"_qs).text(u"Сова8"_qs);
    s.changeAdminPassword();
    QCOMPARE(w.lastMessage(), u"Пароли не совпадают. Пароль НЕ изменен"_qs);
    QVERIFY(stored().isEmpty());

    w.dialogs().text(u"Сова7"_qs).text(u"Сова7"_qs);
    s.changeAdminPassword();
    // While no password is set, changing it never asks for the old one.
    QVERIFY(w.dialogs().calls(Kind::AdminPassword).isEmpty());
    QVERIFY(stored().startsWith(u"$argon2id$"_qs)); // a salted hash, never the password itself
    QVERIFY(!fixture::readAll(w.home + u"CompID.ini"_qs).contains(cp1251::encode(u"Сова7"_qs)));
    QVERIFY(w.ctx.adminPasswordMatches(u"Сова7"_qs));
    // Once a password is set, an empty entry no longer matches.
    QVERIFY(!w.ctx.adminPasswordMatches(QString()));

    // A new one only after the old: a wrong entry and Cancel leave it as it was.
    const QString hash = stored();
    // A wrong old password is refused once, then the prompt is cancelled, so the stored hash stays
    // as it was.
    w.dialogs().text(u"сова7"_qs).cancel();
    s.changeAdminPassword();
    QCOMPARE(w.dialogs().refusedPasswords(), 1);
    QCOMPARE(stored(), hash);

    // The right old password and an empty new one remove it.
    w.dialogs().text(u"Сова7"_qs).text(QString());
    s.changeAdminPassword();
    QCOMPARE(w.lastMessage(), u"Пароль снят"_qs);
    QVERIFY(!w.comp().hasKey(u"ID", u"PARHASH"));
    QVERIFY(w.ctx.adminPasswordMatches(QString()));
    QVERIFY(w.dialogs().errors().isEmpty());
}

void TestSettingsForm::switchToImportWritesAndCloses()
{
    QTemporaryDir dir;
    const QString share = dirOf(dir, u"srv/ShareOpt"_qs);
    Workstation w(dirOf(dir, u"pc"_qs), u"[ID]\r\nCOMPID=3\r\nCOMPDESCR=Парта 3\r\n"_qs);
    SettingsForm &s = w.settings();
    s.rbImpNastr->setChecked(true);

    // A folder of another name is refused and nothing is written.
    w.dialogs().yes().text(dir.path() + u"/srv"_qs);
    s.applySettingsSource();
    QCOMPARE(w.lastMessage(), u"Ошибка! Папка ShareOpt не выбрана"_qs);
    QVERIFY(!w.comp().hasKey(u"ID", u"BIMP"));
    QVERIFY(!s.closeRequested());

    // A chosen path with backslashes and no trailing separator is stored with '/' and a trailing
    // '/'.
    w.dialogs().yes().text(share.left(share.size() - 1).replace(u'/', u'\\'));
    s.applySettingsSource();
    QCOMPARE(w.lastMessage(), u"Настройки изменены, перезапустите программу."_qs);
    QCOMPARE(w.comp().readInt(u"ID", u"BIMP", 0), 1);
    QCOMPARE(w.comp().readString(u"ID", u"STRIMP"), share);
    // Keys of CompID.ini that the switch does not touch survive the rewrite.
    QCOMPARE(w.comp().readString(u"ID", u"COMPDESCR"), u"Парта 3"_qs);
    QVERIFY(s.closeRequested());
    QVERIFY(w.ctx.identity.bImp);
    QVERIFY(w.dialogs().errors().isEmpty());
}

void TestSettingsForm::switchBackToLocalKeepsFolder()
{
    QTemporaryDir dir;
    const QString share = dirOf(dir, u"srv/ShareOpt"_qs);
    Workstation w(dirOf(dir, u"pc"_qs), u"[ID]\r\nCOMPID=3\r\nBIMP=1\r\nSTRIMP="_qs + share + u"\r\n"_qs, {});
    SettingsForm &s = w.settings();
    // BIMP=1 in CompID.ini selects the import radio button when the controls are loaded.
    QVERIFY(s.rbImpNastr->isChecked());

    // The same shared folder again is no change.
    w.dialogs().yes().yes().text(share);
    s.applySettingsSource();
    QCOMPARE(w.lastMessage(), u"Ошибка! Путь к папке ShareOpt не изменен!"_qs);

    s.rbLokNastr->setChecked(true);
    w.dialogs().yes();
    s.applySettingsSource();
    // Going back to local clears BIMP but keeps STRIMP, so the shared folder is still remembered.
    QCOMPARE(w.comp().readInt(u"ID", u"BIMP", -1), 0);
    QCOMPARE(w.comp().readString(u"ID", u"STRIMP"), share);
    QVERIFY(s.closeRequested());

    // The start window then closes without asking.
    w.form.show();
    w.dialogs().clear();
    // The zero-delay timer rejects the settings window as soon as events are processed after
    // settingsCommand() opens it.
    QTimer::singleShot(0, &s, [&s] { s.reject(); });
    w.settings().rbLokNastr->setChecked(true);
    w.form.settingsCommand();
    QVERIFY(!w.form.isVisible());
    QVERIFY(w.dialogs().calls(Kind::Question).isEmpty());
}

void TestSettingsForm::f2BehindPassword()
{
    QTemporaryDir dir;
    // PAR=1 puts F2 behind the administrator password prompt.
    Workstation w(dirOf(dir), u"[ID]\r\nCOMPID=3\r\n"_qs, u"[MAIN]\r\nPAR=1\r\nSWSIZE=0\r\n"_qs);
    w.form.show();
    bool opened = false;
    // Cancel in the prompt: nothing opens.
    w.dialogs().cancel();
    QTest::keyClick(&w.form, Qt::Key_F2);
    QCOMPARE(w.dialogs().calls(Kind::AdminPassword).last().title, u"Вход в настройки"_qs);
    QVERIFY(!w.settings().isVisible());

    // The right entry (none set: the empty one) opens the window on its first page.
    QTimer::singleShot(0, &w.settings(), [&] {
        opened = w.settings().isVisible();
        QCOMPARE(w.settings().page(), 0);
        w.settings().reject();
    });
    w.dialogs().text(QString());
    QTest::keyClick(&w.form, Qt::Key_F2);
    QVERIFY(opened);
}

void TestSettingsForm::exportModeAtFirstActivation_data()
{
    QTest::addColumn<int>("ownExp");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("shareOpt"); // STRIMP names a folder called ShareOpt
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("exportMode");
    // OWNEXP=2 always asks and 1 asks only with Shift held at start; 0 never asks, and neither
    // does any value when the import folder is not named ShareOpt.
    QTest::newRow("always, right password") << 2 << false << true << u"Ключ"_qs << true << true;
    QTest::newRow("always, cancelled") << 2 << false << true << QString() << true << false;
    QTest::newRow("shift held") << 1 << true << true << u"Ключ"_qs << true << true;
    QTest::newRow("shift not held") << 1 << false << true << u"Ключ"_qs << false << false;
    QTest::newRow("never") << 0 << true << true << u"Ключ"_qs << false << false;
    QTest::newRow("folder not named ShareOpt") << 2 << false << false << u"Ключ"_qs << false << false;
}

void TestSettingsForm::exportModeAtFirstActivation()
{
    QFETCH(int, ownExp);
    QFETCH(bool, shift);
    QFETCH(bool, shareOpt);
    QFETCH(QString, entry);
    QFETCH(bool, asked);
    QFETCH(bool, exportMode);
    QTemporaryDir dir;
    const QString share = dirOf(dir, shareOpt ? u"srv/ShareOpt"_qs : u"srv/Shared"_qs);
    const QString home = dirOf(dir, u"pc"_qs);
    fixture::writeCp1251(home + u"CompID.ini"_qs,
                         u"[ID]\r\nPARHASH="_qs + AdminPassword::hash(u"Ключ"_qs) + u"\r\n"_qs);
    ScriptedServices services;
    // An empty entry in the table means the prompt gets cancelled, not answered with an empty
    // string.
    if (entry.isEmpty())
        services.dialogs.cancel();
    else
        services.dialogs.text(entry);
    // Each write adds a key to the CompID.ini that already holds PARHASH.
    IniFile::write(home + u"CompID.ini"_qs, u"ID", u"COMPID", u"4"_qs);
    IniFile::write(home + u"CompID.ini"_qs, u"ID", u"OWNEXP", QString::number(ownExp));
    IniFile::write(home + u"CompID.ini"_qs, u"ID", u"BIMP", u"1"_qs);
    IniFile::write(home + u"CompID.ini"_qs, u"ID", u"STRIMP", share);
    TesterContext ctx{
        home, {}, {}, StartStamp::at(QDateTime(QDate(2026, 3, 5), QTime(9, 7, 2))), false, false, services.services()};
    StartForm form(ctx);
    // Must be set before startUp(), because the Shift check happens during start.
    form.setShiftAtStart(shift);
    form.startUp(0);
    QCOMPARE(!services.dialogs.calls(Kind::AdminPassword).isEmpty(), asked);
    if (asked)
        QCOMPARE(services.dialogs.calls(Kind::AdminPassword).first().title, u"Вход в экспорт настроек"_qs);
    QCOMPARE(ctx.exportMode, exportMode);
    // The form is never shown, so isVisibleTo(&form) is used: it tells whether the button would be
    // visible once the form is shown.
    QCOMPARE(form.sbExp->isVisibleTo(&form), exportMode);
    // Import mode is on in every row: the stamp line shows the shared file's stamp.
    QVERIFY(!form.settingsForm()->labExp->isHidden());

    if (exportMode) {
        // The export button leaves the export mode after its question.
        services.dialogs.yes();
        form.sbExp->click();
        QCOMPARE(services.dialogs.calls(Kind::Question).last().text, u"Выключить режим экспорта?"_qs);
        QVERIFY(!ctx.exportMode);
        QVERIFY(!form.sbExp->isVisibleTo(&form));
        QVERIFY(form.settingsForm()->labExp->isHidden());
    }
    QVERIFY(services.dialogs.errors().isEmpty());
}

void TestSettingsForm::classroomSharesOneFile()
{
    // Two program folders on one shared ShareOpt: the first exports, the second imports.
    QTemporaryDir dir;
    const QString share = dirOf(dir, u"srv/ShareOpt"_qs);
    const QString netTests = dirOf(dir, u"srv/Testes"_qs);
    const QString netResults = dirOf(dir, u"srv/Results"_qs);
    // The one test written here is why the second computer's list of folders has exactly one
    // entry.
    fixture::writeCp1251(netTests + u"Химия/t1/test.ini"_qs, u"[AAA]\r\nDESC=Кислоты\r\n[01]\r\nSTS=+\r\n"_qs);
    // The import part shared by both computers' CompID.ini: BIMP=1 and STRIMP naming the shared
    // folder.
    const QString identity = u"\r\nBIMP=1\r\nSTRIMP="_qs + share + u"\r\n"_qs;
    {
        // The block scope ends the first program before the second starts; OWNEXP=2 with an empty
        // entry starts it in export mode.
        Workstation first(dirOf(dir, u"pc1"_qs), u"[ID]\r\nCOMPID=1\r\nOWNEXP=2"_qs + identity, {}, QString());
        QVERIFY(first.ctx.exportMode);
        // Pins the clock so the export stamp in the shared file and on the stamp line is known.
        first.services.clock.setNow(QDateTime(QDate(2026, 3, 5), QTime(10, 15, 30)));
        SettingsForm &s = first.settings();
        s.cbArSort->setChecked(true);
        s.seLimitVopr->setValue(12);
        first.dialogs().yes(); // the import warning is shown; export mode goes on
        s.saveMain();
        QCOMPARE(first.dialogs().calls(Kind::Question).last().text,
                 u"Сохранить основные настройки?\rВнимание! Включен режим экспорта в ОБЩИЕ настройки"_qs);
        first.dialogs().text(netTests).text(netResults);
        s.chooseFolder(SettingsRules::Folder::Tests);
        s.chooseFolder(SettingsRules::Folder::Results);
        s.rbSelected[0]->setChecked(true);
        s.rbSelected[1]->setChecked(true);
        // The first Yes answers the extra question about local folder names, the second the save
        // itself.
        first.dialogs().yes().yes(); // local name lists: the extra question, then the save
        s.savePaths();
        QCOMPARE(first.lastMessage(), u"Настройки сохранены"_qs);
        // In export mode both saves go only to the shared VeriOpt.ini.
        QVERIFY(!QFile::exists(first.home + u"VeriOpt.ini"_qs)); // the local file stays untouched
        QCOMPARE(s.labExp->text(), u"Файл импорта изменен с CompID  =  1;  Дата = 05.03.2026 10:15:30"_qs);
        QVERIFY(first.dialogs().errors().isEmpty());
    }
    const IniFile shared(share + u"VeriOpt.ini"_qs);
    // The stamp keeps the exporting CompID followed by the pinned time.
    QCOMPARE(shared.readString(u"EXP", u"ID"), u"1;  Дата = 05.03.2026 10:15:30"_qs);

    // The second computer, in import mode without export, reads them and cannot save.
    Workstation second(dirOf(dir, u"pc2"_qs), u"[ID]\r\nCOMPID=2\r\nOWNEXP=1"_qs + identity, {});
    QVERIFY(!second.ctx.exportMode);
    QVERIFY(second.ctx.settingsFound);
    QVERIFY(second.ctx.settings.arSort);
    QCOMPARE(second.ctx.settings.limVpr, 12);
    QCOMPARE(second.ctx.settings.testsDir, netTests);
    // resultsDir takes the home folder because a local results folder would be resolved against
    // it.
    QCOMPARE(second.ctx.settings.resultsDir(second.home), netResults);
    QCOMPARE(second.form.comDir->count(), 1);
    const QByteArray before = fixture::readAll(share + u"VeriOpt.ini"_qs);
    SettingsForm &s = second.settings();
    QVERIFY(s.cbArSort->isChecked());
    s.cbArSort->setChecked(false);
    s.saveMain();
    s.savePaths();
    // Both saves are refused with a message each, and the shared file and the local folder stay
    // untouched.
    QCOMPARE(second.dialogs().calls(Kind::Message).size(), 2);
    QCOMPARE(second.lastMessage(), u"Включен импорт настроек.\rСохранение в локальные настройки запрещено."_qs);
    QCOMPARE(fixture::readAll(share + u"VeriOpt.ini"_qs), before);
    QVERIFY(!QFile::exists(second.home + u"VeriOpt.ini"_qs));
    QCOMPARE(s.labExp->text(), u"Файл импорта изменен с CompID  =  1;  Дата = 05.03.2026 10:15:30"_qs);
}

QTEST_MAIN(TestSettingsForm)
#include "tst_settingsform.moc"
