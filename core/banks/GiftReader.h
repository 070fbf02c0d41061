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
// A file that breaks this syntax (an answer block left open, a block inside a block, a second
// block, a title without its end, a weight that is not a number, a matching pair without "->")
// is refused with the line of the first error; nothing of it is taken.
//
// Encodings: a byte order mark (UTF-8, UTF-16 LE or BE) decides; without one the whole file
// does: valid UTF-8 is UTF-8, mostly UTF-8 with a few bad bytes is UTF-8 with those bytes
// replaced, text whose every other byte is zero is UTF-16, anything else is Windows-1251.
// A decision that was a guess is told in encodingNote(). The file is read line by line from
// its bytes, so that reading holds no second copy of it.

#include "banks/Bank.h"

#include <functional>
#include <QByteArray>

class GiftReader
{
public:
    enum class Encoding {
        Utf8,
        Utf16Le,
        Utf16Be,
        Cp1251
    };
    struct Decision
    {
        Encoding encoding = Encoding::Utf8;
        int bom = 0; // bytes of the byte order mark
        QString note; // said to the reader when the encoding was guessed or bytes were replaced
    };
    static Decision detectEncoding(QByteArrayView bytes);
    // The whole file as text, by the decision above.
    static QString decode(const QByteArray &bytes);

    // Each question as it is read; false stops the reading. Without a sink they go into the bank.
    using Sink = std::function<bool(bank::Question &&)>;
    void setSink(Sink sink) { m_sink = std::move(sink); }

    bank::ReadError read(QByteArray bytes, bank::Bank &bank);
    bank::ReadError readText(const QString &text, bank::Bank &bank);
    const QString &encodingNote() const { return m_note; }
    qint64 position() const { return m_position; } // bytes read so far

private:
    void begin();
    bool addLine(QString line, int number, bank::Bank &bank);
    bool finish(bank::Bank &bank);
    bool take(bank::Question &q, bank::Bank &bank);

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
    Block m_current; // the question being gathered, line by line
    QString m_category;
    bank::ReadError m_error;
    Sink m_sink;
    QString m_note;
    qint64 m_position = 0;
};
