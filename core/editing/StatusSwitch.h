#pragma once
// @short Switching the status of several records of the question table on or off at once.

#include "editing/RecordRows.h"

#include <QList>
#include <QString>

// Switching off always applies. Switching on applies only to a record the tester can ask: a
// question description of 3 or more characters, at most 8 answers, and answer marks that fit
// its kind. Records that do not qualify are skipped without a word.
namespace StatusSwitch {

// A row may be switched on: see above; V and Z need nothing more, S needs a line for each of
// its answers, F at least one correct answer and R exactly one, both with 2 or more answers.
bool qualifies(const RecordRows::Row &row);

// "Включить статус для выделенных (3 шт.) строчек?" with its note about the skipped records,
// or "ВЫключить статус ...".
QString question(bool on, int selected);

struct Result
{
    bool ok = true;
    QString error; // why test.ini could not be written
    QList<int> switched; // row indexes (0-based) whose status changed, in table order
};

// Sets field 0 of every selected row (0-based indexes) whose status differs and that may take
// it to "+" (on) or "-" (off), and writes STS of those records to test.ini in one save. Nothing
// is written when no row changes. When the save fails the rows are left as they were.
Result apply(const QString &testIniPath, QVector<RecordRows::Row> &rows, const QList<int> &selected, bool on);

} // namespace StatusSwitch
