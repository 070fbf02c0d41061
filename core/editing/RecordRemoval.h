#pragma once
// @short Deleting a whole record of a test, or the data of one of its answers.

#include "editing/RecordRows.h"
#include "editing/RecordState.h"

#include <QString>

// A record's number is a fixed place: deleting it leaves an empty row, a hole in the numbering.
// Its points table in Ballstab.ini stays, and so do the heights of the row, which keep their
// values until the test is opened again.
namespace RecordRemoval {

// "Удалить вопрос?\r\nВнимание: все данные текущего вопроса будет НЕ восстановить!"
QString recordQuestion();
// "Удалить данные ответа 3?\r\nВнимание: файл RTF, описание и высоту этого ответа будет НЕ восстановить!"
QString answerQuestion(int k);

struct Deleted
{
    bool ok = false;
    int deleted = 0; // RTF files of the record deleted
    int found = 0; // RTF files of the record found (a file that would not go counts here only)
    QString error; // why test.ini or app.ini could not be written
    // "Удалено 2 файлов RTF из 3 найденных."
    QString message() const;
};

// Erases section NN of test.ini and app.ini and deletes the nine texts of record `number`;
// the row takes the values of an empty record but for its heights, and the working state
// forgets its matching list. When test.ini cannot be written nothing else is touched.
Deleted deleteRecord(const QString &folder, int number, RecordRows::Row &row, RecordState &state);

// Deletes the data of answer k (1..8) of record `number`: its description (OTVk) and height
// (HEIk) keys, its text file, and its line in the matching string (SOOTV) when it had one.
// The row and the working state follow. The correct marks, the answer count and the points
// stay. False with `error` when test.ini cannot be written; then nothing has changed.
bool deleteAnswer(const QString &folder, int number, int k, RecordRows::Row &row, RecordState &state,
                  QString *error = nullptr);

} // namespace RecordRemoval
