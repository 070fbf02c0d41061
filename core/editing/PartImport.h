#pragma once
// @short Importing the text, description and height of another part of the open test.

#include "editing/RecordRows.h"

#include <QString>

// The import window copies the RTF text, the description and/or the height of any question
// (part 0) or answer (part 1..8) of the open test into the rich-text editor that is open for
// the current part. Nothing is written here: the rich-text editor saves as usual.
namespace PartImport {

// What was loaded for the preview of the import window.
struct Source
{
    int record = 1; // 1..99
    int part = 1; // 0 the question, 1..8 an answer
    QString file; // NN_Vopr.rtf or NN_Otvk.rtf of the test folder
    QString description; // row field 3 + part
    QString height; // the row's height of the part, or 160 / 40 when it is not a number
    QString label; // test description + ";  Вопрос: 12; Ответ: 3"
};

// Loads the source for record and part (both brought within 1..99 and 0..8) from the question
// table's rows. False with `error` ("Не найден файл RTF с заданными установками.") when the
// part's text file is missing.
bool load(const QString &folder, const QVector<RecordRows::Row> &rows, const QString &testDescription, int record,
          int part, Source *source, QString *error);

// The height "Применить" gives the rich-text editor: the height field as an integer, 40 when it
// is not a number.
int height(const QString &field);

// True when exactly one of the two parts is a question, which "Применить" asks about first.
bool crossesKinds(int sourcePart, int targetPart);

} // namespace PartImport
