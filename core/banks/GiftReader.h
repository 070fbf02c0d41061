#pragma once
// @short Reads GIFT, the plain-text question format of Moodle and many other platforms.
//
// Questions are separated by blank lines; lines starting with "//" are comments; a question
// is an optional "::title::", an optional [html], [moodle], [plain] or [markdown] mark and
// its text with one {...} answer block ("=" right, "~" wrong, "%50%" weights, "#" feedback,
// "->" matching pairs, TRUE/FALSE, "#" numbers, {} essay); "$CATEGORY: path" sets the
// category of the questions after it. \~ \= \# \{ \} \: \\ escape the special characters
// and \n is a line break. The question types are told apart as Moodle tells them apart.
//
// A file that breaks this syntax (an answer block left open, a title without its end, a
// weight that is not a number, a matching pair without "->") is refused with the line of the
// first error; nothing of it is taken.

#include "banks/Bank.h"

#include <QByteArray>

class GiftReader
{
public:
    // UTF-8, with or without a byte order mark; bytes that are not UTF-8 are Windows-1251.
    static QString decode(const QByteArray &bytes);

    bank::ReadError read(const QByteArray &bytes, bank::Bank &bank);
    bank::ReadError readText(const QString &text, bank::Bank &bank);

private:
    struct Block
    {
        QString text; // escapes already replaced by placeholders
        int line = 0; // line of its first character
    };

    bank::ReadError readBlock(const Block &block, bank::Bank &bank);
    bool readAnswers(bank::Question &q, const QString &answers, int offset);
    bool readChoices(bank::Question &q, const QString &answers, int offset);
    bool readPairs(bank::Question &q, const QString &answers, int offset);
    bool readWords(bank::Question &q, const QString &answers, int offset);
    bool readNumbers(bank::Question &q, const QString &answers, int offset);
    bool takeWeight(QString &text, int offset, double *fraction);
    void fail(int offset, const QString &message);

    Block m_block;
    QString m_category;
    bank::ReadError m_error;
};
