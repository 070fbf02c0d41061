#pragma once
// @short Writes imported questions into a new test folder, as the editor saves a test.
//
// The folder and its test.ini are created by the editor's own rules for a new test (DESC,
// COMM, IMG, RAZB, DOPINF); the records follow as the editor saves them (STS, CNT, FLG, RES, SOOTV, BLS,
// then the descriptions and the heights that differ from the defaults), their lists in
// app.ini, their points tables in Ballstab.ini and their texts as NN_Vopr.rtf and
// NN_Otvk.rtf. Scoring by grade (BALLS=1) is switched on when any question carries points.
// Each file is written once: the texts into the new folder, flushed to disk together, then
// the INI files atomically, test.ini last, so a test never names a text that is not there.

#include "banks/QuestionImport.h"

#include <functional>
#include <QList>
#include <QString>

class ImportWriter
{
public:
    // Called after each question's texts are written; false stops the writing (an error).
    using Progress = std::function<bool()>;

    // Creates categoryFolder/folderName with the questions as records 01, 02, ... (at most 99).
    static bool write(const QString &categoryFolder, const QString &folderName, const QString &description,
                      const QList<const ImportedQuestion *> &questions, const Progress &progress, QString *error);
};
