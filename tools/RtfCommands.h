#pragma once
// @short veritool's RTF commands: the RTF reader's view of a document as text or HTML.

class QString;
class QTextStream;

// Both commands read FILE as the programs do and print it to out; problems go to err in
// Russian. Exit status: 0 read cleanly, 1 the file could not be opened or is not RTF,
// 3 the document is damaged (what could be read is still printed, after a warning).
int rtfToText(const QString &path, QTextStream &out, QTextStream &err);
// Pictures are embedded in the HTML as data: addresses.
int rtfToHtml(const QString &path, QTextStream &out, QTextStream &err);
