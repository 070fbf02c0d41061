// Covers the question window through its keys, clicks and boxes: whole runs of every answer kind
// answered right, wrong and skipped; the time limit; stopping; records that fail to load; the
// answer order of EXOTV; the keys the typing box refuses; the layout of questions and answers.
#include "../ui/Screenshot.h"
#include "Fixture.h"

#include "files/TestFolder.h"
#include "RtfWriter.h"
#include "run/ReportComposer.h"
#include "run/ReportRecorder.h"
#include "run/TestRun.h"
#include "TesterContext.h"
#include "TestForm.h"

#include <memory>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

namespace {

// A record of test.ini; `extra` adds keys such as HEI1 or BLS.
QString record(int n, const QString &flg, int cnt, const QString &res, const QString &extra = {})
{
    return u"[%1]\r\nSTS=+\r\nVPR=Вопрос номер %2\r\nCNT=%3\r\nFLG=%4\r\nRES=%5\r\n"_qs.arg(TestFolder::section(n))
               .arg(n)
               .arg(cnt)
               .arg(flg, res)
           + extra;
}

QByteArray rtf(const QString &text)
{
    QTextDocument doc;
    doc.setPlainText(text);
    return RtfWriter().write(&doc);
}

void typeText(QWidget *w, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

// Sends a key the way the keyboard does: to the focused control of the active window, or into
// an open list.
void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(static_cast<QWidget *>(nullptr), key, mods);
}

// Scripted boxes that keep a question open for some seconds of the clock, as a participant
// who thinks before answering does.
class ThinkingDialogs : public ScriptedDialogs
{
public:
    explicit ThinkingDialogs(FixedClock &clock)
        : m_clock(clock)
    { }
    int secondsPerQuestion = 0;

protected:
    Answer askQuestion(const QString &title, const QString &text, Buttons buttons, Icon icon,
                       Answer defaultAnswer) override
    {
        m_clock.advance(secondsPerQuestion);
        return ScriptedDialogs::askQuestion(title, text, buttons, icon, defaultAnswer);
    }

private:
    FixedClock &m_clock;
};

// One test folder, a program folder with the run's sounds, scripted services and the window.
class Harness
{
public:
    // `records`: the sections of test.ini; `app`: app.ini; `props`: more keys of [AAA].
    explicit Harness(const QString &records, const QString &app = {}, const QString &props = {})
    {
        program = dir.path() + u"/prog/"_qs;
        for (const char *name : {"sndNext", "sndSkip", "sndSelect", "sndBook", "sndStop"})
            fixture::writeCp1251(program + u"sound/"_qs + QLatin1String(name) + u".wav"_qs, u"RIFF"_qs);
        folder = dir.path() + u"/Testes/История/test1"_qs;
        fixture::writeCp1251(folder + u"/test.ini"_qs,
                             u"[AAA]\r\nDESC=Проверочный тест\r\nBALLS=1\r\n"_qs + props + records);
        if (!app.isEmpty())
            fixture::writeCp1251(folder + u"/app.ini"_qs, app);
        for (int n = 1; n <= 9; ++n) {
            write(TestFolder::questionTextPath(folder, n), u"Q%1 Вопрос номер %1"_qs.arg(n));
            for (int k = 1; k <= 8; ++k)
                write(TestFolder::answerTextPath(folder, n, k), u"A%1.%2 Ответ %2"_qs.arg(n).arg(k));
        }
        ctx = std::make_unique<TesterContext>(
            TesterContext{.programDir = program,
                          .identity = {},
                          .settings = {},
                          .start = {},
                          .services = {dialogs, services.sound, services.shell, services.clock, services.printing}});
        form = std::make_unique<TestForm>(*ctx);
        QObject::connect(&services.sound, &SoundPlayer::played, form.get(),
                         [this](const QString &path) { sounds.append(QFileInfo(path).baseName()); });
        QObject::connect(form.get(), &TestForm::finished, form.get(), [this] { ++finished; });
    }

    static void write(const QString &path, const QString &text)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(rtf(text));
    }

    bool begin(int saveType = 1)
    {
        const int count = run.prepare(folder, TestFolder::readProperties(folder), saveType, options, services.clock);
        if (count == 0)
            return false;
        run.start(services.clock.now());
        form->begin(run, report, u"Иванов Иван, 7Б"_qs);
        return QTest::qWaitForWindowActive(form.get());
    }

    // Runs a script of keys: "1".."8", "kp1".."kp8" (keypad), "F9", "Pause", "type=text" into the
    // typing box, "m1=2" (list 1 opened by its key, line 2 taken in it by arrow keys and Enter).
    void keys(const QString &script)
    {
        for (const QString &token : script.split(u' ', Qt::SkipEmptyParts)) {
            if (token.startsWith(u"type="))
                typeText(form->answers->typingBox(), token.mid(5).replace(u'_', u' '));
            else if (token == u"F9")
                press(Qt::Key_F9);
            else if (token == u"Pause")
                press(Qt::Key_Pause);
            else if (token.startsWith(u"kp"))
                press(Qt::Key(Qt::Key_0 + token.mid(2).toInt()), Qt::KeypadModifier);
            else if (token.startsWith(u'm')) {
                const int list = token.mid(1, 1).toInt();
                press(Qt::Key(Qt::Key_0 + list));
                QTRY_VERIFY(form->answers->cmb[list - 1]->isOpen());
                press(Qt::Key_Home);
                for (int i = 0; i < token.mid(3).toInt(); ++i)
                    press(Qt::Key_Down);
                press(Qt::Key_Return);
                QTRY_VERIFY(!form->answers->cmb[list - 1]->isOpen());
            } else {
                press(Qt::Key(Qt::Key_0 + token.toInt()));
            }
        }
    }

