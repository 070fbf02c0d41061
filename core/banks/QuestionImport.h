#pragma once
// @short One bank question as one record of a test folder, with what could not be carried.
//
// One-answer multiple choice and true/false become R (partial credit of other answers goes
// into the points table, BLS -1), many-answer multiple choice F (answers with a positive
// fraction are the correct ones), matching S with its list, short answer and numerical Z
// with the accepted answers as check words, essay V. The default grade becomes BLS. Texts
// become RTF documents with their formatting and pictures. Whatever is lost on the way is
// a warning of the question; a question that cannot be carried at all is skipped with the
// reason.

#include "banks/Bank.h"
#include "files/TestFolder.h"

#include <array>
#include <QByteArray>
#include <QStringList>

struct ImportedQuestion
{
    QString title; // for messages: the name, else the beginning of the text
    QString location; // where it stands in the bank
    bool skipped = false;
    QString reason; // why it was skipped
    QStringList warnings;

    QuestionRecord record; // every key but the number, which the test writer gives
    bool hasChoices = false; // S and Z: the list goes into app.ini
    ChoiceList choices;
    bool hasPoints = false; // R with BLS -1: the table goes into Ballstab.ini
    PointsTable points;
    std::array<QByteArray, 9> rtf; // 0 the question, 1..8 the answers; empty: no file
};

namespace BankText {
struct PictureBudget;
}

class QuestionImport
{
public:
    // The longest text taken from a bank, in characters; a question with a longer one is skipped.
    static constexpr qsizetype kMaxTextLength = 32LL * 1024 * 1024;

    // budget: what is left for repeated pictures in the whole import (none: no bound).
    static ImportedQuestion map(const bank::Question &question, BankText::PictureBudget *budget = nullptr);

    // "«name» (строка 12)", the way messages name a question.
    static QString label(const ImportedQuestion &q);
};
