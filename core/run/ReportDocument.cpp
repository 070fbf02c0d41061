/*
 * Carries out the report steps on a QTextDocument, always at its end. append splits text at line
 * breaks into paragraphs and records the range it has just inserted. setFormat merges the new
 * format into that range, and this is how the reach-back works. toEnd and pasteRtf forget the
 * range, so a later setFormat affects only later text.
 */
#include "run/ReportDocument.h"

#include "RtfReader.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

ReportDocument::ReportDocument(QTextDocument *document)
    : m_document(document)
{
    // The starting format is bold black, the same as after clear.
    setFormat(true, false, ReportColour::black);
}

void ReportDocument::clear()
{
    m_document->clear();
    m_pieceStart = m_pieceEnd = -1;
    setFormat(true, false, ReportColour::black);
}

bool ReportDocument::endsWithLineBreak() const
{
    // A document that ends with a break has an empty last block after it.
    return m_document->isEmpty() || m_document->lastBlock().length() <= 1;
}

void ReportDocument::append(const QString &text)
{
    QTextCursor cursor(m_document);
    cursor.movePosition(QTextCursor::End);
    const int start = cursor.position();
    cursor.beginEditBlock();
    QStringView rest(text);
    while (!rest.isEmpty()) {
        qsizetype br = 0;
        while (br < rest.size() && rest[br] != u'\r' && rest[br] != u'\n')
            ++br;
        if (br > 0)
            cursor.insertText(rest.left(br).toString(), m_format);
        if (br == rest.size())
            break;
        // A CR LF pair counts as one break, and a lone CR or LF as one each. For example,
        // "a\r\n\nb" becomes three paragraphs: "a", an empty one, and "b".
        const qsizetype skip = (rest[br] == u'\r' && br + 1 < rest.size() && rest[br + 1] == u'\n') ? 2 : 1;
        cursor.insertBlock(cursor.blockFormat(), m_format);
        rest = rest.mid(br + skip);
    }
    cursor.endEditBlock();
    // The range covers everything this call inserted, paragraph breaks included, so a following
    // setFormat restyles all of it.
    m_pieceStart = start;
    m_pieceEnd = cursor.position();
}

void ReportDocument::addLine(const QString &text)
{
    if (endsWithLineBreak())
        append(text + u"\r\n"_qs);
    else
        append(u"\r\n"_qs + text);
}

void ReportDocument::write(const QString &text) { append(text); }

void ReportDocument::setFormat(bool bold, bool italic, const QColor &colour)
{
    m_format = QTextCharFormat();
    m_format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    m_format.setFontItalic(italic);
    m_format.setForeground(colour);
    // The range is merged only when it is still set and non-empty. After toEnd or pasteRtf only
    // the current format changes.
    if (m_pieceStart >= 0 && m_pieceEnd > m_pieceStart) {
        QTextCursor cursor(m_document);
        cursor.setPosition(m_pieceStart);
        cursor.setPosition(m_pieceEnd, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(m_format);
    }
}

void ReportDocument::toEnd() { m_pieceStart = m_pieceEnd = -1; }

void ReportDocument::pasteRtf(const QByteArray &rtf)
{
    QTextCursor cursor(m_document);
    cursor.movePosition(QTextCursor::End);
    RtfReader reader;
    reader.insert(rtf, cursor);
    // Forgetting the range keeps a following setFormat from overwriting the pasted fragment's own
    // formatting.
    m_pieceStart = m_pieceEnd = -1;
}
