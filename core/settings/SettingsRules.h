#pragma once
// @short The settings window's rules that need no window: folder choices, limits, codes, captions.

#include <optional>
#include <QString>

struct TesterSettings;

namespace SettingsRules {

// The three folders of the folders page.
enum class Folder {
    Tests,
    Results,
    Groups
};

// "Testes", "Results", "Groups".
QString folderName(Folder f);
// The end of the error text for a folder: "тестов (Testes)", ...
QString folderWhat(Folder f);

// A chosen path as it is kept: backslashes made the platform's separator, a trailing one added.
QString normalisedDir(const QString &chosen);
// The folder's own name (the last part of the path), ignoring a trailing separator.
QString ownName(const QString &path);

// A folder chooser's answer for folder f: the path as kept when it is longer than 8 characters
// and the folder itself is named exactly as f says (any case); else nothing.
std::optional<QString> acceptChoice(Folder f, const QString &chosen);
// A selected ("Сетевая") folder may be saved: at least 9 characters, it exists, named as f says.
bool selectedFolderValid(Folder f, const QString &path);

// Own grade percentages: each 1..99, rising strictly from the first to the fourth.
bool percentsRise(int ots1, int ots2, int ots3, int ots4);
// Brings every spin value into its limits and trims the caption, as the window does before a save.
void clampMain(TesterSettings &s);

// Import mode without export mode: the window must not write VeriOpt.ini.
inline bool saveRefused(bool importMode, bool exportMode) { return importMode && !exportMode; }
// Appended to the two save questions in export mode.
QString exportWarning(bool exportMode);
// Whether the export mode is wished at start, by OWNEXP and the Shift key held at start.
bool exportWish(int ownExp, bool shiftAtStart);

// The entry of the layout or export-code box: an integer 0..2, else nothing.
std::optional<int> parseCode(const QString &text);
QString layCaption(int lay);
QString expCaption(int ownExp);

// Choosing another shared folder: the outcome for a chosen path.
enum class ShareChoice {
    TooShort,
    NotShareOpt,
    Unchanged,
    Ok
};
struct ShareResult
{
    ShareChoice outcome;
    QString path; // as kept
};
ShareResult chooseShareOpt(const QString &chosen, bool importMode, const QString &known);

} // namespace SettingsRules
