#pragma once
// @short The plain text of an RTF document, written out as the reader reads it.

#include "RtfSink.h"

#include <QString>
#include <QStringList>

#include <functional>

struct RtfTables;

/** @short Writes the text of an RTF document as it is read, without building a document.
 *
 * The text is what QTextDocument::toPlainText() gives for the document RtfDocumentBuilder
 * builds from the same RTF, less the pictures' object characters: paragraphs and line breaks
 * end lines, a no-break space is a space, and a table is each of its cells on a line of its
 * own (in rows, with the empty cells a longer row adds to those above), with a line end
 * after it. Only a table is held until it ends; the rest goes out in pieces. */
class RtfTextSink : public RtfSink
{
public:
    /// `write` gets the text in pieces, in order.
    RtfTextSink(const RtfTables &tables, std::function<void(QStringView)> write);

    QString &textRun(const RtfCharProps &chars, const RtfParaProps &para) override;
    void appendPicture(const RtfPicture &picture, const RtfCharProps &chars, const RtfParaProps &para) override;
    void endParagraph(const RtfParaProps &para) override;
    void endCell(const RtfParaProps &para) override;
    void endRow() override;
    void finish(const RtfParaProps &para) override;

private:
    bool contextChanges(const RtfParaProps &para) const;
    void enterContext(const RtfParaProps &para);
    void openTable();
    void moveToCell(int row, int column);
    void leaveTable();
    QString &here();
    void writeOut(bool all);

    const RtfTables &m_tables;
    std::function<void(QStringView)> m_write;
    QString m_text; // what is not yet written; its last character may still be taken back

    bool m_afterParagraph = false;
    bool m_inTable = false;
    int m_columns = 0;
    QList<QStringList> m_cells; // the table's rows
    int m_row = 0;
    int m_column = 0;
    bool m_cellEnded = false;
    bool m_rowEnded = false;
};
