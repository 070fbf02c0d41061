#pragma once
// @short Quick input: one text, one line per ticked answer, written to the answers of a record.

#include <array>
#include <memory>
#include <QByteArray>
#include <QList>
#include <QString>

class QTextDocument;

// The teacher types or pastes one line (paragraph) per answer into one rich text, ticks the
// answers the lines are meant for and chooses what changes in them: their height, their
// description, their text. The i-th ticked answer (in the order 1..8) receives line i.
namespace QuickInput {

struct Choice
{
    std::array<bool, 8> answers{}; // cbOt1..cbOt8
    bool heights = true; // "Высоту"
    bool descriptions = true; // "Описание"
    bool texts = true; // "Текст RTF"
    int height = 40; // seHei, 12..300

    int ticked() const;
    bool changesLines() const { return descriptions || texts; }
};

// The lines of a text as a rich-text box counts them: its paragraphs, but the empty one after a
// last line break; an empty text has none.
int lineCount(const QTextDocument &text);

// Why "Сохранить" refuses, or empty when it may go on: nothing to change, no answer ticked, or
// (for descriptions and texts) a line count that differs from the ticked answers.
QString check(const Choice &choice, int lines);
// "Сохранить изменения высоты, описания, текста RTF? \rВнимание! Редактируются ответы вопроса  \"5\""
QString question(const Choice &choice, int number);

// Line `index` (0-based) of a text on its own, with its paragraph's and characters' formats and
// its pictures; an empty document when there is no such line.
std::unique_ptr<QTextDocument> line(const QTextDocument &text, int index);
// Drops the lines after the first n.
void keepLines(QTextDocument &text, int n);

// An answer's description made from its line: the plain text trimmed, "<НЕТ ОПИСАНИЯ>" when that
// is empty, cut to 252 characters and "..." when it has 256 or more.
QString description(const QString &plain);

// An answer's RTF file as a Windows rich-text box leaves it after quick input: the control word
// \par that ends the last paragraph is taken out (the last one on the last line holding a
// "\par" followed by a backslash or the line's end; that line goes when nothing else is left on
// it), so the answer has no empty line at its end.
QByteArray dropLastPar(QByteArray rtf);

// What was written for one answer.
struct Written
{
    int answer = 0; // 1..8
    QString description; // written as OTVk when the choice changes descriptions
    int height = 0; // written as HEIk when above 0
};

struct Result
{
    bool ok = true;
    QString error; // the write that failed; the answers before it stay written
    QList<Written> written;
};

// Writes the ticked answers of record `number` in the test folder: the answer's text file
// (texts), OTVk (descriptions), HEIk (heights). Call it after check() has passed.
Result apply(const QString &folder, int number, const QTextDocument &text, const Choice &choice);

} // namespace QuickInput
