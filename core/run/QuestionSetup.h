#pragma once
// @short Loading one question record for the screen: its checks, key, answer order and layout.
//
// The question window keeps one QuestionState for the whole run and loads every question into
// it. A record that fails a check stops the load where it failed: what the earlier steps set
// stays, and the rest still holds the previous question's values. The window goes on with
// that state (the run has switched its scoring off by then), so the load order below is part
// of the behaviour, not an accident of the code.

#include "files/TestFolder.h"

#include <array>
#include <QList>
#include <QString>
#include <QStringList>

class Clock;

// How the participant answers: F check boxes, R radio buttons, S matching lists, V and Z typing.
enum class QuestionKind {
    Boxes = 0,
    Radio = 1,
    Matching = 2,
    Typed = 3
};

struct QuestionState
{
    int number = 0; // record number 1..99 (section NN)
    QuestionKind kind = QuestionKind::Boxes;
    bool verified = false; // typing checked against the word list (Z)
    int answerCount = 0; // N: answers judged (1 for typing)
    int shown = 0; // answer boxes shown (radio buttons for R, check boxes for F)
    int listsShown = 0; // matching lists shown (answers 1..listsShown)
    std::array<int, 8> key{}; // F, R: 1 for a correct answer; S: list line; V, Z: 9
    bool strict = false; // STVORIG: S matches must differ; Z case-sensitive
    ChoiceList choices; // S: lines of the lists; Z: the accepted words
    QList<int> order; // answer numbers in screen order
    QString description; // VPR with line marks converted
    QString initialTyping; // typing: trimmed box text right after loading (the window sets it)
    std::array<int, 9> heights{160, 40, 40, 40, 40, 40, 40, 40, 40}; // HEI0 as read, then answer heights
    bool loadFailed = false; // the record failed its checks: the participant never saw it

    bool typed() const { return kind == QuestionKind::Typed; }
    // The items of every matching list: the choice lines but the empty ones at the end.
    QStringList offeredLines() const { return choices.offered(); }
    // "Введите ответ с клавиатуры:" for typing, else "Варианты ответов:".
    QString answerGroupCaption() const;
    // The question group's height for a group frame of `frame` pixels (160 + frame when out of bounds).
    int questionHeight(int frame) const;

    // Where the answer at screen position i (0-based) goes in the scroll area: radio button or
    // check box and answer box at `top`, the box `boxHeight` high; for S the list at `listTop`.
    struct Place
    {
        int answer = 0;
        int top = 0;
        int boxHeight = 0;
        int listTop = -1;
    };
    // listHeight is the height of one drop-down list; bevelTop gets the line under the last answer.
    QList<Place> layout(int listHeight, int *bevelTop = nullptr) const;
};

class QuestionSetup
{
public:
    // Why a record was not loaded; every one is shown as "Ошибка чтения вопроса!".
    enum class Error {
        None,
        Number, // the run's list has no record number 1..99 at this position
        Description, // VPR shorter than 3 characters
        Status, // STS is not "+"
        Count, // CNT not 1..8
        Kind, // FLG not one of F, R, S, V, Z
        TooFewAnswers, // F or R with fewer than 2 answers
        TooFewLines, // S list with fewer than 2 non-empty lines
        MarksLength, // RES or SOOTV not 8 characters
        NoCorrect, // F or R without a "V" in RES
        SeveralCorrect, // R with more than one "V"
    };

    // Loads record `record` into q, in the order of the checks; stops at the first failed one.
    // `choices` is the record's choice list (read only for S and Z). The answers are shuffled
    // when shuffleAnswers is set and there are two or more.
    static Error load(QuestionState &q, const QuestionRecord &record, const ChoiceList &choices, bool shuffleAnswers,
                      Clock &clock);

    // A short Russian description of an error, for reports of a test folder's problems.
    static QString errorText(Error error);
};