    QString panel(int i) const { return form->stbrPanels[i]->text(); }
    QList<ScriptedDialogs::Call> calls(ScriptedDialogs::Kind kind) const { return dialogs.calls(kind); }

    QTemporaryDir dir;
    QString program, folder;
    ScriptedServices services;
    ThinkingDialogs dialogs{services.clock};
    std::unique_ptr<TesterContext> ctx;
    std::unique_ptr<TestForm> form;
    RunOptions options;
    TestRun run;
    ReportRecorder recorder;
    ReportComposer report{recorder};
    QStringList sounds;
    int finished = 0;
};

// The offscreen platform cannot raise windows or grab the keyboard for a list; it says so at
// every try, which only hides what matters in the output.
QtMessageHandler previousHandler = nullptr;
void quietPlatform(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!message.startsWith(u"This plugin does not support"))
        previousHandler(type, context, message);
}

const QString kMatchingApp = u"[01]\r\nSTV0=Москва\r\nSTV1=Париж\r\nSTV2=Берлин\r\n"_qs;

} // namespace

class TestTestForm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { previousHandler = qInstallMessageHandler(quietPlatform); }
    void answerKinds_data();
    void answerKinds();
    void answerRefused_data();
    void answerRefused();
    void timeLimit();
    void timeRunsOutUnderABox_data();
    void timeRunsOutUnderABox();
    void stopping_data();
    void stopping();
    void readError_data();
    void readError();
    void unseenQuestionNeverRight_data();
    void unseenQuestionNeverRight();
    void shuffledAnswersFollowTheScreen();
    void typingKeys_data();
    void typingKeys();
    void windowKeysAndSounds();
    void layout_data();
    void layout();
    void screenshots();
};

void TestTestForm::answerKinds_data()
{
    QTest::addColumn<QString>("records");
    QTest::addColumn<QString>("app");
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("wrong");
    QTest::addColumn<int>("skipped");
    QTest::addColumn<int>("unverifiable");
    QTest::addColumn<QString>("reported"); // a piece of the question's judgement in the report

    const QString f = record(1, u"F"_qs, 4, u"VNVNNNNN"_qs);
    const QString r = record(1, u"R"_qs, 3, u"NVNNNNNN"_qs);
    const QString s = record(1, u"S"_qs, 3, u"NNNNNNNN"_qs, u"SOOTV=102NNNNN\r\n"_qs);
    const QString v = record(1, u"V"_qs, 1, u"NNNNNNNN"_qs);
    const QString z = record(1, u"Z"_qs, 1, u"NNNNNNNN"_qs);
    const QString words = u"[01]\r\nSTV0=Ель\r\nSTV1=Сосна обыкновенная\r\n"_qs;
    const QString skip = u"#Нажата кнопка \"Пропустить\""_qs;

    QTest::newRow("F right") << f << QString() << "1 3 F9" << 1 << 0 << 0 << 0 << u"выбрали ответы номер:  1;  3; "_qs;
    QTest::newRow("F one mark missing") << f << QString() << "1 F9" << 0 << 1 << 0 << 0
                                        << u"выбрали ответы номер:  1; \n"_qs;
    QTest::newRow("F toggled off again") << f << QString() << "1 3 4 4 F9" << 1 << 0 << 0 << 0 << u"Правильно"_qs;
    QTest::newRow("F skipped") << f << QString() << "1 Pause" << 0 << 1 << 1 << 0 << skip;
    QTest::newRow("R right by keypad") << r << QString() << "kp2 F9" << 1 << 0 << 0 << 0
                                       << u"выбрали ответы номер:  2; "_qs;
    QTest::newRow("R wrong") << r << QString() << "2 1 F9" << 0 << 1 << 0 << 0 << u"выбрали ответы номер:  1; \n"_qs;
    QTest::newRow("R skipped") << r << QString() << "Pause" << 0 << 1 << 1 << 0 << skip;
    QTest::newRow("S right") << s << kMatchingApp << "m1=1 m2=0 m3=2 F9" << 1 << 0 << 0 << 0
                             << u"-> 1) Париж\n  -> 2) Москва\n  -> 3) Берлин"_qs;
    QTest::newRow("S wrong") << s << kMatchingApp << "m1=0 m2=1 m3=2 F9" << 0 << 1 << 0 << 0 << u"-> 1) Москва"_qs;
    QTest::newRow("S skipped") << s << kMatchingApp << "m1=1 Pause" << 0 << 1 << 1 << 0 << skip;
    QTest::newRow("V typed") << v << QString() << "type=_мой_ответ F9" << 0 << 0 << 0 << 1
                             << u"#Непроверяемый ввод с клавиатуры."_qs;
    QTest::newRow("V skipped") << v << QString() << "type=x Pause" << 0 << 0 << 1 << 0 << skip;
    QTest::newRow("Z right, any case, spaces") << z << words << "type=_еЛЬ_ F9" << 1 << 0 << 0 << 0 << u"Правильно"_qs;
    QTest::newRow("Z right, second word")
        << z << words << "type=Сосна_обыкновенная F9" << 1 << 0 << 0 << 0 << u"Правильно"_qs;
    QTest::newRow("Z wrong") << z << words << "type=Дуб F9" << 0 << 1 << 0 << 0 << u"Неправильно"_qs;
    QTest::newRow("Z skipped") << z << words << "type=Ель Pause" << 0 << 1 << 1 << 0 << skip;
}

