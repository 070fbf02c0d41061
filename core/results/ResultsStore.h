#pragma once
// @short The results store: day folders, report names, the day counter and saving a result.
//
// Under the results folder: day folder (the program's start date) / category / test, holding
// the reports "CompID_NN-Num_MM.rtf" and result.ini with one day counter per computer
// ("LST" + CompID in section MAIN), and Table.log in the day folder. Many workstations share
// one results folder: every name and key carries the CompID of the computer that wrote it,
// and a report is never overwritten.

#include "results/ResultsLog.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

class ResultsStore
{
public:
    static constexpr const char *kCounterFile = "result.ini";
    static constexpr int kLimit = 99; // reports per computer, test and day

    // Where the reports of one test go on one day.
    struct Location
    {
        QString resultsDir; // trailing separator
        QString day;        // "2026-03-05"
        QString category;   // the category folder's name
        QString test;       // the test folder's own name

        QString dayDir() const;
        QString categoryDir() const;
        QString testResultDir() const;
        QString logPath() const;     // Table.log of the day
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
    static QString savedParagraph(const QString &saveLines);      // "\r\n" + save lines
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
        FolderError,  // TryMkDir failed
        ReportExists, // the report's name is taken
        ReportError,  // writing the report failed
        LogError,     // the report is saved, appending to Table.log failed
        CounterError, // report and record are saved, writing result.ini failed
    };

    struct SaveRequest
    {
        Location where;
        QString testFolder;   // the test's own folder; the save fails when it is gone
        int compId = 0;
        int counter = 0;      // the day counter in memory
        QDateTime now;        // date and time of the save
        ResultsLog::Record log; // the record to log; its save lines are filled in here
    };

    struct SaveResult
    {
        SaveStatus status = SaveStatus::Saved;
        QString message;    // the Russian message to show; empty when saved
        QString reportPath;
        QString saveLines;
        int counter = 0;    // the day counter after the save
        bool ok() const { return status == SaveStatus::Saved; }
        // Nothing was stored: the result stays on screen to be saved by hand again.
        // FolderError and ReportExists also append their message to the result text;
        // ReportError shows the system's message.
        bool retryByHand() const
        {
            return status == SaveStatus::FolderError || status == SaveStatus::ReportExists
                || status == SaveStatus::ReportError;
        }
    };

    // Gives the RTF of the result text after the two paragraphs with these save lines were
    // appended to it.
    using ReportWriter = std::function<QByteArray(const QString &saveLines)>;

    // The save: TryMkDir, the report's name, the save lines, the report written (created
    // exclusively, never over an existing file, removed again when the write fails), the
    // record appended to Table.log and the counter raised in result.ini. The counter is
    // raised whenever the report was written, even when the log failed: otherwise every
    // later save of the day would hit the existing report's name.
    static SaveResult save(const SaveRequest &request, const ReportWriter &report);

    static QString folderErrorMessage();
    static QString reportExistsMessage(const QString &path);
};
