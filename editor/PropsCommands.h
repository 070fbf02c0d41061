#pragma once
// @short The main window's commands on the test's properties: description, analysis type, save type,
// additional information.

#include <functional>
#include <QString>

class EditorContext;

// Each command writes its one key of section AAA of test.ini after the user confirmed, only
// when the value changed, and does nothing unless the open test file exists. The main window
// then refreshes the control that shows the property. The comment, points and picture commands
// live with their windows (CommForm::edit, BallsForm::edit, ImgForm::edit).
namespace PropsCommands {

// The open test file is set and exists.
bool testFileExists(const EditorContext &ctx);
// Writes `key` = `value` to section AAA; on success runs `apply` (the value into the context),
// on failure tells the user. True when written.
bool writeProperty(EditorContext &ctx, const QString &key, const QString &value, const std::function<void()> &apply);

// The description the prompt returned: written when it is not empty and differs; then
// "Описание изменено" and, when the test had no description before, "Текущий тест будет
// переоткрыт." (the main window then reads the test into the table again).
enum class Description {
    Unchanged,
    Changed,
    Reopen
};
Description changeDescription(EditorContext &ctx, const QString &entered);

// "Сохранить тип разбора": the spin edit's value against the test's analysis type.
bool saveAnalysisType(EditorContext &ctx, int value);

// The save-type button: the shared chooser on the current type; a new type is written.
bool changeSaveType(EditorContext &ctx);

// A click on "Доп.информ.": asks, then writes the opposite of the current flag.
bool toggleDopInf(EditorContext &ctx);

} // namespace PropsCommands