// A one-question run answered by keys: the window's capture reaches the judgement, the report
// and the end message, and the window closes once.
void TestTestForm::answerKinds()
{
    QFETCH(QString, records);
    QFETCH(QString, app);
    QFETCH(QString, script);
    QFETCH(int, right);
    QFETCH(int, wrong);
    QFETCH(int, skipped);
    QFETCH(int, unverifiable);
    QFETCH(QString, reported);

    Harness h(records, app);
    h.options.skip = true;
    QVERIFY(h.begin());
    QCOMPARE(h.form->windowTitle(), u"Проверочный тест"_qs);
    QCOMPARE(h.form->gbTop->title(), u"Вопрос  1  из  1"_qs);
    QCOMPARE(h.panel(4), u"Иванов Иван, 7Б"_qs);
    if (script.contains(u"Pause"))
        h.dialogs.yes();

    h.keys(script);

    QCOMPARE(h.dialogs.errors(), QStringList());
    QCOMPARE(h.finished, 1);
    QVERIFY(!h.form->isVisible());
    QVERIFY(!h.form->running());
    const RunScore &score = h.run.score();
    QCOMPARE(score.answered, 1);
    QCOMPARE(score.right, right);
    QCOMPARE(score.wrong, wrong);
    QCOMPARE(score.skipped, skipped);
    QCOMPARE(score.unverifiable, unverifiable);
    QVERIFY2(h.recorder.text().contains(reported), qPrintable(h.recorder.text()));
    // The question box went into the report as it was on screen.
    QVERIFY(h.recorder.text().contains(u"Q1 "_qs));
    QCOMPARE(h.run.endState(), 1);

    const auto windows = h.calls(ScriptedDialogs::Kind::MessageWindow);
    QCOMPARE(windows.size(), 1);
    QCOMPARE(windows[0].title, u"Тест закончен!"_qs);
    QCOMPARE(windows[0].text, h.run.endMessage());
    QVERIFY(windows[0].text.startsWith(u"Получены ответы на 1 вопрос из 1"_qs));
    QCOMPARE(h.sounds.last(), u"sndStop"_qs);
    QCOMPARE(h.form->windowTitle(), QString());
    QVERIFY(h.form->butStartTest->isHidden());
}

void TestTestForm::answerRefused_data()
{
    QTest::addColumn<QString>("records");
    QTest::addColumn<QString>("app");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("message");

    const QString s = record(1, u"S"_qs, 2, u"NNNNNNNN"_qs, u"SOOTV=10NNNNNN\r\n"_qs);
    QTest::newRow("F nothing ticked") << record(1, u"F"_qs, 3, u"VNNNNNNN"_qs) << QString() << "1 1 F9"
                                      << u" Выберите варианты ответа."_qs;
    QTest::newRow("R nothing selected") << record(1, u"R"_qs, 3, u"VNNNNNNN"_qs) << QString() << "F9"
                                        << u" Выберите варианты ответа."_qs;
    QTest::newRow("S one list left") << s << kMatchingApp << "m1=1 F9" << u" Выберите варианты ответа."_qs;
    QTest::newRow("S empty line inside the list")
        << s << u"[01]\r\nSTV0=один\r\nSTV2=три\r\n"_qs << "m1=0 m2=1 F9" << u" Выберите варианты ответа."_qs;
    QTest::newRow("S same line twice") << s << kMatchingApp + u"STVORIG=1\r\n"_qs << "m1=0 m2=0 F9"
                                       << u"Выбранные соответствия должны различаться."_qs;
    QTest::newRow("Z nothing typed") << record(1, u"Z"_qs, 1, u"NNNNNNNN"_qs) << u"[01]\r\nSTV0=Ель\r\n"_qs
                                     << "type=___ F9" << u" Введите ответ с клавиатуры."_qs;
    QTest::newRow("V initial text unchanged")
        << record(1, u"V"_qs, 1, u"NNNNNNNN"_qs) << QString() << "F9" << u" Введите ответ с клавиатуры."_qs;
}

// The answer command keeps the question on screen until there is an answer to judge, says why
// in an information box with its beep, and the clock goes on.
void TestTestForm::answerRefused()
{
    QFETCH(QString, records);
    QFETCH(QString, app);
    QFETCH(QString, script);
    QFETCH(QString, message);

    Harness h(records + record(2, u"F"_qs, 2, u"VNNNNNNN"_qs), app);
    QVERIFY(h.begin());
    const int beeps = h.services.sound.beepCount();
    h.keys(script);

    const auto boxes = h.calls(ScriptedDialogs::Kind::Message);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, message);
    QCOMPARE(boxes[0].icon, Icon::Information);
    QCOMPARE(h.services.sound.beepCount(), beeps + 1);
    QCOMPARE(h.run.current(), 1);
    QCOMPARE(h.run.score().answered, 0);
    QVERIFY(h.form->running());
    if (h.run.question().typed())
        QCOMPARE(QApplication::focusWidget(), h.form->answers->typingBox());

    // Without "Звук выбора" the box opens silently.
    press(Qt::Key_F2);
    press(Qt::Key_F9);
    QCOMPARE(h.calls(ScriptedDialogs::Kind::Message).size(), 2);
    QCOMPARE(h.services.sound.beepCount(), beeps + 1);
}

