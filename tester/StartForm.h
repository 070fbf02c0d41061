#pragma once
// @short The tester's main window: choosing a test, starting a run, reading and saving the result.
//
// Two views: the choosing view (category, test, participant, picture) and the result view
// (the report of the last run with its colour legend). The window sees every key before its
// controls. The catalogue, the chosen test, the run, its report, its journal and its save are
// the run session's (core/run/RunSession); the window keeps the controls and the dialogs.
// Choosing and the start-up live in StartForm.cpp; starting a run, its end and saving in
// StartFormRun.cpp; the journal's questions at the start in StartFormJournal.cpp.

#include "Dialogs.h"
#include "files/Participants.h"
#include "results/ResultsStore.h"
#include "run/ExamLog.h"
#include "run/RunJournal.h"
#include "run/RunSession.h"
#include "run/TestRun.h"
#include "WindowPlace.h"

#include <memory>
#include <QPointer>
#include <QWidget>

class ExamLock;
class NameForm;
class PictureBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTextEdit;
class SettingsForm;
class SplashForm;
class TestForm;
struct TesterContext;

class StartForm : public QWidget
{
    Q_OBJECT
public:
    explicit StartForm(TesterContext &ctx, QWidget *parent = nullptr);
    ~StartForm() override;

    // The start sequence on the start-up window; the window stays `pauseMs` before it closes.
    void startUp(int pauseMs = 800);
    // First activation: name-entry mode and group lists (export mode comes with the settings).
    void firstActivation();
    // Chooses a category and a test given as "CATEGORY/FOLDER", as if the supervisor had
    // picked them. False (after a message) when there is no such test.
    bool chooseTest(const QString &categoryAndFolder);

    // --- Catalogue ---
    int scanCategories();
    void categoryChosen();
    void testChosen();

    // --- Views ---
    // Shows the choosing view (true) or the result view. Returns whether the view changed.
    bool setChoosingView(bool choosing);
    bool choosingView() const { return m_choosing; }

    // --- Commands ---
    void startRequest(); // "Начать тест", F9
    void chooseName(); // "Выбрать", Shift+F9
    void showInformation(); // F1
    void showTestInformation(); // F6
    void unblock(); // Shift+F3
    void chooseSaveType(); // the save-type button
    void toggleFullScreen(); // F11
    void showSplash(); // F12
    void refreshResult(); // F5
    void settingsCommand(); // F2 (StartFormSettings.cpp)
    void leaveExportMode(); // sbExp
    // Whether Shift was held when the program started (read when the window is made).
    void setShiftAtStart(bool held) { m_shiftAtStart = held; }

    // --- Run journal (StartFormJournal.cpp) ---
    // Once after the start-up: offers to go on with this computer's run that a crash cut off,
    // or to save the result of one that ended unsaved, when its journal is found.
    void offerJournal();
    // This computer's run journal, in the local results folder.
    QString journalPath() const { return m_session.journalPath(); }

    // --- Results store ---
    // Asks whether to save the result shown; Yes saves.
    Answer askToSave(Buttons buttons);
    // Asks the save question while a result waits to be saved by hand; true when it was
    // cancelled and the caller must drop its action.
    bool saveQuestionCancelled();

    // --- State, for the other windows and for tests ---
    const Participants::Participant &participant() const { return m_session.participant(); }
    void setParticipant(const Participants::Participant &p);
    int dayCounter() const { return m_session.dayCounter(); }
    int saveTypeCode() const { return m_session.saveType().code; }
    QString testFolder() const { return m_session.testFolder(); }
    QString testFile() const { return m_session.testFile(); }
    ResultsStore::Location location() const { return m_session.location(); }
    const TestRun &run() const { return m_session.run(); }
    TestForm *testForm() const { return m_testForm; }
    NameForm *nameForm() const { return m_nameForm; }
    SplashForm *splash() const { return m_splash; }
    SettingsForm *settingsForm() const { return m_settingsForm; }
    QString resultText() const;
    // Exam mode (StartFormExam.cpp): on by the settings or by --exam; the account of the
    // last run held in it.
    bool examOn() const;
    const ExamLog &examLog() const { return m_session.examLog(); }
    const QString &lastSaveMessage() const { return m_session.lastSaveMessage(); }
    const QString &lastReportPath() const { return m_session.lastReportPath(); }

