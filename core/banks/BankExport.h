#pragma once
// @short Exporting a test folder as a GIFT or Moodle XML bank.
//
// Every record the tester would list goes out in record order under one category named
// after the test; records the tester could not ask are skipped with the reason, and what the
// bank format cannot hold is a warning of the record.

#include "banks/Bank.h"
#include "banks/BankImport.h"

#include <functional>
#include <QByteArray>
#include <QList>
#include <QString>

struct ExportSummary
{
    QString error; // nothing was exported
    QString description; // of the test
    int total = 0; // records of the test
    int exported = 0;
    QList<QuestionNote> notes;
    QByteArray data; // the bank file's bytes

    int skippedCount() const;
    int warningCount() const;
};

class BankExport
{
public:
    using Progress = std::function<void(int done, int total)>;

    static ExportSummary run(const QString &testFolder, bank::Format format, const Progress &progress = {});
    // "gift" or "xml", the usual file extension of the format.
    static QString extension(bank::Format format);
};