// A one-minute limit: the first tick shows 0 seconds gone and the whole minute left, the 61st
// ends the run; the question on screen then is neither judged nor counted.
void TestTestForm::timeLimit()
{
    Harness h(record(1, u"F"_qs, 2, u"VNNNNNNN"_qs) + record(2, u"F"_qs, 2, u"VNNNNNNN"_qs));
    h.options.limTime = true;
    h.options.cntTime = 1;
    QVERIFY(h.begin());
    QCOMPARE(h.panel(0), u"Прошло: "_qs);
    QCOMPARE(h.panel(1), u"-"_qs);
    QCOMPARE(h.panel(2), u"Осталось: "_qs);
    QCOMPARE(h.panel(3), u"-"_qs);

    h.services.clock.advance(1);
    QCOMPARE(h.panel(1), u"0 сек "_qs);
    QCOMPARE(h.panel(3), u"1 мин  0 сек "_qs);
    h.keys(u"1 F9"_qs);
    h.services.clock.advance(59);
    QCOMPARE(h.panel(1), u"59 сек "_qs);
    QCOMPARE(h.panel(3), u"1 сек "_qs);
    QVERIFY(h.form->running());
    h.keys(u"1"_qs); // chosen but not answered when the time runs out

    h.services.clock.advance(1);
    QCOMPARE(h.finished, 1);
    QVERIFY(!h.form->isVisible());
    QCOMPARE(h.run.endState(), 2);
    QCOMPARE(h.run.score().answered, 1);
    QCOMPARE(h.run.score().right, 1);
    QVERIFY(!h.recorder.text().contains(u"Вопрос: 2"_qs));
    // The clock stopped with the run.
    h.services.clock.advance(5);
    QCOMPARE(h.run.elapsed(), 60);
    QCOMPARE(h.calls(ScriptedDialogs::Kind::MessageWindow).size(), 1);
}

void TestTestForm::timeRunsOutUnderABox_data()
{
    QTest::addColumn<bool>("stop"); // the box is the stop question, else the skip question
    QTest::newRow("skip question") << false;
    QTest::newRow("stop question") << true;
}

// The clock goes on while a box is open. When the time runs out under it, the run ends there;
// the participant's late Yes must neither judge a question nor end the run a second time.
void TestTestForm::timeRunsOutUnderABox()
{
    QFETCH(bool, stop);
    Harness h(record(1, u"F"_qs, 2, u"VNNNNNNN"_qs) + record(2, u"F"_qs, 2, u"VNNNNNNN"_qs));
    h.options.limTime = true;
    h.options.cntTime = 1;
    h.options.skip = true;
    QVERIFY(h.begin());
    h.services.clock.advance(30);
    h.keys(u"1"_qs);
    h.dialogs.secondsPerQuestion = 40;
    h.dialogs.yes();
    if (stop)
        h.form->close();
    else
        press(Qt::Key_Pause);

    QCOMPARE(h.finished, 1);
    QCOMPARE(h.run.endState(), 2);
    QCOMPARE(h.run.score().answered, 0);
    QCOMPARE(h.run.score().skipped, 0);
    QCOMPARE(h.calls(ScriptedDialogs::Kind::MessageWindow).size(), 1);
    QVERIFY(!h.form->isVisible());
    QVERIFY(!h.recorder.text().contains(u"Вопрос: 1"_qs));
}

void TestTestForm::stopping_data()
{
    QTest::addColumn<bool>("fromStartWindow");
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("window closed, stop refused") << false << false;
    QTest::newRow("window closed, stop confirmed") << false << true;
    QTest::newRow("program closed, stop refused") << true << false;
    QTest::newRow("program closed, stop confirmed") << true << true;
}

// Closing the window while the clock runs asks first, with No as the default; No keeps the run
// and its clock as they were, Yes ends the run without judging the question on screen.
void TestTestForm::stopping()
{
    QFETCH(bool, fromStartWindow);
    QFETCH(bool, confirmed);

    Harness h(record(1, u"R"_qs, 2, u"VNNNNNNN"_qs) + record(2, u"R"_qs, 2, u"VNNNNNNN"_qs));
    QVERIFY(h.begin());
    h.services.clock.advance(3);
    h.keys(u"1 F9 2"_qs);
    confirmed ? h.dialogs.yes() : h.dialogs.no();
    if (fromStartWindow)
        h.form->requestStop();
    else
        h.form->close();

    const auto asked = h.calls(ScriptedDialogs::Kind::Question);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].text, u"Тест не закончен!\rВы хотите остановить тест?"_qs);
    QCOMPARE(asked[0].defaultAnswer, Answer::No);
    QCOMPARE(asked[0].icon, Icon::Question);
    if (!confirmed) {
        QVERIFY(h.form->isVisible());
        QVERIFY(h.form->running());
        QCOMPARE(h.finished, 0);
        QCOMPARE(h.panel(1), u"2 сек "_qs);
        h.services.clock.advance(1);
        QCOMPARE(h.panel(1), u"3 сек "_qs);
        h.keys(u"F9"_qs); // the choice made before the question is still there
        QCOMPARE(h.run.score().wrong, 1);
        QCOMPARE(h.finished, 1);
        return;
    }
    QCOMPARE(h.finished, 1);
    QVERIFY(!h.form->isVisible());
    QVERIFY(!h.form->running());
    QCOMPARE(h.run.endState(), 0);
    QCOMPARE(h.run.score().answered, 1);
    QVERIFY(h.calls(ScriptedDialogs::Kind::MessageWindow)[0].text.startsWith(u"Получены ответы на 1 вопрос из 2"_qs));
    // Closed for good: a second close asks nothing.
    h.form->close();
    QCOMPARE(h.calls(ScriptedDialogs::Kind::Question).size(), 1);
}

