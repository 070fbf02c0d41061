#pragma once

#include "RtfPicture.h"
#include "RtfSink.h"

#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTextCharFormat>
#include <QTextCursor>

#include <vector>

class QTextTable;

struct RtfFont
{
    QString name;
    int codePage = 1252;
};

/** @short The tables an RTF document defines before its text, shared by reader and sink. */
struct RtfTables
{
    QHash<int, RtfFont> fonts;
    int defaultFont = 0;
    std::vector<QColor> colors; ///< an invalid colour stands for "automatic"
    QStringList links;
    std::vector<int> cellRights; ///< the \cellx positions of the current row definition
};

/** @short Builds a QTextDocument from what the RTF reader hands it, through one cursor.
 *
 * Text is gathered into runs of equal properties and inserted once per run; a paragraph's
 * format is set only when it differs from the one the block already has. Tables are opened
 * when a paragraph marked "in table" starts and closed by the first paragraph that is not. */
class RtfDocumentBuilder : public RtfSink
{
public:
    RtfDocumentBuilder(const QTextCursor &cursor, const RtfTables &tables, bool decodePictures);

    QString &textRun(const RtfCharProps &chars, const RtfParaProps &para) override;
    void appendPicture(const RtfPicture &picture, const RtfCharProps &chars, const RtfParaProps &para) override;
    void endParagraph(const RtfParaProps &para) override;
    void endCell(const RtfParaProps &para) override;
    void endRow() override;
    /// Ends the last paragraph; the break of a final \par is taken back.
    void finish(const RtfParaProps &para) override;
    /// Where the next insertion would go.
    int position() const { return m_cursor.position(); }

private:
    void enterContext(const RtfParaProps &para);
    void flush();
    void applyBlockFormat(const RtfParaProps &para);
    const QTextCharFormat &charFormat(const RtfCharProps &chars);
    void openTable();
    void moveToCell(int row, int column);
    void leaveTable();

    QTextCursor m_cursor;
    const RtfTables &m_tables;
    bool m_decodePictures;

    QString m_run;
    RtfCharProps m_runProps;

    RtfCharProps m_formatProps;
    QTextCharFormat m_format;
    bool m_formatValid = false;

    RtfParaProps m_blockProps;
    bool m_blockKnown = false;
    bool m_afterParagraph = false;

    QTextTable *m_table = nullptr;
    int m_row = 0;
    int m_column = 0;
    bool m_cellEnded = false;
    bool m_rowEnded = false;
};
