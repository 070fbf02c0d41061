#pragma once
// @short The caret statistics of a text box, as the viewer's information box shows them.
//
// Positions count characters from the start of the document as QTextDocument counts them
// (a paragraph break is one character). A line is a paragraph of the document, so the
// figures do not change when the window is resized and the text wraps differently.

#include <QString>

class QTextCursor;

struct TextInfo
{
    QString curPosTxtAll; // "caret / length"
    QString numStr; // "line / lines • percent%"
    QString curPosStr; // "column / line length • char (code)"
    QString selTxt; // length of the selection
    QString wordAtCur; // the word at the caret, trimmed

    static TextInfo of(const QTextCursor &cursor);

    // The length of the whole text, the bound offered when the caret position is typed.
    static int textLength(const QTextCursor &cursor);
    // A typed caret position: trimmed, a decimal integer; anything else gives -1.
    static int parsePosition(const QString &typed);
};