void TestTestForm::readError_data()
{
    QTest::addColumn<QString>("broken");
    QTest::addColumn<QString>("app");
    QTest::addColumn<int>("listsShown"); // matching lists on screen for the broken record

    QTest::newRow("R with one answer") << record(1, u"R"_qs, 1, u"VNNNNNNN"_qs) << QString() << 0;
    QTest::newRow("F without a correct mark") << record(1, u"F"_qs, 3, u"NNNNNNNN"_qs) << QString() << 0;
    QTest::newRow("unknown count") << record(1, u"F"_qs, 9, u"VNNNNNNN"_qs) << QString() << 0;
    QTest::newRow("S with one line") << record(1, u"S"_qs, 2, u"NNNNNNNN"_qs, u"SOOTV=00NNNNNN\r\n"_qs)
                                     << u"[01]\r\nSTV0=один\r\n"_qs << 2;
}

// A record that fails its checks shows the read error, writes it into the report, switches the
// scoring off, and the participant still moves on with the answer command.
void TestTestForm::readError()
{
    QFETCH(QString, broken);
    QFETCH(QString, app);
    QFETCH(int, listsShown);

    Harness h(broken + record(2, u"F"_qs, 2, u"VNNNNNNN"_qs, u"BLS=5\r\n"_qs), app);
    QVERIFY(h.begin());
    QCOMPARE(h.form->RxVopr->toPlainText(), u"Ошибка чтения вопроса!"_qs);
    QCOMPARE(h.form->gbTop->title(), u"Вопрос  1  из  2"_qs);
    QVERIFY(h.recorder.text().contains(u"---------\n Ошибка чтения вопроса 1"_qs));
    QCOMPARE(h.run.score().scoring, Scoring::None);
    int lists = 0;
    for (const MatchBox *c : h.form->answers->cmb)
        lists += c->isVisibleTo(h.form.get()) ? 1 : 0;
    QCOMPARE(lists, listsShown);

    h.keys(u"F9"_qs);
    QCOMPARE(h.run.current(), 2);
    // Scoring stays off: no points note for the good record.
    QCOMPARE(h.form->gbTop->title(), u"Вопрос  2  из  2"_qs);
    QCOMPARE(h.form->RxVopr->toPlainText(), u"Q2 Вопрос номер 2"_qs);
    h.keys(u"1 F9"_qs);
    QCOMPARE(h.finished, 1);
    QCOMPARE(h.run.score().answered, 2);
    // The broken question still has its block in the report.
    QVERIFY(h.recorder.text().contains(u"Вопрос: 1"_qs));
}

void TestTestForm::unseenQuestionNeverRight_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("script"); // the first answered right, then the broken one as it stands
    QTest::newRow("after R, nothing chosen") << record(1, u"R"_qs, 3, u"NVNNNNNN"_qs) << u"2 F9 F9"_qs;
    QTest::newRow("after R, a choice left") << record(1, u"R"_qs, 3, u"NVNNNNNN"_qs) << u"2 F9 1 F9"_qs;
    QTest::newRow("after F, nothing ticked") << record(1, u"F"_qs, 3, u"VNNNNNNN"_qs) << u"1 F9 F9"_qs;
}

// A second question that fails to load keeps the controls of the first and a key of zeros.
// Without the fix an answer with nothing chosen matched that key and counted right; now the
// question the participant could not see counts wrong, and the report still has its block.
void TestTestForm::unseenQuestionNeverRight()
{
    QFETCH(QString, first);
    QFETCH(QString, script);
    Harness h(first + record(2, u"R"_qs, 9, u"NVNNNNNN"_qs));
    QVERIFY(h.begin());
    h.keys(script.left(4));
    QCOMPARE(h.form->RxVopr->toPlainText(), u"Ошибка чтения вопроса!"_qs);
    h.keys(script.mid(5));
    QCOMPARE(h.finished, 1);
    QCOMPARE(h.run.score().answered, 2);
    QCOMPARE(h.run.score().right, 1);
    QCOMPARE(h.run.score().wrong, 1);
    const QString report = h.recorder.text();
    QVERIFY(report.contains(u"---------\n Ошибка чтения вопроса 2"_qs));
    QVERIFY(report.contains(u"Вопрос: 2"_qs));
    QCOMPARE(report.count(u"Неправильно"_qs), 1);
    QCOMPARE(report.count(u"Правильно"_qs), 1);
}