    // Controls, named as the tester's documentation names them.
    QLineEdit *eName = nullptr;
    QPushButton *sbUser = nullptr;
    QLabel *labDir = nullptr;
    QComboBox *comDir = nullptr;
    QLabel *labDesc = nullptr;
    QComboBox *comb = nullptr;
    QLabel *labTestNum = nullptr;
    QLabel *labDat = nullptr;
    QLabel *rxlab = nullptr;
    QWidget *legend = nullptr;
    QPushButton *sbHelp = nullptr;
    QPushButton *sbExp = nullptr;
    PictureBox *Image1 = nullptr;
    QTextEdit *RxRes = nullptr;
    QPushButton *BitBtnClose = nullptr;
    QPushButton *BitBtnMinim = nullptr;
    QPushButton *sbRefrRx = nullptr;
    QPushButton *sbHome = nullptr;
    QPushButton *sbEnd = nullptr;
    QPushButton *butTypeTesta = nullptr;
    QPushButton *butSave = nullptr;
    QPushButton *BitBtnOK = nullptr;
    QPushButton *sbMaxx = nullptr;
    QFrame *panTop = nullptr;
    QFrame *panCenter = nullptr;
    QFrame *panBottom = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildWindow();
    // The window's title: the supervisor's own, or the program's with its web page.
    void showCaption();
    // The result text's font: the window's own, 0, 3 or 4 points larger.
    void applyResultFont();
    // Puts the window into its size state (exam mode: the whole screen).
    void applyBounds();
    // Fixes the window at `bounds`, the result text frozen meanwhile.
    void setBounds(const QRect &bounds);
    // The picture of IMG `type`, or of no test chosen (standard with own splash, else built-in).
    static constexpr int kNoneChosen = -1000;
    void showPicture(int type);
    // The save type for the next run, on the session and the save-type button.
    void applySaveType(int code);
    void resetSaveTypeButton();
    void focusMain();
    void scrollResult(int lines, bool pages);

    // StartFormSettings.cpp
    void makeSettingsForm();
    void enterExportMode();

    // StartFormRun.cpp
    // The checks before the confirmation: the button, the unsaved result, the view, then the
    // session's checks, each refusal with its message and focus.
    bool startChecksPass();
    void beginRun();
    void runFinished();
    // Hands the result to the session and shows what came of it: the save button, the short
    // summary, or the failure.
    void saveResult(RunSession::SaveMode mode);

    // StartFormExam.cpp
    void applyExamWindow();
    void warnExamUnavailable();
    void examBegin();
    void examHold();
    void examEnd();

    // StartFormJournal.cpp
    void setUpJournal();
    // What a failed save or the closing question says of the run journal: where it keeps
    // the result, or that there is none.
    QString journalNote() const { return m_session.journalNote(); }
    bool resultUnsaved() const;
    void resumeJournal(RunJournal journal);

    TesterContext &m_ctx;
    RunSession m_session;
    NameForm *m_nameForm = nullptr;
    TestForm *m_testForm = nullptr;
    SplashForm *m_splash = nullptr;
    SettingsForm *m_settingsForm = nullptr;
    bool m_shiftAtStart = false;

    // Catalogue refresh
    bool m_busy = false; // start-up or a catalogue refresh: choosing a test does nothing
    bool m_startingUp = false;

    // Run
    bool m_journalOffered = false;
    std::unique_ptr<ExamLock> m_examLock;

    // Window state
    bool m_choosing = true;
    // Normal: the designed size centred on the screen; large: the work area. Exam mode fills
    // the whole screen whatever the toggle says.
    WindowPlace::SizeToggle m_size{this, WindowPlace::SizeToggle::Large::WorkArea};
    bool m_examWindow = false; // the window is dressed for exam mode
    bool m_activated = false;
    bool m_closeRequested = false;
};
