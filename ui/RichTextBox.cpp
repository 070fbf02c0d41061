/*
 * Wraps QTextEdit so the program loads, saves, pastes and edits text in one of two modes chosen by
 * m_plain: rich mode reads and writes RTF through RtfReader and RtfWriter, and plain mode goes
 * through PlainText. loadFile, setRtf and setPlainContent replace the whole document and reset its
 * undo history, while insertRtf, paste and drop insert at the caret. Find and replace remember the
 * last search for findNext. With detection on, a UrlHighlighter marks addresses, and the mouse
 * handlers turn an unmoved left click on a link into linkClicked and change the pointer over
 * links.
 */
#include "RichTextBox.h"

#include "PlainText.h"
#include "RtfReader.h"
#include "RtfWriter.h"
#include "UrlHighlighter.h"

#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>

namespace {

// The formats are tried in this order, and the first one the source offers is the one inserted.
const QStringList &rtfMimeTypes()
{
    static const QStringList types{QStringLiteral("text/rtf"), QStringLiteral("application/rtf"),
                                   QStringLiteral("text/richtext")};
    return types;
}

} // namespace

RichTextBox::RichTextBox(QWidget *parent)
    : QTextEdit(parent)
{
    // Lets move events arrive with no button held, which the pointer change in mouseMoveEvent
    // depends on.
    setMouseTracking(true);
}

bool RichTextBox::loadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // Reset first, so a plain-mode load, which never calls setRtf, reports None rather than the
    // error of an earlier load.
    m_lastRtfError = RtfError::None;
    if (m_plain) {
        setPlainContent(PlainText::decode(bytes));
    } else {
        setRtf(bytes);
        // Only NotRtf falls back to text; any other error keeps what RtfReader put in the
        // document, and lastRtfError reports it.
        if (m_lastRtfError == RtfError::NotRtf)
            setPlainContent(PlainText::decode(bytes));
    }
    document()->clearUndoRedoStacks();
    document()->setModified(false);
    return true;
}

bool RichTextBox::saveFile(const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = m_plain ? PlainText::encode(toPlainText()) : rtf();
    // A short write returns before commit, and QSaveFile discards its uncommitted temporary file,
    // so the target file is left as it was.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return false;
    document()->setModified(false);
    return true;
}

void RichTextBox::setRtf(const QByteArray &rtf)
{
    // The result is kept so that loadFile can test for NotRtf right after this call.
    m_lastRtfError = RtfReader().read(rtf, document());
    document()->clearUndoRedoStacks();
    moveCursor(QTextCursor::Start);
}

QByteArray RichTextBox::rtf() const { return RtfWriter().write(document()); }

RtfError RichTextBox::insertRtf(const QByteArray &rtf)
{
    QTextCursor cursor = textCursor();
    if (m_plain) {
        QTextDocument fragment;
        // The fragment is parsed into a scratch document so that its formats never reach this one;
        // U+FFFC, which QTextDocument uses for inline objects such as pictures, is then stripped.
        const RtfError error = RtfReader().read(rtf, &fragment);
        QString text = fragment.toPlainText();
        text.remove(QChar::ObjectReplacementCharacter);
        cursor.insertText(text);
        setTextCursor(cursor);
        return error;
    }
    const RtfError error = RtfReader().insert(rtf, cursor);
    setTextCursor(cursor);
    return error;
}

void RichTextBox::setPlainMode(bool plain)
{
    if (plain == m_plain)
        return;
    m_plain = plain;
    // Switching back to rich mode leaves the content as it is; only plain mode converts it.
    setAcceptRichText(!plain);
    if (plain) {
        QString text = toPlainText();
        text.remove(QChar::ObjectReplacementCharacter);
        // The conversion is not a user edit, so the modified flag is restored to its value from
        // before setPlainContent.
        const bool modified = document()->isModified();
        setPlainContent(text);
        document()->setModified(modified);
    }
}

// The text in the document's default format. QTextEdit::setPlainText would give it the
// format at the caret, so a bold word there made the whole plain text bold.
void RichTextBox::setPlainContent(const QString &text)
{
    document()->setPlainText(text);
    setTextCursor(QTextCursor(document()));
}

QTextCharFormat RichTextBox::selectionFormat() const
{
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return currentCharFormat();
    QTextCursor first(document());
    // QTextCursor::charFormat gives the format of the character before the position, so for a
    // selection from 5 to 9 position 6 reads the character at index 5.
    first.setPosition(cursor.selectionStart() + 1);
    return first.charFormat();
}

void RichTextBox::setSelectionBold(bool on)
{
    QTextCharFormat format;
    format.setFontWeight(on ? QFont::Bold : QFont::Normal);
    // Only the weight is merged, onto the selection or, when nothing is selected, onto the typing
    // format; the setters below work the same way.
    mergeCurrentCharFormat(format);
}

void RichTextBox::setSelectionItalic(bool on)
{
    QTextCharFormat format;
    format.setFontItalic(on);
    mergeCurrentCharFormat(format);
}

void RichTextBox::setSelectionUnderline(bool on)
{
    QTextCharFormat format;
    format.setFontUnderline(on);
    mergeCurrentCharFormat(format);
}

void RichTextBox::setSelectionColor(const QColor &color)
{
    QTextCharFormat format;
    format.setForeground(color);
    mergeCurrentCharFormat(format);
}

