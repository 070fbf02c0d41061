#pragma once
// @short The rich-text box of the four programs: a QTextEdit that reads and writes RTF and
// Windows-1251 text.

#include "RtfError.h"

#include <QTextDocument>
#include <QTextEdit>

class UrlHighlighter;

// In rich mode the box loads and saves RTF through the rtf library; in plain mode it holds
// plain text and loads and saves Windows-1251 with CR LF. Windows use only this interface;
// the file formats stay out of them.
class RichTextBox : public QTextEdit
{
    Q_OBJECT

public:
    explicit RichTextBox(QWidget *parent = nullptr);

    // Files. A rich-mode load of a file that is not RTF shows it as text, as a Windows
    // rich-text control does. Loading clears the undo history and the modified flag; false
    // only when the file cannot be read (or written, for save). Saving replaces the file
    // atomically, so a failed save leaves the old file whole.
    bool loadFile(const QString &path);
    bool saveFile(const QString &path);
    RtfError lastRtfError() const { return m_lastRtfError; }

    void setRtf(const QByteArray &rtf);
    QByteArray rtf() const;
    // Inserts an RTF fragment at the caret in place of the selection, as one undo step, and
    // leaves the caret after it. In plain mode only the fragment's text goes in.
    RtfError insertRtf(const QByteArray &rtf);

    // Plain mode keeps the text and drops formats and pictures.
    bool isPlainMode() const { return m_plain; }
    void setPlainMode(bool plain);

    // Attributes of the selection (of the first selected character), or of the typing format
    // at the caret when nothing is selected; setting them changes the same.
    QTextCharFormat selectionFormat() const;
    void setSelectionBold(bool on);
    void setSelectionItalic(bool on);
    void setSelectionUnderline(bool on);
    void setSelectionColor(const QColor &color);
    // Face, size, bold, italic, underline and strike-out.
    void setSelectionFont(const QFont &font);
    void setParagraphAlignment(Qt::Alignment alignment);

    bool isUndoAvailable() const { return document()->isUndoAvailable(); }
    bool isRedoAvailable() const { return document()->isRedoAvailable(); }

    // Searching starts at the caret and selects the match; findNext repeats the last search.
    bool findText(const QString &text, QTextDocument::FindFlags flags = {});
    bool findNext();
    // Replaces the selection when it is a match and selects the next match (returns 1 when
    // a replacement was made), or replaces every match in one undo step (returns the count).
    int replace(const QString &text, const QString &with, QTextDocument::FindFlags flags, bool all);

    // Automatic hyperlink detection: addresses in the text show as links, and a click on
    // one, or on a hyperlink of the document, emits linkClicked. Off by default.
    bool autoUrlDetect() const { return m_highlighter != nullptr; }
    void setAutoUrlDetect(bool on);
    // The link under a point of the viewport: a document hyperlink, or, with detection on,
    // a detected address; empty when there is none.
    QString linkAt(const QPoint &viewportPos) const;

    bool hasText() const { return !document()->isEmpty(); }

signals:
    void linkClicked(const QString &url);

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void setPlainContent(const QString &text);

    bool m_plain = false;
    RtfError m_lastRtfError = RtfError::None;
    UrlHighlighter *m_highlighter = nullptr;
    QString m_lastFind;
    QTextDocument::FindFlags m_lastFlags;
    QPoint m_pressPos;
};
