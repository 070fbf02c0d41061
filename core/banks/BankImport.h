#pragma once
// @short Importing a GIFT or Moodle XML bank into new test folders of a category.
//
// The whole bank is read and mapped before anything is written; a bank that cannot be read,
// holds nothing to carry or would land on an existing folder leaves the category as it was.
// Questions go into one test per bank category, in the bank's order, 99 to a test; a test's
// description is its category's name (or the file's name), its folder name the description
// transliterated as the editor proposes it, or the name given. Several tests with one name
// are numbered: name_01, name_02, ...

#include "banks/Bank.h"

#include <atomic>
#include <functional>
#include <QList>
#include <QString>
#include <QStringList>

struct ImportedTest
{
    QString folder; // full path
    QString description;
    int questions = 0;
};

// What happened to one question that was not carried whole.
struct QuestionNote
{
    QString question; // «name» (where)
    QString skipped; // the reason when the question was skipped
    QStringList warnings;
};

struct ImportSummary
{
    QString error; // the import did not take place
    bank::Format format = bank::Format::Gift;
    int total = 0; // questions in the bank
    int carried = 0;
    QList<ImportedTest> tests;
    QList<QuestionNote> notes;
    bool createdCategory = false;
    QString takenName; // the test folder name that exists already, when that refused the import
    QString encodingNote; // how the file's encoding was guessed, when it was
    bool cancelled = false;

    int skippedCount() const;
    int warningCount() const;
};

class BankImport
{
public:
    using Progress = std::function<void(int done, int total)>;

    // Moodle XML when the file starts with an XML declaration or <quiz> (in UTF-8 or UTF-16, with
    // or without a byte order mark), GIFT otherwise.
    static bank::Format detect(const QByteArray &bytes);
    // "GIFT" or "Moodle XML".
    static QString formatName(bank::Format format);
    static bank::ReadError read(const QByteArray &bytes, bank::Format format, bank::Bank &bank);

    // Imports the bank file into categoryFolder (created when missing, inside an existing
    // folder). folderName: the name of the test folder, empty to take the description's.
    // Questions are mapped as they are read, so the bank is never held whole beside its tests.
    // `cancel` may be set from another thread; the import then stops and leaves nothing.
    static ImportSummary run(const QString &file, const QString &categoryFolder, const QString &folderName,
                             const Progress &progress = {}, const std::atomic_bool *cancel = nullptr);

    // The notes as lines for a reader: "Пропущен вопрос «...» (...): reason", or "Вопрос «...» (...):"
    // followed by "    ! warning" lines.
    static QStringList noteLines(const QList<QuestionNote> &notes);
};
