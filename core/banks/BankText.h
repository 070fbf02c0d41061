#pragma once
// @short Bank texts and documents: a bank text becomes a document with its pictures, and a
// document becomes HTML or plain text with its pictures as files or data: addresses.

#include "banks/Bank.h"

#include <QFont>
#include <QStringList>

class QTextDocument;

namespace BankText {

// The font of imported texts, the one the editor saves its texts in.
QFont defaultFont();

// Fills `doc` (a BankDocument, so that nothing is read from this computer) with the text.
// Pictures are looked up as @@PLUGINFILE@@ references among the text's own files, then among
// `more` (the question's other files), or taken from data: addresses; a picture given only
// a width or a height keeps its proportions. What could not be taken is added to `problems`.
void toDocument(const bank::Text &text, const QList<bank::File> &more, QTextDocument &doc, QStringList &problems);

// The text without pictures, with line breaks as '\n'.
QString plainText(const QTextDocument &doc);

// One font and size throughout, no styles, colours, links, lists, tables or pictures, left aligned.
bool isPlain(const QTextDocument &doc);

enum class Pictures { Files, DataAddresses };

// A plain document as plain text; any other as the HTML of its body. Pictures are named
// "imageN.png" (or .jpg) with N from *counter, and become files of the text or data: addresses.
bank::Text fromDocument(const QTextDocument &doc, Pictures pictures, int *counter);

} // namespace BankText
