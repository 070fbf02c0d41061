#pragma once
// @short The report steps carried out on a rich-text document: the tester's result report.

#include "run/ReportSteps.h"

#include <QTextCharFormat>

class QTextDocument;

// Writes at the end of the document only. Line breaks in texts (CR LF, or a lone CR or LF)
// become paragraph breaks. The document's default font is the report's base format; the
// steps add bold, italic and colour to it.
class ReportDocument : public ReportSteps
{
public:
    explicit ReportDocument(QTextDocument *document);

    void addLine(const QString &text) override;
    void write(const QString &text) override;
    void setFormat(bool bold, bool italic, const QColor &colour) override;
    void toEnd() override;
    void pasteRtf(const QByteArray &rtf) override;

    // Empties the document; the format returns to bold black.
    void clear();
    QTextDocument *document() const { return m_document; }

private:
    void append(const QString &text);
    bool endsWithLineBreak() const;

    QTextDocument *m_document;
    QTextCharFormat m_format;
    int m_pieceStart = -1; // the piece a following setFormat reaches back to, or -1
    int m_pieceEnd = -1;
};
