#pragma once
// @short The results store: day folders, report names, the day counter and saving a result.
//
// Under the results folder: day folder (the program's start date) / category / test, holding
// the reports "CompID_NN-Num_MM.rtf" and result.ini with one day counter per computer
// ("LST" + CompID in section MAIN), and Table.log in the day folder. Many workstations share
// one results folder: every name and key carries the CompID of the computer that wrote it,
// and a report is never overwritten.

#include "results/ResultsLog.h"

#include <functional>
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

class ResultsStore
{
public:
    static constexpr const char *kCounterFile = "result.ini";
    static constexpr int kLimit = 99; // reports per computer, test and day

    // Where the reports of one test go on one day.
    struct Location
    {
        QString resultsDir; // trailing separator
        QString day; // "2026-03-05"
        QString category; // the category folder's name
        QString test; // the test folder's own name

        QString dayDir() const;
        QString categoryDir() const;
        QString testResultDir() const;
        QString logPath() const; // Table.log of the day
        QString answersPath() const; // Answers.jsonl of the day
        QString counterPath() const; // result.ini of the test
        // Category, separator and test: the result sub-path shown in messages.
        QString subPath() const;
    };

    // TryMkDir: creates, each only when missing, the results folder (one level: its parent
    // must exist), the day folder and the category folder; then, only while the test's own
    // folder exists, the test result folder. False when the test folder is gone or any
    // creation fails.
    static bool tryMkDir(const Location &where, const QString &testFolder);

    // "LST" + CompID in plain decimal.
    static QString counterKey(int compId);
    // The day counter as result.ini holds it now; 0 when the file or key is missing.
    static int readDayCounter(const Location &where, int compId);
    // Writes only this computer's key; other computers' keys in the file are kept, also
    // when they write at the same moment (the rewrite is done under a lock file beside it).
    static bool writeDayCounter(const Location &where, int compId, int value, QString *error = nullptr);
    // A run may start only while the counter is 0..98.
    static bool canStartRun(int counter) { return counter >= 0 && counter < kLimit; }

    // "CompID_%2.2d-Num_%2.2d.rtf".
    static QString reportFileName(int compId, int number);
    // ">>Сохранение в файл: " + path + "\r\n>>Дата и время сохранения: " + date and time.
    static QString saveLines(const QString &reportPath, const QDateTime &now);
    // The two paragraphs appended to the result text before it is written.
    static QString savedParagraph(const QString &saveLines); // "\r\n" + save lines
    static QString testFolderParagraph(const QString &testFolder); // "\r\n[Папка теста: …]\r\n"

    // --- Save types as the store shows them ---

    // The ten entries of the save-type chooser, in code order.
    static QStringList chooserEntries();
    static QString chooserCaption();
    static QString chooserLegend();
    // The code a save type is shown as when the test has no scoring: 4, 5, 8 as 2 ("Опрос"),
    // 6, 7, 9 as 3 ("Стандартный"); the others as they are.
    static int displayedCode(int code, bool scored);
    // The caption of the save-type button for a test's TYPE and BALLS.
    static QString buttonCaption(int code, int balls);

    // --- Saving a result ---

    enum class SaveStatus {
        Saved,
        FolderError, // TryMkDir failed, or the results folder is not where it was (a share gone)
        ReportExists, // the report's name is taken
        ReportError, // writing the report failed
        CounterError, // the report is saved, raising the counter in result.ini failed
        LogError, // the report is saved, appending to Table.log failed
        AnswersError, // the report and its record are saved, appending to Answers.jsonl failed
    };

    // The steps of a save, in their order.
    enum class SaveStep {
        Folders,
        Report,
        Counter,
        Log,
        Answers
    };

    // A report that has its name: once it is written, the save is completed by raising the
    // counter to its number and logging it, never by writing another report.
    struct Pending
    {
        QString reportPath;
        QString saveLines;
        int number = 0;
        bool isSet() const { return number > 0 && !reportPath.isEmpty(); }
    };

