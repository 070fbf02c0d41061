#pragma once
// @short What the preview shows of the record in the editor panel, before it is saved.

#include "files/TestFolder.h"
#include "run/QuestionSetup.h"

#include <array>
#include <QString>
#include <QStringList>

// The preview lays the record out with the tester's own rules (QuestionState::layout, the same
// question window panel), from the editor's unsaved working state: nothing is checked, the
// answers keep their stored order, and the matching lists offer all 16 lines, empty ones at
// the end included.
struct PreviewInput
{
    int number = 1; // record number 1..99
    int points = 0; // the points spin edit
    AnswerKind kind = AnswerKind::F; // the editor panel's answer kind
    int count = 4; // answers shown, 1..8 (1 for the typed kinds)
    std::array<int, 9> heights{160, 40, 40, 40, 40, 40, 40, 40, 40}; // as stored, HEI0..HEI8
    QStringList lines = QStringList(16); // the matching list
    std::array<QString, 9> descriptions; // of the question (0) and the answers, as the row holds them
    std::array<bool, 8> checked{}; // F: the correct-answer boxes
    int radio = 0; // R: the answer whose radio button is on, 0 for none
    bool dopinf = false; // the test's additional-information flag
};

namespace PreviewSetup {

// The count the main window opens the preview with: 1 for the typed kinds; otherwise brought
// to 1..8, and 1 becomes 2 unless the kind is matching.
int count(AnswerKind kind, int count);

// The question window's state for the input: its kind, n answers in their stored order with
// their heights (an answer height outside 12..500 is laid out as 40), n matching lists.
QuestionState state(const PreviewInput &in);

// "Вопрос  7  из  99", followed by ".  Баллов за ответ: 5" when the points are above 0.
QString caption(int number, int points);
// "Ответ 3. Высота = 600": the height as stored.
QString answerHint(int answer, int storedHeight);
// "Высота вопроса: \rТекущая = 140\rВ настройках = 160".
QString questionHint(int current, int stored);
// "Текущая высота вопроса = 140".
QString splitterText(int current);
// The message window's caption for a part's description: "Информация к текущему вопросу" for the
// question, "Просмотр описания. Ответ 3" for answer 3.
QString descriptionCaption(int part);
// A part's description with its line marks turned into line breaks.
QString description(const PreviewInput &in, int part);
// "Вопрос:", its description and an empty line, then the same for answers 1..count.
QString allDescriptions(const PreviewInput &in);

} // namespace PreviewSetup
