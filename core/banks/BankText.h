#pragma once
// @short Bank texts and documents: a bank text becomes a document with its pictures, and a
// document becomes HTML or plain text with its pictures as files or data: addresses.

#include "banks/Bank.h"

#include <QFont>
#include <QSet>
#include <QStringList>

class QTextDocument;

namespace BankText {

// The font of imported texts, the one the editor saves its texts in.
QFont defaultFont();

// How deep HTML may nest before the document is built: Qt's HTML reader takes time growing
// with the square of the depth, and tables nested deeper than the tester's boxes could show
// lay out in exponential time.
inline constexpr int kMaxNesting = 100;
inline constexpr int kMaxTables = 8;
// Pictures in one text: Qt's HTML reader takes time growing with the square of their number.
inline constexpr int kMaxPictures = 500;
// The largest picture taken from a bank, in bytes as the bank holds it.
inline constexpr qint64 kMaxPictureBytes = 32LL * 1024 * 1024;

// The HTML with nesting beyond the bounds taken out: elements deeper than kMaxNesting lose their
// tags (their text stays), tables deeper than kMaxTables become their cells' text, a row to a
// line; pictures after the first kMaxPictures are left out. What was taken out is added to
// `problems`. Linear in the length of the text.
QString boundNesting(const QString &html, QStringList &problems);

// Pictures a bank file gives once but a text may name many times: every picture of a question
// is embedded once per naming text without cost, every further copy is counted against what
// is left for the whole import; copies beyond it are left out.
struct PictureBudget
{
    qint64 repeatBytesLeft = 4LL * 1024 * 1024;
    QSet<QString> embedded; // @@PLUGINFILE@@ names embedded in the current question
};

// Fills `doc` (a BankDocument, so that nothing is read from this computer) with the text.
// Pictures are looked up as @@PLUGINFILE@@ references among the text's own files, then among
// `more` (the question's other files), or taken from data: addresses; a picture given only
// a width or a height keeps its proportions. What could not be taken is added to `problems`.
void toDocument(const bank::Text &text, const QList<bank::File> &more, QTextDocument &doc, QStringList &problems,
                PictureBudget *budget = nullptr);

// The height in pixels the document needs at `width`, computed from its characters, fonts and
// pictures without laying it out; at least the laid-out height for ordinary texts. Stops
// counting once past `enough`.
int estimatedHeight(const QTextDocument &doc, int width, int enough);

// The text without pictures, with line breaks as '\n'.
QString plainText(const QTextDocument &doc);

// One font and size throughout, no styles, colours, links, lists, tables or pictures, left aligned.
bool isPlain(const QTextDocument &doc);

enum class Pictures {
    Files,
    DataAddresses
};

// A plain document as plain text; any other as the HTML of its body. Pictures are named
// "imageN.png" (or .jpg) with N from *counter, and become files of the text or data: addresses.
bank::Text fromDocument(const QTextDocument &doc, Pictures pictures, int *counter);

} // namespace BankText
