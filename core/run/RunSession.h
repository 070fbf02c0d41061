#pragma once
// @short The tester's session around test runs: the chosen test, the run, its report, its
// journal and its save.
//
// One session lives as long as the tester's start window. It keeps the catalogue of the tests
// folder and the test chosen in it, the participant, the save type and the day counter; it
// checks whether a run may start, runs it (the report is written into its own document, which
// the start window shows), keeps the run journal on disk while the run goes on (after every
// answer and skip, every ten seconds of the clock, at the end and while saving) and saves the
// result. Everything on screen (lists, buttons, questions and messages) is the window's.
//
// The save-by-hand state: savePossible() is true whenever the save type saves by hand, and
// again after any failed save; a save that went through clears it.

#include "clock/Clock.h"
#include "files/Catalogue.h"
#include "files/Participants.h"
#include "files/TestFolder.h"
#include "results/ResultsStore.h"
#include "run/ExamLog.h"
#include "run/ReportComposer.h"
#include "run/ReportDocument.h"
#include "run/RunJournal.h"
#include "run/RunReplay.h"
#include "run/TestRun.h"

#include <memory>
#include <optional>
#include <QTextDocument>
#include <QVector>

struct ComputerIdentity;
struct TesterSettings;

class RunSession
{
public:
    // Why a run may not start, in the order the checks are made.
    enum class StartRefusal {
        None,
        DayLimit, // 99 results of this test saved today (or a counter out of range)
        NoCompId, // CompID 0
        NoTests, // the tests folder holds no category
        NoName, // no participant: the name window opens, no message
        NoCategory, // no category chosen, or it holds no test
        NoTest, // no test chosen
        TestGone, // the chosen test's test.ini vanished: nothing is said
        NoResultsFolder, // a type that saves at once, and its results folders cannot be made
        NoQuestions, // the test has no question to ask
    };
    // When a save is asked for: at the end of a run (whatever its save type), or by the
    // supervisor (the save button, Ctrl+S, Yes to the save question).
    enum class SaveMode {
        AtRunEnd,
        ByHand
    };
    enum class SaveOutcome {
        NothingToSave, // the report is empty: nothing is written
        WaitsForHand, // the run ended and its type saves by hand: saving is now possible
        Saved,
        SavedSummaryShown, // saved, and the report on screen gave way to the short summary
        Failed, // the message is at the report's end; the result stays to be saved again
    };
    enum class TestChoice {
        None,
        Chosen,
        Missing
    };

    // The session reads the identity, settings and day as they are at each use (the settings
    // window changes them) and takes the date, time and ticks from the clock.
    RunSession(const QString &programDir, const ComputerIdentity &identity, const TesterSettings &settings,
               const QString &day, Clock &clock);
    ~RunSession();
    RunSession(const RunSession &) = delete;
    RunSession &operator=(const RunSession &) = delete;

    // --- Catalogue and choice ---

    // Scans the tests folder; nothing is chosen afterwards. Returns the number of tests.
    int scanCategories();
    const QVector<Catalogue::Category> &categories() const { return m_categories; }
    const QVector<Catalogue::Test> &tests() const { return m_tests; }
    // Lists the tests of category `index` (none for -1); no test is chosen, the counter is 0.
    void chooseCategory(int index);
    // Chooses test `index` of the list: its properties and save type are read, the day counter
    // too. None for an index out of the list, Missing when its test.ini is gone; both leave
    // no test chosen.
    TestChoice chooseTest(int index);
    // A test not in the catalogue (a journal's, from another tests folder), by its own names.
    void chooseOutside(const QString &category, const QString &testFolder, const QString &title);
    // The positions of a category and of a test folder's own name in the lists: the exact
    // name first, else one that differs only in case; -1 when there is none.
    int findCategory(const QString &name) const;
    int findTest(const QString &folderName) const;
    // The position of the test whose folder is `folder` (path compared cleaned), or -1.
    int findTestFolder(const QString &folder) const;

    const QString &category() const { return m_category; }
    const QString &testFile() const { return m_testFile; }
    const QString &testFolder() const { return m_testFolder; }
    const QString &testTitle() const { return m_testTitle; }
    const TestProperties &properties() const { return m_props; }
    // Where this test's results go today.
    ResultsStore::Location location() const;

    // The save type chosen for the next run (the test's own, or the supervisor's choice).
    void setSaveType(int code);
    const SaveType &saveType() const { return m_saveType; }

    void setParticipant(const Participants::Participant &p) { m_participant = p; }
    const Participants::Participant &participant() const { return m_participant; }

