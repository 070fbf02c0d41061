/*
 * Computes a caret's status figures from its QTextDocument: position against length, paragraph
 * against paragraph count with a percent, column with the character left of the caret, selection
 * length and the word at the caret.
 */
#include "viewer/TextInfo.h"

#include "files/Cp1251.h"

#include <cmath>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

const QString kBullet = QStringLiteral(" \u2022 "); // the bullet is 149 in Windows-1251

} // namespace

int TextInfo::textLength(const QTextCursor &cursor)
{
    const QTextDocument *doc = cursor.document();
    // characterCount includes one final paragraph separator, so an empty document has length 0.
    return doc ? doc->characterCount() - 1 : 0;
}

TextInfo TextInfo::of(const QTextCursor &cursor)
{
    TextInfo info;
    const QTextDocument *doc = cursor.document();
    if (!doc)
        return info;
    const int pos = cursor.position();
    info.curPosTxtAll = QString::number(pos) + u" / "_qs + QString::number(textLength(cursor));

    // An empty document still has one block; it is shown as 0 lines and gets no percent.
    const int lines = doc->isEmpty() ? 0 : doc->blockCount();
    const int line = cursor.blockNumber() + 1;
    info.numStr = QString::number(line) + u" / "_qs + QString::number(lines);
    if (lines > 0) {
        // Paragraph 3 of 8 gives 37.5, and lround rounds half away from zero to 38%.
        const int percent = int(std::lround(qMin(line, lines) * 100.0 / lines));
        info.numStr += kBullet + QString::number(percent) + u'%';
    }

    const QTextBlock block = cursor.block();
    const int column = cursor.positionInBlock();
    // block.length counts the paragraph separator, which the line length leaves out.
    info.curPosStr = QString::number(column) + u" / "_qs + QString::number(qMax(0, block.length() - 1));
    if (column > 0) {
        const QChar left = block.text().at(column - 1);
        const QByteArray code = cp1251::encode(QStringView(&left, 1));
        // The code is the first byte of the character's Windows-1251 encoding, read as 0..255.
        info.curPosStr += kBullet + left + u" ("_qs + QString::number(quint8(code.at(0))) + u')';
    }

    info.selTxt = QString::number(cursor.selectionEnd() - cursor.selectionStart());

    QTextCursor word(cursor);
    // The copy's selection is cleared so the word is taken at the caret itself.
    word.clearSelection();
    word.select(QTextCursor::WordUnderCursor);
    info.wordAtCur = word.selectedText().trimmed();
    return info;
}

int TextInfo::parsePosition(const QString &typed)
{
    bool ok = false;
    const int v = typed.trimmed().toInt(&ok);
    return ok ? v : -1;
}
