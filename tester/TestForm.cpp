/*
 * Runs one test in a window that stays above other windows. begin(), or resume() for a journal's
 * run, takes the run and its report, starts a one-second ticker and loads the first question.
 * Every answer, skip, confirmed stop or time-out goes through loadNext(): it has the run judge the
 * question on screen into the report, then lets the run advance, or calls endRun() at the end.
 * endRun() stops the clock, calls onEnded, shows the end message and closes, and closeEvent()
 * emits finished() only after that. Every key from a child goes through the event filter before
 * the child sees it.
 */
#include "TestForm.h"

#include "BackgroundForm.h"
#include "clock/Ticker.h"
#include "files/TestFolder.h"
#include "Resources.h"
#include "run/ReportComposer.h"
#include "run/TestRun.h"
#include "TesterContext.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>

namespace {

const QString kTitle = QStringLiteral("Veritor");

} // namespace

TestForm::TestForm(TesterContext &ctx, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
    , m_ctx(ctx)
{
    setObjectName(u"TestForm"_qs);
    // The program's icon, which its message boxes take too.
    setWindowIcon(Resources::appIcon());
    build();
    // The ticker comes from the context's clock at 1000 ms; tim is a plain alias so the start
    // window can connect its journal timer to the same ticks.
    m_ticker = ctx.clock().makeTicker(1000, this);
    tim = m_ticker.get();
    tim->setObjectName(u"tim"_qs);
    connect(tim, &Ticker::tick, this, &TestForm::tick);
    m_background = std::make_unique<BackgroundForm>(ctx);
    // The background window's size requests go to the frame, which applies the question window's
    // own size.
    connect(m_background.get(), &BackgroundForm::geometryWanted, m_frame, &QuestionFrame::applySize);
}

TestForm::~TestForm() = default;

void TestForm::build()
{
    m_frame = new QuestionFrame(this, QStyle::SP_DialogApplyButton, u" Ответить"_qs, u"butStartTest"_qs);
    Splitter1 = m_frame->Splitter1;
    gbTop = m_frame->gbTop;
    RxVopr = m_frame->RxVopr;
    gbRx = m_frame->gbRx;
    answers = m_frame->answers;
    panBottom = m_frame->panBottom;
    butStartTest = m_frame->mainButton;
    sbMaxx = m_frame->sbMaxx;
    sbDopInf = m_frame->sbDopInf;
    stbr = m_frame->stbr;
    stbrPanels = m_frame->stbrPanels;
    // Panels 1 and 3 are the elapsed and remaining time; they show "-" until the first tick.
    stbrPanels[1]->setText(u"-"_qs);
    stbrPanels[3]->setText(u"-"_qs);
    sbDopInf->setToolTip(u"Дополнительная информация к текущему вопросу: F3"_qs);

    sbSkip = new QPushButton(style()->standardIcon(QStyle::SP_MediaSkipForward), u" Пропустить"_qs, panBottom);
    sbSkip->setObjectName(u"sbSkip"_qs);
    sbSkip->setToolTip(u"Я не знаю ответа на вопрос"_qs);
    cbZv = new QCheckBox(u"Звук выбора"_qs, panBottom);
    cbZv->setObjectName(u"cbZv"_qs);
    cbZv->setToolTip(Dialogs::screenText(u"Озвучивать сигналы выбора.\r\nПереключить: F2"_qs));
    cbZv->setChecked(true);
    for (QWidget *w : {static_cast<QWidget *>(sbSkip), static_cast<QWidget *>(cbZv)})
        w->setFocusPolicy(Qt::NoFocus); // keys belong to the answers; the window handles its own
    sbSkip->hide();
    m_frame->bottomRow()->insertWidget(1, cbZv);
    m_frame->bottomRow()->addWidget(sbSkip);

    connect(butStartTest, &QPushButton::clicked, this, &TestForm::answer);
    connect(sbSkip, &QPushButton::clicked, this, &TestForm::skip);
    connect(sbDopInf, &QPushButton::clicked, this, &TestForm::additionalInfo);
    connect(sbMaxx, &QPushButton::clicked, this, &TestForm::toggleFullScreen);
    answers->onBoxPressed = [this] { focusAnswers(); };
    // After a click the focus goes back to the answers, except on a matching question, where the
    // open list keeps it until onListClosed returns it.
    answers->onBoxClicked = [this](int a) {
        choose(a);
        if (m_run && m_run->question().kind != QuestionKind::Matching)
            focusAnswers();
    };
    answers->onListClosed = [this] { focusAnswers(); };

    // The window sees every key before the control that has the focus; an open matching list
    // is a window of its own, so its list gets the same treatment.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    for (MatchBox *c : answers->cmb)
        c->view()->installEventFilter(this);
}

// --- Run ---

void TestForm::begin(TestRun &run, ReportComposer &report, const QString &participant)
{
    m_run = &run;
    m_report = &report;
    m_participant = participant;
    // A false m_ended makes runGoesOn() true for this run; the other flags drop whatever the
    // previous run left.
    m_ended = false;
    m_closeDone = false;
    m_skipPressed = false;
    m_readError = false;

    sbSkip->setVisible(run.options().skip);
    sbDopInf->setVisible(run.test().dopinf);
    stbrPanels[4]->setText(participant);
    butStartTest->show();
    setWindowTitle(run.test().desc);
    stbrPanels[1]->setText(u"-"_qs);
    stbrPanels[3]->setText(u"-"_qs);
    gbTop->setTitle(QString());
    m_frame->setFullScreen(m_exam);
    m_background->open(this);
    show();
    raise();
    activateWindow();

    // The clock starts before the first load; if the run ends on that load, endRun() stops it
    // again.
    m_ticker->start();
    loadNext();
}

void TestForm::resume(TestRun &run, ReportComposer &report, const QString &participant, TestRun::Next next)
{
    // Set before begin(), so begin()'s loadNext() takes this position instead of judging and
    // advancing.
    m_resumeAt = next;
    begin(run, report, participant);
}

bool TestForm::running() const { return m_ticker && m_ticker->isActive(); }

bool TestForm::runGoesOn() const { return m_run && !m_ended; }

void TestForm::loadNext()
{
    TestRun &run = *m_run;
    // A run taken up from its journal stands at a question already loaded: nothing to judge.
    const std::optional<TestRun::Next> resumed = std::exchange(m_resumeAt, std::nullopt);
    // A resumed question is shown without being judged. Otherwise the question on screen is
    // captured, with the skip flag, and judged, and the RTF callback reads box 0 as the question
    // and boxes 1 to 8 as answers (box 9 would read box 8).
    if (!resumed && run.questionOnScreen()) {
        const Capture capture = answers->capture(m_skipPressed);
        const Judgement judged = run.recordAnswer(capture, *m_report, [this](int box) {
            return box == 0 ? RxVopr->rtf() : answers->RxOtv[std::clamp(box, 1, 8) - 1]->rtf();
        });
        if (onAnswered)
            onAnswered(capture, judged, run.question().typed() ? answers->typingBox()->rtf() : QByteArray());
    }
    answers->clear();
    RxVopr->clear();

    const TestRun::Next next = resumed ? *resumed : run.advance(*m_report, m_ctx.clock());
    // The flag is read before it is reset so that the sound below can tell a skip from an answer.
    const bool skipped = m_skipPressed;
    m_skipPressed = false;
    if (next == TestRun::Next::Ended) {
        endRun();
        return;
    }
    // From the second question on: question 1 comes up without a sound and keeps the background
    // picture.
    if (run.current() > 1)
        playChoice(skipped ? u"sndSkip"_qs : u"sndNext"_qs);
    focusAnswers();
    gbTop->setTitle(run.questionCaption());

    const QuestionState &q = run.question();
    m_readError = next == TestRun::Next::ReadError;
    if (m_readError) {
        // The load stopped at the failed check: from the matching lists on, the controls
        // are already this record's; before them they stay as the last question left them.
        if (run.readError() >= QuestionSetup::Error::TooFewLines)
            answers->showControls(q);
        RxVopr->setPlainText(u"Ошибка чтения вопроса!"_qs);
        return;
    }

    Splitter1->present(q);
    loadTexts();
    // The picture behind changes with the texts; a record that failed to load keeps it.
    if (run.current() > 1)
        m_background->nextQuestion();
}

void TestForm::loadTexts()
{
    const QuestionState &q = m_run->question();
    Splitter1->loadTexts(m_run->folder(), q);
    if (!q.typed())
        return;
    TextBox *box = answers->typingBox();
    // On a verified question the box starts empty. The undo stack is cleared so the participant
    // cannot undo back into earlier text, and the starting text is kept for skip() to restore.
    if (q.verified)
        box->clear();
    box->moveCursor(QTextCursor::End);
    box->setFocus();
    box->document()->clearUndoRedoStacks();
    m_run->setInitialTyping(box->toPlainText());
}

void TestForm::endRun()
{
    // m_ended is set first, so any code that returns from a modal box sees that the run is over.
    // Open boxes are rejected, which means their question returns something other than Yes.
    m_ended = true;
    m_ticker->stop();
    m_background->finish();
    // A box still open (the time ran out under it) has nothing left to ask.
    for (QDialog *box : findChildren<QDialog *>())
        if (box->isVisible())
            box->reject();
    m_ctx.play(u"sndStop"_qs, SoundPlayer::Missing::Quiet);
    setWindowTitle(QString());
    gbTop->setTitle(QString());
    butStartTest->hide();
    sbSkip->hide();
    sbDopInf->hide();

    // The run is totalled at the clock's time, and onEnded runs before the end message blocks.
    m_run->finish(m_ctx.clock().now());
    if (onEnded)
        onEnded();
    m_ctx.dialogs().messageWindow(u"Тест закончен!"_qs, m_run->endMessage());
    m_closeDone = true;
    // Inside closeEvent() (askStop() led here), close() is not called again; closeEvent() goes on
    // by itself because m_closeDone is set.
    if (!m_inClose)
        close();
}

void TestForm::tick()
{
    if (!runGoesOn())
        return;
    // A true result from tick() means the time ran out; loadNext() then judges the answer on
    // screen as it stands.
    const bool timeOut = m_run->tick();
    showClock();
    if (timeOut)
        loadNext();
}

void TestForm::showClock()
{
    stbrPanels[1]->setText(m_run->elapsedText());
    stbrPanels[3]->setText(m_run->remainingText());
}

// --- Commands ---

void TestForm::choose(int a)
{
    if (!runGoesOn())
        return;
    if (answers->choose(m_run->question(), a))
        playChoice(u"sndSelect"_qs);
}

void TestForm::answer()
{
    // With the clock stopped, the answer button only closes the window.
    if (!running()) {
        close();
        return;
    }
    // A record that failed to load may offer nothing to choose: the participant must still
    // be able to go on, so its answer is taken as it stands.
    const Judge::AnswerCheck check =
        m_readError ? Judge::AnswerCheck::Accepted : Judge::checkAnswer(m_run->question(), answers->capture(false));
    if (check == Judge::AnswerCheck::Accepted) {
        loadNext();
        return;
    }
    inform(Judge::answerCheckText(check));
    // The message box may let the time run out, so the focus is moved only while the run goes on.
    if (check == Judge::AnswerCheck::TypeAnswer && runGoesOn())
        answers->typingBox()->setFocus();
}

void TestForm::skip()
{
    // Pause calls skip() even when the button is hidden, so the button's visibility is the gate.
    if (!running() || !sbSkip->isVisibleTo(this))
        return;
    if (!ask(u"Пропустить вопрос?"_qs, true) || !runGoesOn())
        return;
    // A skipped typed answer is put back to its starting text before the capture records it.
    if (m_run->question().typed())
        answers->typingBox()->setPlainText(m_run->question().initialTyping);
    m_skipPressed = true;
    loadNext();
}

void TestForm::requestStop()
{
    if (running())
        close();
}

void TestForm::askStop()
{
    if (!ask(u"Тест не закончен!\rВы хотите остановить тест?"_qs, false) || !runGoesOn())
        return;
    // loadNext() records the question on screen and then lets the stopped run advance.
    m_run->stop();
    loadNext();
}

void TestForm::additionalInfo()
{
    if (!runGoesOn() || !sbDopInf->isVisibleTo(this))
        return;
    m_ctx.dialogs().messageWindow(u"Информация к текущему вопросу"_qs, m_run->question().description);
}

void TestForm::setExamMode(bool on)
{
    if (on == m_exam)
        return;
    m_exam = on;
    const bool shown = isVisible();
    // In Qt, setWindowFlags() hides a visible window, so the window is shown again afterwards.
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | (on ? Qt::FramelessWindowHint : Qt::WindowFlags()));
    sbMaxx->setVisible(!on);
    if (shown)
        show();
}

