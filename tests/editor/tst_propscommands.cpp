// Covers the commands on the test's properties: the description, the comment window (trimmed,
// one line, line marks, preview, the copied mark), the analysis type, the save type through the
// shared chooser, and the additional information; each writes its key only after confirmation
// and only when it changed, keeps every other byte of test.ini, and does nothing without an
// open test file.
#include "CommForm.h"
#include "PropsCommands.h"
#include "PropsHarness.h"

#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Section AAA holds every property key the commands touch, followed by record 01; the tests
// compare the whole file byte for byte, so every key a command leaves alone must come back
// unchanged.
const QString kTestIni = u"[AAA]\r\nDESC=Столицы\r\nCOMM=Не перемешивать\r\nIMG=0\r\nRAZB=1\r\nBALLS=0\r\nTYPE=3\r\n"
                         u"DOPINF=0\r\n[01]\r\nSTS=+\r\nVPR=Столица Франции?\r\n"_qs;

// kTestIni with one value of section AAA replaced.
QString with(const QString &key, const QString &value)
{
    // Replaces from the first "key=" up to the next CRLF, so with(u"RAZB", u"3") turns
    // "RAZB=1\r\n" into "RAZB=3\r\n" and leaves all other bytes as in kTestIni.
    QString text = kTestIni;
    const qsizetype at = text.indexOf(key + u'=');
    const qsizetype end = text.indexOf(u"\r\n"_qs, at);
    return text.replace(at, end - at, key + u'=' + value);
}

} // namespace

class TestPropsCommands : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void description_data();
    void description();
    void commentWindow();
    void comment_data();
    void comment();
    void analysisType_data();
    void analysisType();
    void saveType_data();
    void saveType();
    void dopInf_data();
    void dopInf();
    void nothingWithoutTestFile();

private:
    void load();
    std::unique_ptr<PropsHarness> h;
};

// Runs before every test function and every data row, so each case starts from a fresh folder
// holding kTestIni and a context loaded from it.
void TestPropsCommands::init()
{
    h = std::make_unique<PropsHarness>(kTestIni);
    load();
}

// Copies the stored properties into the context, as the editor holds them after opening the test;
// the commands decide "unchanged" by comparing with these context values, so they must match the
// file.
void TestPropsCommands::load()
{
    const TestProperties p = TestFolder::readProperties(h->folder, Reading::Editor);
    h->ctx.description = p.desc;
    h->ctx.comment = p.comm;
    h->ctx.razb = p.razb;
    h->ctx.balls = p.balls;
    h->ctx.type = p.type;
    h->ctx.dopinf = p.dopinf;
}

// The harness must report itself clean; on failure the collected dialog errors become the message.
// Resetting it deletes the folder before the next init.
void TestPropsCommands::cleanup()
{
    QVERIFY2(h->clean(), qPrintable(h->services.dialogs.errors().join(u'\n')));
    h.reset();
}

void TestPropsCommands::description_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QStringList>("messages");
    using D = PropsCommands::Description;
    QTest::newRow("same text") << u"Столицы"_qs << u"Столицы"_qs << int(D::Unchanged) << QStringList();
    // A null entry stands for a cancelled input and ends like the same text: nothing is written
    // and no message is shown.
    QTest::newRow("cancelled") << u"Столицы"_qs << QString() << int(D::Unchanged) << QStringList();
    QTest::newRow("new text") << u"Столицы"_qs << u"Столицы Европы"_qs << int(D::Changed)
                              << QStringList{u"Описание изменено"_qs};
    // When the stored description was empty, a new one also asks for the test to be reopened, with
    // a second message.
    QTest::newRow("first description reopens")
        << QString() << u"Столицы Европы"_qs << int(D::Reopen)
        << QStringList{u"Описание изменено"_qs, u"Текущий тест будет переоткрыт."_qs};
}

void TestPropsCommands::description()
{
    QFETCH(QString, before);
    QFETCH(QString, entered);
    QFETCH(int, outcome);
    QFETCH(QStringList, messages);
    // The file and the context both start from the row's description; for the reopen row DESC is
    // stored empty.
    const QString start = with(u"DESC"_qs, before);
    fixture::writeCp1251(h->folder + u"test.ini"_qs, start);
    h->ctx.description = before;
    // Cleared first, so the last check shows whether the command itself marked the catalogue
    // stale.
    h->ctx.catalogueStale = false;
    QCOMPARE(int(PropsCommands::changeDescription(h->ctx, entered)), outcome);
    QCOMPARE(h->messages(), messages);
    // Both Changed and Reopen write DESC; only Unchanged leaves the starting bytes.
    const bool written = outcome != int(PropsCommands::Description::Unchanged);
    QCOMPARE(h->bytes(u"test.ini"_qs), cp1251::encode(written ? with(u"DESC"_qs, entered) : start));
    QCOMPARE(h->ctx.description, written ? entered : before);
    QCOMPARE(h->ctx.catalogueStale, written);
}

