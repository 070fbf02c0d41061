#pragma once
// @short Where the viewer's editor window saves its texts: Save/LK<date>_<time>.rtf or .txt.

#include <QDateTime>
#include <QString>

namespace ExtractSave {

// Program folder + "Save/".
QString saveDir(const QString &programDir);
// Creates the Save folder when it is missing; false when that fails.
bool ensureSaveDir(const QString &programDir);
// Save/LK2024-03-05_09-07-03.rtf (".txt" for plain text), from the local date and time.
QString fileName(const QString &programDir, const QDateTime &now, bool plainText);
QString saveQuestion(const QString &fileName, bool plainText);

} // namespace ExtractSave
