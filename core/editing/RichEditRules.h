#pragma once
// @short The rules of the rich-text editor of a question or answer, without its window.
//
// The editor window asks and shows; what it decides (heights, the matching line, what has
// changed, the description taken from the clipboard) is decided here, so that the quick-input
// editor and the tests reach the same rules.

#include "files/TestFolder.h"

#include <optional>
#include <QString>

namespace RichEditRules {

// The text box is this wide, for the question and for an answer; the tester's answer boxes
// are designed 832 pixels wide too.
inline constexpr int kQuestionWidth = 885;
inline constexpr int kAnswerWidth = 832;
// The height value of a part: the text box's height (with the matching panel, for a matching
// answer).
inline constexpr int kMinHeight = 12;
inline constexpr int kMaxHeight = 500;

inline constexpr const char16_t *kNoDescription = u"<НЕТ ОПИСАНИЯ>";

int boxWidth(int part);
// 160 for the question (part 0), 40 for an answer.
int standardHeight(int part);
// The stored height as the editor opens with it: outside 12..500 the standard height.
int openingHeight(int stored, int part);
// What the height input box gives: the trimmed entry as an integer, only within 12..500.
std::optional<int> enteredHeight(const QString &entry);

// The text file of a part: NN_Vopr.rtf for the question, NN_Otv1.rtf..NN_Otv8.rtf for answer k.
// A file already in the folder under the same name in other letter case is that file.
QString partTextPath(const QString &folder, int number, int part);

// Captions of the window for the part's file and record.
QString windowCaption(const QString &path);
QString saveHint(const QString &path);
// "Вопрос: 07" or "Ответ: 3 (вопр.07)".
QString statText(int number, int part);
// The hints of the favourite-height buttons: quickInput for the quick-input editor's.
QString favouriteHint(int height, bool quickInput);

// The panel shows "-" for a missing description; the editor starts from an empty one.
QString descriptionFromPanel(const QString &panelText);

// The matching list line (0..15) of answer k (1..8) in the matching string; -1 for "N" or any
// other character.
int matchingLine(const QString &sootv, int k);
// The matching string with answer k's character set to line (0..15).
QString withMatchingLine(QString sootv, int k, int line);

// The matching check before saving and closing: whether the answer's line changed, and
// whether the user must be asked (no line chosen, or an empty line).
struct MatchingCheck
{
    bool changed = false;
    bool ask = false;
    QString sootv; // the matching string, "NNNNNNNN" when it was not 8 characters long
};
// selectedLine: -1 when none; selectedLineEmpty: the chosen line's text is empty.
MatchingCheck checkMatching(int part, bool panelShown, const QString &sootv, int selectedLine, bool selectedLineEmpty);
inline constexpr const char16_t *kMatchingQuestion = u"Ошибка! Не установлено соответствие! Все равно продолжить?";

// The description as the change list leaves it: trimmed; "<НЕТ ОПИСАНИЯ>" when empty, or for the
// question when shorter than 3 characters.
QString normalisedDescription(const QString &description, int part);

// The first answer of a checked typed-text record is the participant's typing box: it must be
// saved empty.
bool typingBoxPart(AnswerKind kind, int part);

struct ChangeInput
{
    int part = 0;
    AnswerKind kind = AnswerKind::None;
    QString description; // as normalised
    QString initialDescription; // when the window opened or last saved
    int height = 0; // the current height value
    int storedHeight = 0;
    bool textChanged = false; // after the typing box was emptied
    bool matchingChanged = false;
};
// "Описание изменено. Высота изменена. ..." with the typing-box warning in front where it
// applies; empty when nothing changed.
QString changeList(const ChangeInput &in);

// Shift+paste into the description: the clipboard's text trimmed, cut to 252 characters and
// "..." when it has 256 or more, control characters as blanks.
QString clipboardDescription(const QString &clipboard);
QString clipboardQuestion(const QString &proposed);

// The description preview: trimmed, every line mark a line break.
QString previewText(const QString &description);

} // namespace RichEditRules
