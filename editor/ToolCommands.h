#pragma once
// @short The main window's commands for the preview, quick input, the import window, deleting
// records and answers and switching the status of many records.

#include "editing/RecordRows.h"

#include <QString>
#include <QVector>

class EditForm;
class RichForm;

// Each command reads the editor panel and the question table of the main window, runs its
// window or its core rule, and puts what was written back into the table, the panel and the
// record working state. The windows are made once, as children of the main window, and kept
// for the program run.
namespace ToolCommands {

// The 99 rows of the question table.
QVector<RecordRows::Row> rows(const EditForm &form);

// "Предпросмотр" once the panel's answer count is ready; the export to quick input when the
// preview closes with it.
void preview(EditForm &form);
// ExpToQVvod: the answers the preview shows, one per line, into the quick-input editor.
void exportToQuickInput(EditForm &form);
// "Быстрый ввод": the checks of the main window, the quick-input editor, and the writes.
void quickInput(EditForm &form);
// The import window, opened by the rich-text editor's status line.
void import(EditForm &form, RichForm &rich, const QString &status);

// "Удалить": the whole current record.
void deleteRecord(EditForm &form);
// Shift+click on ">>" of answer k: the answer's data.
void deleteAnswer(EditForm &form, int k);
// "Включить" / "Исключить": the status of the selected rows.
void switchStatus(EditForm &form, bool on);

} // namespace ToolCommands