void TestForm::toggleFullScreen()
{
    if (!m_exam)
        m_frame->toggleSize();
}

void TestForm::focusAnswers() { gbRx->setFocus(); }

void TestForm::playChoice(const QString &name)
{
    if (cbZv->isChecked())
        m_ctx.play(name);
}

bool TestForm::ask(const QString &text, bool yesByDefault)
{
    if (cbZv->isChecked())
        m_ctx.sound().beep();
    // skip() defaults to Yes and a stop defaults to No, so a stray Enter does not stop the run.
    return m_ctx.dialogs().question(kTitle, text, Buttons::YesNo, Icon::Question,
                                    yesByDefault ? Answer::Yes : Answer::No)
           == Answer::Yes;
}

void TestForm::inform(const QString &text)
{
    if (cbZv->isChecked())
        m_ctx.sound().beep();
    m_ctx.dialogs().information(kTitle, text);
}

// --- Events ---

bool TestForm::typingKey(QKeyEvent *event)
{
    const int key = event->key();
    // Insert and Ctrl+A through Ctrl+X are swallowed with a beep; Ctrl+Y and Ctrl+Z still reach
    // the box.
    bool swallow =
        key == Qt::Key_Insert || ((event->modifiers() & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_X);
    // A checked word is one line; free text may have several.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && runGoesOn() && m_run->question().verified)
        swallow = true;
    if (swallow)
        m_ctx.sound().beep();
    return swallow;
}

bool TestForm::windowKey(QKeyEvent *event)
{
    const int key = event->key();
    // In exam mode the window holds the keyboard: Alt+F4 reaches it instead of the window
    // manager, and stops the run as closing the window does.
    if (m_exam && key == Qt::Key_F4 && event->modifiers() == Qt::AltModifier) {
        // This is accepted by closeEvent() only if the participant confirms the stop.
        close();
        return true;
    }
    if (key >= Qt::Key_1 && key <= Qt::Key_8) {
        // Typing takes its digits.
        if (!runGoesOn() || m_run->question().typed())
            return false;
        const QuestionState &q = m_run->question();
        const int k = key - Qt::Key_0;
        // A digit picks by the place shown on screen through q.order. For example, with four
        // answers, key 6 beeps and chooses nothing.
        if (k <= q.answerCount && k <= q.order.size())
            choose(q.order[k - 1]);
        else
            m_ctx.sound().beep();
        return true;
    }
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (key) {
    case Qt::Key_Pause: skip(); return true;
    case Qt::Key_F2: cbZv->toggle(); return true;
    case Qt::Key_F3: additionalInfo(); return true;
    case Qt::Key_F5: m_frame->applySize(); return true;
    case Qt::Key_F7:
    case Qt::Key_F8:
        answers->scrollBy(key == Qt::Key_F7 ? -1 : 1, shift);
        // Only the Shift form of the scroll plays a sound.
        if (shift)
            playChoice(u"sndBook"_qs);
        return true;
    case Qt::Key_F9: answer(); return true;
    case Qt::Key_F11: toggleFullScreen(); return true;
    default: return false;
    }
}

bool TestForm::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        // Keys go to typingKey() only while the typing box is in typing mode; whatever it lets
        // through is still offered to the window's keys.
        if (watched == answers->typingBox() && answers->typingBox()->typing() && typingKey(key))
            return true;
        if (windowKey(key))
            return true;
        break;
    }
    case QEvent::MouseButtonPress:
        // The question text is read, not selected: a press only returns the focus to the answers.
        if (watched == RxVopr->viewport()) {
            focusAnswers();
            return true;
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (watched == RxVopr->viewport()) {
            focusAnswers();
            return true;
        }
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void TestForm::keyPressEvent(QKeyEvent *event)
{
    if (!windowKey(event))
        QWidget::keyPressEvent(event);
}

void TestForm::closeEvent(QCloseEvent *event)
{
    if (running()) {
        // The run goes on unless the participant confirms the stop, which ends it.
        event->ignore();
        // m_inClose stops a nested close, the one endRun() may cause while askStop() is still
        // asking, from asking a second time.
        if (m_inClose)
            return;
        m_inClose = true;
        askStop();
        m_inClose = false;
        // If the run was stopped, endRun() has already set m_closeDone and skipped close(), so
        // this close goes on to accept.
        if (running() || !m_closeDone)
            return;
    }
    event->accept();
    m_frame->restoreSize();
    // finished() is emitted only for a window closed after its run ended; any other close is just
    // accepted.
    if (m_closeDone) {
        m_closeDone = false;
        hide();
        emit finished();
    }
}