    // The results of the chosen test saved today by this computer, read anew from result.ini.
    void readDayCounter();
    int dayCounter() const { return m_counter; }

    // --- Start ---

    // The start checks, then the question list. None: the run is prepared and waits for
    // begin(). Making the results folders (types that save at once) is part of the checks.
    StartRefusal prepare();
    // The message of a refusal; empty for those that say nothing (NoName, TestGone).
    QString refusalText(StartRefusal refusal) const;
    static QString refusalTitle(StartRefusal refusal);
    // The confirmation question of the prepared run.
    QString confirmationText() const { return m_run.confirmationText(); }
    // The confirmed start: the run's clock, the report's header and the journal's first write.
    void begin();
    // Exam mode's account of the run begins (also for a run taken up again); when the session
    // cannot be held here, the report says why.
    void beginExam(bool examOn, const QString &unavailableReason);

    // --- During the run: what the question window tells ---
    void answered(const Capture &capture, const Judgement &judged, const QByteArray &typedRtf);
    void ended();
    // One second of the question window's clock (after the run took it).
    void ticked();

    // The final block and exam mode's lines; the result then waits for save(AtRunEnd).
    void finishReport();

    // --- Save ---

    // At the end of a run (AtRunEnd) a type that saves at once saves now and one saved by hand
    // waits for the supervisor (WaitsForHand); ByHand saves now. A save writes the report,
    // raises the day counter and logs the record; the journal goes once the result is saved. A
    // failed save keeps the result, says so at the report's end and can be asked for again.
    SaveOutcome save(SaveMode mode);
    bool savePossible() const { return m_savePossible; }
    // The store's own message of the last save ("" when it went through), and what the user is
    // shown of a failure: that message, saying where the result is kept.
    const QString &lastSaveMessage() const { return m_lastSaveMessage; }
    const QString &failureText() const { return m_failureText; }
    const QString &lastReportPath() const { return m_lastReportPath; }

    // --- Journal ---

    // This computer's run journal, in the local results folder.
    QString journalPath() const;
    bool journalOn() const { return m_journalOn; }
    // What a failed save or the closing question says of the run journal: where it keeps the
    // result, or that there is none.
    QString journalNote() const;
    // Removes what a rewrite cut off left beside the journal, and tells whether one is there.
    bool journalLeft() const;
    QString setJournalAside() const;
    // Rebuilds the run and its report from a journal, on the test chosen for it (see
    // chooseOutside); boxes give the texts their RTF. A running journal leaves the run at the
    // question to show next (next), an ended one with its result to be saved. When the run
    // cannot be rebuilt nothing is kept of the attempt and error says why.
    struct Resumption
    {
        bool ok = false;
        bool running = false; // the run goes on; else it had ended
        TestRun::Next next = TestRun::Next::Ended;
        QString error;
    };
    Resumption resume(RunJournal journal, const RunReplay::BoxLoader &boxes);

    // --- The run and its report ---
    TestRun &run() { return m_run; }
    const TestRun &run() const { return m_run; }
    ReportComposer &composer() { return *m_composer; }
    ReportSteps &steps() { return m_steps; }
    QTextDocument *report() { return &m_document; }
    const ExamLog &examLog() const { return m_examLog; }
    ExamLog &examLog() { return m_examLog; }

private:
    void clearReport();
    void writeJournal();
    void journalSaved();
    void writeSummary();
    quint64 expectedResultsKind() const;

    const QString &m_programDir;
    const ComputerIdentity &m_identity;
    const TesterSettings &m_settings;
    const QString &m_day;
    Clock &m_clock;

    QVector<Catalogue::Category> m_categories;
    QVector<Catalogue::Test> m_tests;
    QString m_category;
    QString m_testFile;
    QString m_testFolder;
    QString m_testTitle;
    TestProperties m_props;
    SaveType m_saveType;
    Participants::Participant m_participant;
    int m_counter = 0;

    TestRun m_run;
    QTextDocument m_document;
    ReportDocument m_steps{&m_document};
    std::unique_ptr<ReportComposer> m_composer;
    ExamLog m_examLog;

    bool m_savePossible = false;
    QString m_lastSaveMessage;
    QString m_failureText;
    QString m_lastReportPath;
    ResultsStore::Pending m_pendingSave; // a report on disk whose counter or record is missing

    RunJournal m_journal;
    bool m_journalOn = false; // m_journal is the run on hand, kept in its file
    int m_journalTicks = 0;
    bool m_journalWritten = false; // the last write of the journal went through
    QString m_journalWhy; // why it did not
};
