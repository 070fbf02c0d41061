#pragma once
// @short The run journal: what a test run needs to go on after a crash, kept on disk.
//
// While a run goes on, the tester keeps one small file per computer in the local results
// folder ("CompID_07-Run.journal"): the test, the participant, the question order, every
// answer with its judgement (skips too), and the time used. It is rewritten after every
// answer and every skip, and now and then as the clock runs, always whole: written to a
// temporary file, flushed to the disk, renamed over the old one. When the run has ended it
// keeps the end; while the result is being saved, the name of the report being written.
// A run whose result is saved removes its journal; a journal the supervisor declines to go
// on with is set aside under another name, never deleted.
//
// The file is JSON (UTF-8). Reading never trusts it: any bytes give a journal or an error.

#include "results/ResultsStore.h"
#include "run/Judge.h"
#include "run/TestRun.h"

#include <optional>
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// One answer or skip, as the question window took it.
struct JournalAnswer
{
    int position = 0; // the question's place in the run, 1-based
    int number = 0; // its record number
    int elapsed = 0; // the run's clock (seconds) when the answer was taken
    QList<int> order; // answer numbers in the order they were shown
    Capture capture; // what was taken, matched or typed, or the skip
    QByteArray typedRtf; // typing: the typing box as RTF, as the report shows it
    // The judgement, for whoever reads the journal; a rebuilt run judges the answer anew.
    bool judged = false; // false for unverified typing
    bool wrong = false;
    bool scoring = false; // points were counted
    int points = 0, max = 0;
    // For the per-answer data (AnswerLine): the kind letter (F, R, S, V, Z; 0 in journals
    // written before it was kept), the record's identity, and the key: F, R the correct
    // answers' numbers, S the list line (1-based) of each answer.
    char kind = 0;
    QString identity;
    QList<int> key;
};

// A time the run was taken up again after a crash, and how many answers it had then.
struct JournalResume
{
    int afterAnswers = 0;
    QDateTime at;
};

class RunJournal
{
public:
    enum class State {
        Running,
        Finished,
        Saving
    };
    enum class End {
        None,
        AllAnswered,
        TimeOut,
        Stopped
    };

    static constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

    // --- What a run is ---
    int compId = 0;
    QString day; // the day folder the result goes into (the start day of the program run)
    QString category; // the category folder's name
    QString testFolder; // the test's own folder, trailing separator
    QString testTitle; // the test as the test list shows it
    int saveType = 0; // the save type chosen for this run
    QString participantName;
    QString participantGroup;
    RunOptions options; // the settings the run began with
    QList<int> numbers; // every askable record, in asking order
    int count = 0; // how many of them are asked
    QDateTime started;
    int dayNumber = 1; // the header's number of the test for the day
    QString resultsDir; // the results folder when the run began
    quint64 resultsKind = 0; // the kind of its file system then (SaveFault::fileSystemKind)

    // --- How far it went ---
    State state = State::Running;
    int elapsed = -1; // the clock at the last write
    QList<JournalAnswer> answers;
    QList<JournalResume> resumes;
    End end = End::None; // Finished and Saving: how the run ended
    QDateTime finished; // when it ended
    ResultsStore::Pending save; // Saving: the report being written

    // --- Taking a run's state ---
    // The start: the run is prepared and started; the rest is the start window's.
    void begin(const TestRun &run);
    // After every answer and skip: the judged answer, with the run's state after it.
    void addAnswer(const TestRun &run, const Capture &capture, const Judgement &judgement, const QByteArray &typedRtf);
    // The run has ended and been totalled.
    void markFinished(const TestRun &run);

    // --- The file ---
    // "CompID_07-Run.journal" in the local results folder.
    static QString fileName(int compId);
    static QString filePath(const QString &localResultsDir, int compId);
    QByteArray toBytes() const;
    static std::optional<RunJournal> fromBytes(QByteArrayView bytes, QString *error = nullptr);
    // Written whole or not at all: temporary file, flushed, renamed; the folder is made when
    // missing. *error gets the Russian reason.
    bool write(const QString &path, QString *error = nullptr) const;
    static std::optional<RunJournal> read(const QString &path, QString *error = nullptr);
    // Renames the journal out of the way ("CompID_07-Run-2026-03-05_10-15-00.journal", with a
    // number added while that name is taken) and returns the new path; empty on failure.
    static QString setAside(const QString &path, const QDateTime &now);

    // --- Texts ---
    QString participantDisplay() const;
    // The position of the question the run stood at: the answers given + 1.
    int interruptedAt() const { return int(answers.size()) + 1; }
    // "Тест "…" участника … был прерван на вопросе N. Продолжить?" with the answers given
    // and the time used; for an ended run whose result is not saved, the question to save it.
    QString question() const;
    // The line the report gets where the run was taken up again.
    static QString resumeLine(const QDateTime &at, int answered);
    // The line the report of an ended run gets when it is restored to be saved.
    static QString restoreLine(const QDateTime &at);
    // The whole journal as text, for people (veritool journal).
    QString text() const;
};
