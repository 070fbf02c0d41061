#pragma once
// @short The editor panel's rules: matching summary and checks, the checks and keys of a save.

#include "editing/RecordState.h"
#include "files/TestFolder.h"

#include <array>
#include <functional>
#include <optional>
#include <QString>

namespace RecordChecks {

// --- Matching ---

// GetCntStrSootv: lines of the list that are not empty.
int filledLines(const ChoiceList &list);
// Every character is a line index "0".."?" or "N", and there are exactly 8 of them.
bool matchingWellFormed(const QString &sootv);
// SetHintSootv's text of the label "Ответов: ": "Подсказка соответствий:" followed by
// "\r\nk  ->  line" (or "Не установлено") for k = 1..8, or by "\r\nНет соответствий".
QString matchingHint(const QString &sootv);
// SetHintSootv with validation: well formed, at least 2 filled lines, and each of the first
// `count` answers names a line that is not empty.
bool matchingValid(const QString &sootv, const ChoiceList &list, int count);
// ProvStvOrig: no two of the first `count` characters are equal (false for a string that is
// not 8 characters long or a count above 8).
bool matchingDistinct(const QString &sootv, int count);
// The double click on "Ответов: ": "Надпись \"Число ответов\":\r\n" + the hint, or the note
// that the hint is only for matching.
QString matchingHintMessage(const QString &hint);

// ProvMaxArtab: number 1..8 of the answer with the single greatest value above 0, else 0.
int singleMaximum(const std::array<int, 8> &points);

// --- Saving the panel ---

// What the panel's controls hold.
struct Panel
{
    AnswerKind kind = AnswerKind::None;
    int count = 4;
    std::array<bool, 8> checked{};
    int points = 0;
    bool status = false;
    QString vpr; // the question description box
};

// What the checks need besides the panel.
struct Context
{
    QString testFile; // the open test.ini, empty when none
    QString testFolder; // its folder
    QString description; // the test's description field
    int record = 0; // current record number
    int pointsMode = 0; // BALLS of the test
};

// The answers of the save's questions: "Внимание! Баллы ... Продолжить?" (No ends the save) and
// "Выключен статус вопроса! Включить?" (Yes turns the status on, No saves it off).
using Ask = std::function<bool(const QString &question)>;

// The outcome of the checks: the keys to write, or why not (`refusal` empty when a question
// was answered No).
struct Checked
{
    std::optional<QuestionRecord> keys;
    QString refusal;
};

// The checks of "Сохранить" in their order, up to the kind checks. The panel's values change
// as the save changes them: limits, points of typed text without check, the status turned on,
// the description trimmed. The list and the per-answer points of `rec` are read when needed.
Checked check(Panel &panel, RecordState &rec, const Context &ctx, const Ask &ask);

// "Сохранить изменения для записи номер N?"
QString saveQuestion(int record);

// The correct-answer string of flags and radio buttons: 'V' for a checked box of a shown
// answer (box 1 always counts).
QString correctMarks(const std::array<bool, 8> &checked, int count);

} // namespace RecordChecks