void TestPropsCommands::commentWindow()
{
    // The ® mark is how a stored comment separates its lines.
    h->ctx.comment = u"Строка 1®Строка 2"_qs;
    CommForm f(h->ctx);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.windowTitle(), u"Изменить комментарий теста ( от 0 до 510 симв.)"_qs);
    QCOMPARE(f.memComm->toPlainText(), u"Строка 1®Строка 2"_qs);
    screenshot::save(&f, u"commform"_qs);

    // Enter does not break the line; a pasted break becomes the line mark.
    f.memComm->moveCursor(QTextCursor::End);
    // Return adds nothing to the text, while the "\n" inserted as pasted text stays in the editor
    // until saving.
    QTest::keyClick(f.memComm, Qt::Key_Return);
    f.memComm->insertPlainText(u"\nСтрока 3"_qs);
    QCOMPARE(f.memComm->toPlainText(), u"Строка 1®Строка 2\nСтрока 3"_qs);

    QTest::mouseClick(f.butPrev, Qt::LeftButton);
    const auto windows = h->services.dialogs.calls(ScriptedDialogs::Kind::MessageWindow);
    QCOMPARE(windows.size(), 1);
    QCOMPARE(windows[0].title, u"Комментарий"_qs);
    // The preview turns both the ® mark and the pasted break into CRLF.
    QCOMPARE(windows[0].text, u"Строка 1\r\nСтрока 2\r\nСтрока 3"_qs);

    QTest::mouseClick(f.butCopyR, Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(), u"®"_qs);

    // Typing stops at 510 characters.
    f.memComm->setPlainText(QString(600, u'к'));
    QCOMPARE(f.memComm->toPlainText().size(), 510);

    // Leading and trailing spaces are trimmed and the pasted break is stored as ®; result 1 means
    // the window was accepted.
    f.memComm->setPlainText(u"  Строка 1®Строка 2\nСтрока 3   "_qs);
    QTest::mouseClick(f.butSave, Qt::LeftButton);
    QCOMPARE(f.result(), 1);
    QCOMPARE(f.comment(), u"Строка 1®Строка 2®Строка 3"_qs);
}

void TestPropsCommands::comment_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("stored");
    QTest::newRow("trimmed and written") << u"  Не перемешивать®Лимит 20 вопросов  "_qs << true << true
                                         << u"Не перемешивать®Лимит 20 вопросов"_qs;
    // Trailing spaces trimmed give back the stored "Не перемешивать", so nothing is written.
    QTest::newRow("the same comment after trimming") << u"Не перемешивать  "_qs << true << false << QString();
    QTest::newRow("cancelled") << u"Другой"_qs << false << false << QString();
    // Spaces alone trim to an empty comment, which is still a change and is written as an empty
    // COMM.
    QTest::newRow("emptied") << u"   "_qs << true << true << QString();
}

void TestPropsCommands::comment()
{
    QFETCH(QString, entry);
    QFETCH(bool, save);
    QFETCH(bool, written);
    QFETCH(QString, stored);
    // The form runs modally inside edit, so the entry and the button click are scheduled for when
    // it appears.
    whenShown<CommForm>([&](CommForm *f) {
        f->memComm->setPlainText(entry);
        QTest::mouseClick(save ? f->butSave : f->butCancel, Qt::LeftButton);
    });
    // edit returns whether COMM was written; the context keeps the old comment otherwise.
    QCOMPARE(CommForm::edit(h->ctx, nullptr), written);
    QCOMPARE(h->bytes(u"test.ini"_qs), cp1251::encode(written ? with(u"COMM"_qs, stored) : kTestIni));
    QCOMPARE(h->ctx.comment, written ? stored : u"Не перемешивать"_qs);
    QVERIFY(h->messages().isEmpty());
}

void TestPropsCommands::analysisType_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("stored");
    const QString ask = u"Изменить тип разбора результата для данного теста?"_qs;
    QTest::newRow("unchanged") << 1 << QString() << u"Тип разбора не изменен!"_qs << 1;
    QTest::newRow("changed to 3") << 3 << u"yes"_qs << ask << 3;
    QTest::newRow("declined") << 2 << u"no"_qs << ask << 1;
    // A value above 3 is stored as 3, so the confirmation is asked as for a change.
    QTest::newRow("above 3 becomes 3") << 9 << u"yes"_qs << ask << 3;
}

void TestPropsCommands::analysisType()
{
    QFETCH(int, value);
    QFETCH(QString, answer);
    QFETCH(QString, message);
    QFETCH(int, stored);
    // A scripted button is queued only for rows where the question is expected; the unchanged row
    // gets a message instead.
    if (!answer.isEmpty())
        h->services.dialogs.button(answer == u"yes" ? Answer::Yes : Answer::No);
    // Returns true exactly when the stored value differs from the file's RAZB=1; a declined row
    // keeps 1.
    QCOMPARE(PropsCommands::saveAnalysisType(h->ctx, value), stored != 1);
    QCOMPARE(h->messages(), QStringList{message});
    QCOMPARE(h->bytes(u"test.ini"_qs), cp1251::encode(with(u"RAZB"_qs, QString::number(stored))));
    QCOMPARE(h->ctx.razb, stored);
}