void RichTextBox::setSelectionFont(const QFont &font)
{
    QTextCharFormat format;
    format.setFontFamilies({font.family()});
    // QFont::pointSizeF is -1 for a font sized in pixels, and then the size is left alone.
    if (font.pointSizeF() > 0)
        format.setFontPointSize(font.pointSizeF());
    format.setFontWeight(font.bold() ? QFont::Bold : QFont::Normal);
    format.setFontItalic(font.italic());
    format.setFontUnderline(font.underline());
    format.setFontStrikeOut(font.strikeOut());
    mergeCurrentCharFormat(format);
}

void RichTextBox::setParagraphAlignment(Qt::Alignment alignment) { setAlignment(alignment); }

bool RichTextBox::findText(const QString &text, QTextDocument::FindFlags flags)
{
    m_lastFind = text;
    m_lastFlags = flags;
    // The text is stored even when it is empty, so findNext also returns false after an empty
    // search.
    return !text.isEmpty() && find(text, flags);
}

bool RichTextBox::findNext() { return !m_lastFind.isEmpty() && find(m_lastFind, m_lastFlags); }

int RichTextBox::replace(const QString &text, const QString &with, QTextDocument::FindFlags flags, bool all)
{
    if (text.isEmpty())
        return 0;
    m_lastFind = text;
    m_lastFlags = flags;
    if (!all) {
        QTextCursor cursor = textCursor();
        const Qt::CaseSensitivity cs =
            flags & QTextDocument::FindCaseSensitively ? Qt::CaseSensitive : Qt::CaseInsensitive;
        int count = 0;
        // Only a selection equal to the search text under the same case rule is replaced;
        // otherwise the call just moves to the next match.
        if (cursor.hasSelection() && cursor.selectedText().compare(text, cs) == 0) {
            cursor.insertText(with);
            setTextCursor(cursor);
            count = 1;
        }
        find(text, flags);
        return count;
    }
    int count = 0;
    QTextCursor edit(document());
    // Every replacement made between beginEditBlock and endEditBlock forms one undo step.
    edit.beginEditBlock();
    // FindBackward is masked out, so the loop walks forward from position 0 whatever the caret or
    // direction.
    QTextCursor found = document()->find(text, 0, flags & ~QTextDocument::FindBackward);
    while (!found.isNull()) {
        found.insertText(with);
        ++count;
        // The search restarts after the inserted text, so a replacement that contains the search
        // text, such as a to aa, is not matched again.
        found = document()->find(text, found, flags & ~QTextDocument::FindBackward);
    }
    edit.endEditBlock();
    return count;
}

void RichTextBox::setAutoUrlDetect(bool on)
{
    if (on == autoUrlDetect())
        return;
    if (on) {
        m_highlighter = new UrlHighlighter(this);
        m_highlighter->setDocument(document());
    } else {
        // Resetting the pointer after deletion is what makes autoUrlDetect report off.
        m_highlighter->setDocument(nullptr);
        delete m_highlighter;
        m_highlighter = nullptr;
    }
}

QString RichTextBox::linkAt(const QPoint &viewportPos) const
{
    const QString anchor = anchorAt(viewportPos);
    if (!anchor.isEmpty())
        return anchor;
    if (!m_highlighter)
        return QString();
    const QTextCursor cursor = cursorForPosition(viewportPos);
    // cursorForPosition gives the nearest gap; the character under the point is the one
    // after it unless the point is in the right half of a character.
    const QRect caret = cursorRect(cursor);
    // For example, a caret at in-block position 5 with the point left of its x gives offset 4.
    const int offset = cursor.positionInBlock() - (viewportPos.x() < caret.x() ? 1 : 0);
    return UrlHighlighter::urlAt(cursor.block().text(), offset);
}

bool RichTextBox::canInsertFromMimeData(const QMimeData *source) const
{
    if (!m_plain) {
        for (const QString &type : rtfMimeTypes())
            if (source->hasFormat(type))
                return true;
    }
    return QTextEdit::canInsertFromMimeData(source);
}

void RichTextBox::insertFromMimeData(const QMimeData *source)
{
    if (!m_plain) {
        for (const QString &type : rtfMimeTypes()) {
            if (source->hasFormat(type)) {
                insertRtf(source->data(type));
                return;
            }
        }
    }
    QTextEdit::insertFromMimeData(source);
}

void RichTextBox::mousePressEvent(QMouseEvent *event)
{
    // Kept so that the release can tell a click from a drag.
    m_pressPos = event->position().toPoint();
    QTextEdit::mousePressEvent(event);
}

void RichTextBox::mouseReleaseEvent(QMouseEvent *event)
{
    QTextEdit::mouseReleaseEvent(event);
    const QPoint pos = event->position().toPoint();
    // A press at (10,10) released at (13,12) has moved 5, more than 4, so it counts as a drag and
    // emits nothing.
    if (event->button() != Qt::LeftButton || !autoUrlDetect() || (pos - m_pressPos).manhattanLength() > 4)
        return;
    const QString url = linkAt(pos);
    if (!url.isEmpty())
        emit linkClicked(url);
}

void RichTextBox::mouseMoveEvent(QMouseEvent *event)
{
    QTextEdit::mouseMoveEvent(event);
    // Only with no button held, so a drag selection keeps the pointer the base class gave it.
    if (autoUrlDetect() && event->buttons() == Qt::NoButton)
        viewport()->setCursor(linkAt(event->position().toPoint()).isEmpty() ? Qt::IBeamCursor : Qt::PointingHandCursor);
}