    struct SaveRequest
    {
        Location where;
        QString testFolder; // the test's own folder; the save fails when it is gone
        int compId = 0;
        int counter = 0; // the day counter in memory
        QDateTime now; // date and time of the save
        ResultsLog::Record log; // the record to log; its save lines are filled in here
        // A save cut short before (a failure, or a crash the run journal tells of): when its
        // report exists, only the counter and the record are seen to.
        Pending pending;
        // The kind of file system the results folder was on when the run began (see
        // SaveFault::fileSystemKind); 0 to not check. When it was a network share and is not
        // any more, the share has dropped and the save refuses to write under its mount point.
        quint64 expectedKind = 0;
        // Told the report's name just before it is written: from then on a crash can be
        // completed from what the caller noted down.
        std::function<void(const Pending &)> onReportNamed;
        // Told before each step.
        std::function<void(SaveStep)> beforeStep;
        // The run's line of per-answer data (AnswersLog) for the report with this key, appended
        // to the day's Answers.jsonl after the record; unset: no line is written.
        std::function<QByteArray(const QString &reportKey)> answersLine;
    };

    struct SaveResult
    {
        SaveStatus status = SaveStatus::Saved;
        QString message; // the Russian message to show: what failed, where and why; empty when saved
        QString reportPath;
        QString saveLines;
        int counter = 0; // the day counter after the save
        // Set when the report is on disk but its counter or record is not: the next save
        // request carries it to complete the save.
        Pending pending;
        bool ok() const { return status == SaveStatus::Saved; }
        // Every failure leaves the result on screen, to be saved by hand again once the cause
        // is removed. FolderError and ReportExists also append their message to the result text.
        bool retryByHand() const { return !ok(); }
        // The report file was written (now or by the save this one completes).
        bool reportWritten() const { return ok() || pending.isSet(); }
    };

    // Gives the RTF of the result text after the two paragraphs with these save lines were
    // appended to it.
    using ReportWriter = std::function<QByteArray(const QString &saveLines)>;

    // The save: TryMkDir, the report's name (the next number after the counter in memory), the
    // save lines, the report written whole or not at all
    // (flushed to the disk, named only then, never over an existing file), the counter raised
    // in result.ini, and the record appended to Table.log. The counter comes before the record:
    // once the report exists its number is never given again, even when the record fails.
    // A request with a pending report that exists only raises the counter and logs the record
    // if the log does not hold it yet, so a save is never logged twice.
    static SaveResult save(const SaveRequest &request, const ReportWriter &report);

    // Raises this computer's counter to at least `atLeast` (never lowers it), under the lock.
    static bool raiseDayCounter(const Location &where, int compId, int atLeast, QString *reason = nullptr);
    // Rewrites result.ini whole with this computer's key set to `value`; call under its lock,
    // after SafeWrite::freshSize of the file (a share's client may hold an old size).
    static bool writeCounter(const Location &where, int compId, int value, QString *reason = nullptr);
    // Logg under the log's lock (a ShareLock): never without it. First cuts a record left half-written (a full disk, a
    // writer killed) back off the end, then appends; a failed append is cut back off again.
    // With skipIfLogged, a record for the same report file already in the log is not added.
    // Records of computers saving at once through a network share never mix: the lock, not
    // the append mode, keeps them apart (see README). A lock not had in time fails the save
    // with the reason; the result stays to be saved again.
    static bool appendRecord(const QString &logPath, const ResultsLog::Record &record, bool skipIfLogged,
                             QString *reason = nullptr);
    // Appends a run's line to the day's Answers.jsonl under its lock (a ShareLock), as
    // appendRecord does a record; with skipIfThere, not when a whole line of the report is there.
    static bool appendAnswers(const QString &path, const QByteArray &line, const QString &reportKey, bool skipIfThere,
                              QString *reason = nullptr);
    // Whether the log holds a record of the report at `reportPath`.
    static bool logHasReport(const QString &logPath, const QString &reportPath);

    // The sentence that ends every failed save's message: the result is kept, save again.
    // Said only while the run journal holds the result; the tester puts another in its place
    // when the journal could not be written.
    static QString retryText();

    static QString folderErrorMessage();
    static QString reportExistsMessage(const QString &path);
};