// With shuffled answers the number keys follow the screen: key 1 takes the answer shown first,
// whichever number it has in the file.
void TestTestForm::shuffledAnswersFollowTheScreen()
{
    Harness h(record(1, u"R"_qs, 4, u"NNVNNNNN"_qs, u"BLS=10\r\n"_qs));
    h.options.exOtv = true;
    h.services.clock.queueRandom({2, 1, 2, 3}); // order 3, 2, 1, 4
    QVERIFY(h.begin());
    QCOMPARE(h.run.question().order, (QList<int>{3, 2, 1, 4}));
    AnswerPanel *a = h.form->answers;
    QCOMPARE(a->RxOtv[2]->y(), 8);
    QCOMPARE(a->rbOtv[2]->y(), 8);
    QVERIFY(a->RxOtv[1]->y() < a->RxOtv[0]->y());
    QCOMPARE(a->RxOtv[2]->toPlainText(), u"A1.3 Ответ 3"_qs);
    QCOMPARE(h.form->gbTop->title(), u"Вопрос  1  из  1.  Баллов за ответ: 10"_qs);

    h.keys(u"1"_qs);
    QVERIFY(a->rbOtv[2]->isChecked());
    h.keys(u"F9"_qs);
    QCOMPARE(h.run.score().right, 1);
    QCOMPARE(h.run.score().gained, 10);
}

void TestTestForm::typingKeys_data()
{
    QTest::addColumn<QString>("flg");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("swallowed");

    const int ctrl = Qt::ControlModifier;
    QTest::newRow("Z Enter") << "Z" << int(Qt::Key_Return) << 0 << true;
    QTest::newRow("Z keypad Enter") << "Z" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    QTest::newRow("V Enter breaks the line") << "V" << int(Qt::Key_Return) << 0 << false;
    QTest::newRow("Z Insert") << "Z" << int(Qt::Key_Insert) << 0 << true;
    QTest::newRow("V Shift+Insert") << "V" << int(Qt::Key_Insert) << int(Qt::ShiftModifier) << true;
    QTest::newRow("Z Ctrl+A") << "Z" << int(Qt::Key_A) << ctrl << true;
    QTest::newRow("Z Ctrl+C") << "Z" << int(Qt::Key_C) << ctrl << true;
    QTest::newRow("V Ctrl+V") << "V" << int(Qt::Key_V) << ctrl << true;
    QTest::newRow("Z Ctrl+X") << "Z" << int(Qt::Key_X) << ctrl << true;
    QTest::newRow("Z Ctrl+Shift+V") << "Z" << int(Qt::Key_V) << int(Qt::ControlModifier | Qt::ShiftModifier) << true;
    QTest::newRow("Z Ctrl+Z is undo") << "Z" << int(Qt::Key_Z) << ctrl << false;
    QTest::newRow("Z digit is typed") << "Z" << int(Qt::Key_5) << 0 << false;
}

// The typing box refuses the keys that copy, paste, select all or (for a checked word) break
// the line, with a beep; everything else is typing, digits included.
void TestTestForm::typingKeys()
{
    QFETCH(QString, flg);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, swallowed);

    Harness h(record(1, flg, 1, u"NNNNNNNN"_qs), u"[01]\r\nSTV0=слово\r\n"_qs);
    QVERIFY(h.begin());
    TextBox *box = h.form->answers->typingBox();
    QCOMPARE(QApplication::focusWidget(), box);
    QVERIFY(!box->isReadOnly());
    QCOMPARE(box->toPlainText(), flg == u"Z" ? QString() : u"A1.1 Ответ 1"_qs);
    typeText(box, u"ab"_qs);
    const QString before = box->toPlainText();
    const int beeps = h.services.sound.beepCount();

    QTest::keyClick(box, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(h.services.sound.beepCount() - beeps, swallowed ? 1 : 0);
    if (swallowed)
        QCOMPARE(box->toPlainText(), before);
    else
        QVERIFY(box->toPlainText() != before);
    QVERIFY(h.form->running());
    QCOMPARE(h.run.current(), 1);

    // Whatever the route (menu, middle button, drop), nothing is pasted into the box.
    QApplication::clipboard()->setText(u"подсказка"_qs);
    box->paste();
    QVERIFY(!box->toPlainText().contains(u"подсказка"_qs));
}