void TestPropsCommands::saveType_data()
{
    QTest::addColumn<int>("balls");
    QTest::addColumn<int>("picked"); // -1: cancelled
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("stored");
    QTest::newRow("the same type") << 0 << 3 << u"Тип теста не изменен"_qs << 3;
    QTest::newRow("cancelled") << 0 << -1 << QString() << 3;
    // With points not counted (balls 0), choosing type 5 adds a reminder after a carriage return;
    // with balls 2, or type 1, the plain message is shown.
    QTest::newRow("type 5 without points") << 0 << 5 << u"Изменения сохранены\rУстановите подсчет баллов."_qs << 5;
    QTest::newRow("type 5 with sums") << 2 << 5 << u"Изменения сохранены"_qs << 5;
    QTest::newRow("type 1 without points") << 0 << 1 << u"Изменения сохранены"_qs << 1;
}

void TestPropsCommands::saveType()
{
    QFETCH(int, balls);
    QFETCH(int, picked);
    QFETCH(QString, message);
    QFETCH(int, stored);
    h->ctx.balls = balls;
    // The chooser's answer is queued before the command opens it.
    picked < 0 ? h->services.dialogs.cancel() : h->services.dialogs.saveType(picked);
    // True only when the stored type differs from TYPE=3 in kTestIni.
    QCOMPARE(PropsCommands::changeSaveType(h->ctx), stored != 3);
    const auto chooser = h->services.dialogs.calls(ScriptedDialogs::Kind::ChooseSaveType);
    QCOMPARE(chooser.size(), 1);
    // The chooser is opened with the current type, carried in the call's title.
    QCOMPARE(chooser[0].title, u"3"_qs); // opened on the current type
    const auto boxes = h->services.dialogs.calls(ScriptedDialogs::Kind::Message);
    // A cancelled chooser shows no message box at all.
    QCOMPARE(boxes.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QCOMPARE(boxes[0].text, message);
    QCOMPARE(h->bytes(u"test.ini"_qs), cp1251::encode(with(u"TYPE"_qs, QString::number(stored))));
    QCOMPARE(h->ctx.type, stored);
}

void TestPropsCommands::dopInf_data()
{
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("question");
    // The wording depends on the current flag: set when it is off, clear when it is on.
    QTest::newRow("set") << false << true << u"Установить флажок дополнительной информации для данного теста?"_qs;
    QTest::newRow("clear") << true << true << u"Снять флажок дополнительной информации для данного теста?"_qs;
    QTest::newRow("declined") << false << false << u"Установить флажок дополнительной информации для данного теста?"_qs;
}

void TestPropsCommands::dopInf()
{
    QFETCH(bool, before);
    QFETCH(bool, yes);
    QFETCH(QString, question);
    const QString start = with(u"DOPINF"_qs, before ? u"1"_qs : u"0"_qs);
    fixture::writeCp1251(h->folder + u"test.ini"_qs, start);
    h->ctx.dopinf = before;
    yes ? h->services.dialogs.yes() : h->services.dialogs.no();
    QCOMPARE(PropsCommands::toggleDopInf(h->ctx), yes);
    QCOMPARE(h->messages(), QStringList{question});
    // The flag flips only on yes; a declined question keeps both the context and DOPINF as they
    // were.
    const bool now = yes ? !before : before;
    QCOMPARE(h->ctx.dopinf, now);
    QCOMPARE(h->bytes(u"test.ini"_qs), cp1251::encode(with(u"DOPINF"_qs, now ? u"1"_qs : u"0"_qs)));
}

void TestPropsCommands::nothingWithoutTestFile()
{
    // A test file path in a folder that does not exist: every command must give up before asking
    // anything.
    h->ctx.setTestFile(h->folder + u"пропал/test.ini"_qs);
    QCOMPARE(PropsCommands::changeDescription(h->ctx, u"Новое"_qs), PropsCommands::Description::Unchanged);
    QVERIFY(!PropsCommands::saveAnalysisType(h->ctx, 3));
    QVERIFY(!PropsCommands::changeSaveType(h->ctx));
    QVERIFY(!PropsCommands::toggleDopInf(h->ctx));
    QVERIFY(!CommForm::edit(h->ctx, nullptr));
    QVERIFY(h->services.dialogs.calls().isEmpty());
    // An empty path is checked the same way, and test.ini keeps the bytes of kTestIni throughout.
    h->ctx.setTestFile(QString());
    QVERIFY(!PropsCommands::toggleDopInf(h->ctx));
    QVERIFY(h->services.dialogs.calls().isEmpty());
    QCOMPARE(h->bytes(u"test.ini"_qs), cp1251::encode(kTestIni));
}

QTEST_MAIN(TestPropsCommands)
#include "tst_propscommands.moc"
