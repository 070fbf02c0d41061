#pragma once
// @short Creating categories and tests: folder names, refusals and the first test.ini.

#include <QString>

// Categories are sub-folders of the tests folder; a test is a sub-folder of a category that
// holds test.ini. Typed folder names go through one cleaning rule (cleanFolderName below);
// a test's proposed folder name is its description transliterated.
namespace TestCreation {

// What a creation gives: success, and the message to show (empty: nothing to show).
struct Result
{
    bool ok = false;
    QString message;
    QString path; // the new folder (category) or test.ini (test), trailing separator for a folder
};

// The description prompt's entry: trimmed, cut to 80 characters and trimmed again.
QString cleanDescription(const QString &entry);
// The folder name proposed for a test with this description.
QString proposedFolderName(const QString &description);
// A typed or proposed folder name by the cleaning rule, made valid on Windows too, where tests
// folders are shared: control characters (a tab, a newline) go, and a name Windows keeps for a
// device (CON, PRN, AUX, NUL, COM1..COM9, LPT1..LPT9, in any case) gets "_" after it.
QString cleanFolderName(const QString &entry);

// The category typed as `entry` in the tests folder. An entry that cleans to nothing gives no
// message; otherwise the message is the refusal or "Категория создана. ...".
Result createCategory(const QString &testsDir, const QString &entry);

// The test folder typed as `entry` in `categoryFolder` with test.ini holding DESC, COMM, IMG,
// RAZB, DOPINF. An entry that cleans to nothing fails without a message. A folder that was made
// but whose test.ini could not be written stays.
Result createTest(const QString &categoryFolder, const QString &description, const QString &entry);

// Texts of the dialogs.
inline constexpr const char16_t *kDescriptionCaption = u"Введите описание теста (до 80 симв)";
inline constexpr const char16_t *kDescriptionPrompt = u"Например: Тест на знание HTML";
inline constexpr const char16_t *kCategoryCaption = u"Введите категорию (имя папки)";
inline constexpr const char16_t *kCategoryPrompt = u"Неприемлемые символы * / \\ | ? < > \" : .";
inline constexpr const char16_t *kFolderCaption = u"Введите имя папки нового теста";
inline constexpr const char16_t *kFolderPrompt = u"Неприемлемые символы * / \\ | ? < > \" : . ";
inline constexpr const char16_t *kNotCreated = u"Ошибка! Новый тест не создан!";

// The longest description and folder name kept (longer entries are cut), which the input boxes
// are sized for.
inline constexpr int kDescriptionLength = 80;
inline constexpr int kFolderNameLength = 40;

} // namespace TestCreation