// The window's own keys, the click on an answer box and the sounds of "Звук выбора".
void TestTestForm::windowKeysAndSounds()
{
    const QString tall = u"HEI1=400\r\nHEI2=400\r\nHEI3=400\r\n"_qs;
    Harness h(u"[01]\r\nSTS=+\r\nVPR=Описание®вторая строка\r\nCNT=3\r\nFLG=F\r\nRES=VNNNNNNN\r\n"_qs + tall
                  + record(2, u"F"_qs, 2, u"VNNNNNNN"_qs) + record(3, u"F"_qs, 2, u"VNNNNNNN"_qs),
              QString(), u"DOPINF=1\r\n"_qs);
    h.options.skip = true;
    QVERIFY(h.begin());
    TestForm &form = *h.form;
    AnswerPanel *a = form.answers;
    QVERIFY(form.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(form.sbSkip->isVisible());
    QVERIFY(form.sbDopInf->isVisible());
    QVERIFY(form.cbZv->isChecked());
    QCOMPARE(QApplication::focusWidget(), form.gbRx);

    // A number without an answer beeps and chooses nothing.
    int beeps = h.services.sound.beepCount();
    h.keys(u"4"_qs);
    QCOMPARE(h.services.sound.beepCount(), beeps + 1);
    QCOMPARE(h.sounds, QStringList());

    // Choosing plays the select sound; F2 silences it.
    h.keys(u"2"_qs);
    QVERIFY(a->ch[1]->isChecked());
    QCOMPARE(h.sounds, QStringList{u"sndSelect"_qs});
    press(Qt::Key_F2);
    QVERIFY(!form.cbZv->isChecked());
    h.keys(u"2"_qs);
    QVERIFY(!a->ch[1]->isChecked());
    QCOMPARE(h.sounds.size(), 1);
    press(Qt::Key_F2);

    // A click on an answer box chooses its answer and gives the focus back to the answers.
    QTest::mouseClick(a->RxOtv[2]->viewport(), Qt::LeftButton);
    QVERIFY(a->ch[2]->isChecked());
    QCOMPARE(QApplication::focusWidget(), form.gbRx);
    // The check box itself changes the usual way, silently.
    h.sounds.clear();
    QTest::mouseClick(a->ch[2], Qt::LeftButton);
    QVERIFY(!a->ch[2]->isChecked());
    QCOMPARE(h.sounds, QStringList());

    // F7 and F8 scroll a line; with Shift a page, with the book sound.
    QScrollBar *bar = a->verticalScrollBar();
    QVERIFY(bar->maximum() > bar->pageStep());
    press(Qt::Key_F8);
    QCOMPARE(bar->value(), bar->singleStep());
    press(Qt::Key_F8, Qt::ShiftModifier);
    QCOMPARE(bar->value(), bar->singleStep() + bar->pageStep());
    QCOMPARE(h.sounds, QStringList{u"sndBook"_qs});
    press(Qt::Key_F7, Qt::ShiftModifier);
    press(Qt::Key_F7);
    QCOMPARE(bar->value(), 0);

    // F3: the question's description, line marks as line breaks.
    press(Qt::Key_F3);
    const auto info = h.calls(ScriptedDialogs::Kind::MessageWindow);
    QCOMPARE(info.size(), 1);
    QCOMPARE(info[0].title, u"Информация к текущему вопросу"_qs);
    QCOMPARE(info[0].text, u"Описание\r\nвторая строка"_qs);

    // F11 toggles full screen; F5 puts the window back as it should be.
    const QRect normal = form.geometry();
    press(Qt::Key_F11);
    QVERIFY(form.fullScreen());
    QTRY_VERIFY(form.windowState() & Qt::WindowFullScreen);
    press(Qt::Key_F11);
    QVERIFY(!form.fullScreen());
    QTRY_COMPARE(form.geometry(), normal);
    form.move(form.pos() + QPoint(30, 20));
    press(Qt::Key_F5);
    QTRY_COMPARE(form.geometry(), normal);

    // Pause skips after the question (Yes by default); the next question comes with the skip sound.
    h.sounds.clear();
    h.dialogs.yes();
    press(Qt::Key_Pause);
    const auto asked = h.calls(ScriptedDialogs::Kind::Question);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].text, u"Пропустить вопрос?"_qs);
    QCOMPARE(asked[0].defaultAnswer, Answer::Yes);
    QCOMPARE(h.run.current(), 2);
    QCOMPARE(h.sounds, QStringList{u"sndSkip"_qs});
    // A refused skip changes nothing.
    h.dialogs.no();
    press(Qt::Key_Pause);
    QCOMPARE(h.run.current(), 2);
    QCOMPARE(h.run.score().skipped, 1);
    h.keys(u"1 F9"_qs);
    QCOMPARE(h.sounds, (QStringList{u"sndSkip"_qs, u"sndSelect"_qs, u"sndNext"_qs}));
    // The button does what F9 does.
    h.keys(u"1"_qs);
    QTest::mouseClick(form.butStartTest, Qt::LeftButton);
    QCOMPARE(h.finished, 1);
    QCOMPARE(h.run.score().right, 2);
    QCOMPARE(h.dialogs.errors(), QStringList());
}

void TestTestForm::layout_data()
{
    QTest::addColumn<QString>("records");
    QTest::addColumn<QString>("app");
    QTest::addColumn<int>("questionHeight");
    QTest::addColumn<QList<int>>("heights"); // stored heights of the answers as the layout takes them

    QTest::newRow("F with its heights") << record(1, u"F"_qs, 3, u"VNNNNNNN"_qs,
                                                  u"HEI0=100\r\nHEI1=60\r\nHEI3=500\r\n"_qs)
                                        << QString() << 100 << QList<int>{60, 40, 500};
    QTest::newRow("R heights out of range")
        << record(1, u"R"_qs, 2, u"VNNNNNNN"_qs, u"HEI0=600\r\nHEI1=11\r\nHEI2=501\r\n"_qs) << QString() << 160
        << QList<int>{40, 40};
    QTest::newRow("S lists under the boxes")
        << record(1, u"S"_qs, 2, u"NNNNNNNN"_qs, u"SOOTV=01NNNNNN\r\nHEI1=70\r\n"_qs) << kMatchingApp << 160
        << QList<int>{70, 40};
    QTest::newRow("Z typing box") << record(1, u"Z"_qs, 1, u"NNNNNNNN"_qs, u"HEI0=50\r\nHEI1=80\r\n"_qs)
                                  << u"[01]\r\nSTV0=Ель\r\n"_qs << 50 << QList<int>{80};
}

