#pragma once
// @short The question window: one question at a time, the answer controls, the keys and the clock.

#include "QuestionFrame.h"
#include "run/TestRun.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <QWidget>

class BackgroundForm;
class QCheckBox;
class ReportComposer;
class Ticker;
class TestRun;
struct TesterContext;

// The start window prepares and starts a run and hands it over with begin(). From then on the
// window drives the run: it loads every question into its controls, takes the answer by mouse
// or keys, has the run judge it into the report, and ticks the run's clock every second. The
// run ends after the last question, when the time runs out, or when the participant confirms
// a stop; the window then shows the end message, closes and says finished().
//
// Keys reach the window before its controls. While the clock runs the window cannot be closed
// without the participant confirming the stop. It stays on top of other windows.
class TestForm : public QWidget
{
    Q_OBJECT
public:
    explicit TestForm(TesterContext &ctx, QWidget *parent = nullptr);
    ~TestForm() override;

    // Shows the window and loads the first question. The run is prepared and started, the
    // header is already in the report. participant: the name shown in the fifth status panel.
    void begin(TestRun &run, ReportComposer &report, const QString &participant);
    // Goes on with a run rebuilt from its journal: it stands at the question `next` tells of,
    // loaded by its last advance and not yet shown (or at its end).
    void resume(TestRun &run, ReportComposer &report, const QString &participant, TestRun::Next next);
    // Told after every answer or skip has been judged into the report (with the typing box as
    // RTF for a typed answer), and once the run has ended and been totalled, before the end
    // message: the start window keeps the run's journal with them.
    std::function<void(const Capture &, const Judgement &, const QByteArray &typedRtf)> onAnswered;
    std::function<void()> onEnded;
    bool running() const; // the clock runs
    // The start window is being closed: asks the participant to stop, as closing this window does.
    void requestStop();
    // Exam mode: the window fills the screen without a frame for the whole run (the size
    // toggle does nothing). Set before begin().
    void setExamMode(bool on);
    bool examMode() const { return m_exam; }

    // The window's size as designed; also its smallest size where the screen allows it.
    static constexpr QSize kDesignSize = QuestionFrame::kDesignSize;

    // Controls, named as the window's controls are named everywhere. The frame (question
    // panel, bottom panel, status bar) is the one the editor's preview shows too.
    QGroupBox *gbTop = nullptr;
    TextBox *RxVopr = nullptr;
    QuestionPanel *Splitter1 = nullptr;
    QGroupBox *gbRx = nullptr;
    AnswerPanel *answers = nullptr;
    QWidget *panBottom = nullptr;
    QPushButton *butStartTest = nullptr;
    QPushButton *sbSkip = nullptr;
    QPushButton *sbDopInf = nullptr;
    QPushButton *sbMaxx = nullptr;
    QCheckBox *cbZv = nullptr;
    QStatusBar *stbr = nullptr;
    // "Прошло: ", elapsed, "Осталось: ", remaining, participant.
    std::array<QLabel *, 5> stbrPanels{};
    Ticker *tim = nullptr;

    // The background window behind this one during a run.
    BackgroundForm *background() const { return m_background.get(); }
    bool fullScreen() const { return m_frame->fullScreen(); }
    QRect normalGeometry() const { return m_frame->normalGeometry(); }

signals:
    // The run has ended (finished, end message shown) and the window has closed.
    void finished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void build();
    // Acts on a key meant for the window; true when it was taken.
    bool windowKey(QKeyEvent *event);
    // Keys the typing box must not get; true when swallowed.
    bool typingKey(QKeyEvent *event);

    void loadNext();
    void loadTexts();
    void endRun();
    void tick();
    void showClock();

    void choose(int answer);
    void answer();
    void skip();
    void askStop();
    void additionalInfo();
    void toggleFullScreen();
    void focusAnswers();
    void playChoice(const QString &name);

    // The window's own message box: its sound when "Звук выбора" is on.
    bool ask(const QString &text, bool yesByDefault);
    void inform(const QString &text);
    // A modal box may let the time run out under it: after one, the run may be over.
    bool runGoesOn() const;

    TesterContext &m_ctx;
    std::unique_ptr<Ticker> m_ticker;
    std::unique_ptr<BackgroundForm> m_background;
    QuestionFrame *m_frame = nullptr;
    TestRun *m_run = nullptr;
    ReportComposer *m_report = nullptr;
    QString m_participant;
    bool m_exam = false;
    bool m_skipPressed = false;
    bool m_readError = false; // the question on screen failed to load
    bool m_ended = true; // no run, or the run on hand is over
    bool m_inClose = false; // a close request is being asked about
    bool m_closeDone = false; // the ended run's window may close and say finished()
    std::optional<TestRun::Next> m_resumeAt; // resume(): the question to show first
};