// The question box gets its stored height; the answers stack from the top of the area with
// their heights (a matching list taken from its answer's height), a line under the last one,
// all as wide as the area less 64 pixels; the answer button stays in the middle.
void TestTestForm::layout()
{
    QFETCH(QString, records);
    QFETCH(QString, app);
    QFETCH(int, questionHeight);
    QFETCH(QList<int>, heights);

    Harness h(records, app);
    QVERIFY(h.begin());
    TestForm &form = *h.form;
    AnswerPanel *a = form.answers;
    const bool matching = h.run.question().kind == QuestionKind::Matching;
    const int list = a->listHeight();
    QCOMPARE(form.RxVopr->height(), questionHeight);

    for (int round = 0; round < 2; ++round) {
        int top = 8;
        for (int i = 0; i < heights.size(); ++i) {
            const int box = matching ? heights[i] - (list + 1) : heights[i];
            QCOMPARE(a->RxOtv[i]->geometry(), QRect(32, top, a->width() - 64, box));
            if (h.run.question().kind == QuestionKind::Boxes)
                QCOMPARE(a->ch[i]->pos(), QPoint(8, top));
            if (h.run.question().kind == QuestionKind::Radio)
                QCOMPARE(a->rbOtv[i]->pos(), QPoint(8, top));
            if (matching) {
                QCOMPARE(a->cmb[i]->geometry(), QRect(32, top + box, a->width() - 64, list));
                top += 4;
            }
            top += heights[i] + 2;
        }
        QCOMPARE(a->bev->y(), matching ? top - 2 : top + 2);
        QVERIFY(a->bev->isVisible());
        QCOMPARE(a->RxOtv[heights.size()]->isVisible(), false);
        const QRect button = form.butStartTest->geometry();
        QVERIFY2(
            qAbs(button.center().x() - form.panBottom->width() / 2) <= 1,
            qPrintable(u"button %1..%2 in %3"_qs.arg(button.left()).arg(button.right()).arg(form.panBottom->width())));
        // A wider window widens the answers and keeps the button in the middle.
        const int width = a->width();
        form.resize(form.width() + 200, form.height());
        QTRY_COMPARE(a->width(), width + 200);
    }
}

// Pictures of the window for each answer kind, for a person to look at; only with
// VERITOR_SCREENSHOT_DIR set.
void TestTestForm::screenshots()
{
    if (qEnvironmentVariableIsEmpty("VERITOR_SCREENSHOT_DIR"))
        QSKIP("VERITOR_SCREENSHOT_DIR is not set");
    const QString longText = u"Какое из перечисленных событий произошло раньше остальных? Выберите один "
                             "правильный ответ и нажмите «Ответить»."_qs;
    const QList<std::pair<QString, QString>> kinds{
        {u"F"_qs, record(1, u"F"_qs, 4, u"VNVNNNNN"_qs, u"BLS=5\r\nHEI0=90\r\n"_qs)},
        {u"R"_qs, record(1, u"R"_qs, 4, u"NVNNNNNN"_qs, u"BLS=-1\r\n"_qs)},
        {u"S"_qs, record(1, u"S"_qs, 3, u"NNNNNNNN"_qs, u"SOOTV=102NNNNN\r\nHEI1=70\r\nHEI2=70\r\nHEI3=70\r\n"_qs)},
        {u"V"_qs, record(1, u"V"_qs, 1, u"NNNNNNNN"_qs, u"HEI1=120\r\n"_qs)},
        {u"Z"_qs, record(1, u"Z"_qs, 1, u"NNNNNNNN"_qs, u"HEI1=60\r\n"_qs)},
    };
    for (const auto &[kind, rec] : kinds) {
        Harness h(rec, kMatchingApp, u"DOPINF=1\r\n"_qs);
        Harness::write(TestFolder::questionTextPath(h.folder, 1), u"Вопрос 1. "_qs + longText);
        const QStringList answers{u"Крещение Руси"_qs, u"Ледовое побоище на Чудском озере"_qs, u"Куликовская битва"_qs,
                                  u"Стояние на реке Угре"_qs};
        for (int k = 1; k <= 4; ++k)
            Harness::write(TestFolder::answerTextPath(h.folder, 1, k), answers[k - 1]);
        h.options.skip = true;
        h.options.limTime = true;
        QVERIFY(h.begin());
        h.services.clock.advance(75);
        if (kind == u"F")
            h.keys(u"1 3"_qs);
        if (kind == u"R")
            h.keys(u"2"_qs);
        if (kind == u"S")
            h.keys(u"m1=1"_qs);
        if (kind == u"V" || kind == u"Z")
            typeText(h.form->answers->typingBox(), u"Ледовое побоище"_qs);
        screenshot::save(h.form.get(), u"testform-"_qs + kind);
    }
}

QTEST_MAIN(TestTestForm)
#include "tst_testform.moc"
