#pragma once

#include "RtfPicture.h"

#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTextCharFormat>
#include <QTextCursor>

#include <vector>

class QTextTable;

/** @short Character properties of an RTF group, as numbers into the document's tables. */
struct RtfCharProps
{
    int font = -1;        ///< font number; -1 is the document's default font
    int halfPoints = 24;  ///< \fs
    int color = 0;        ///< colour table index; 0 is the automatic colour
    int background = 0;   ///< colour table index; 0 is none
    int link = -1;        ///< index into the link targets, -1 outside links
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    signed char vertical = 0; ///< -1 subscript, 1 superscript

    bool operator==(const RtfCharProps &) const = default;
};

/** @short Paragraph properties of an RTF group; lengths in twips. */
struct RtfParaProps
{
    enum Align : signed char { Left, Center, Right, Justify };

    Align align = Left;
    bool inTable = false;
    bool lineMultiple = false;
    int leftIndent = 0;
    int rightIndent = 0;
    int firstIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    int lineSpacing = 0;

    bool operator==(const RtfParaProps &) const = default;
};

struct RtfFont
{
    QString name;
    int codePage = 1252;
};

/** @short The tables an RTF document defines before its text, shared by reader and builder. */
struct RtfTables
{
    QHash<int, RtfFont> fonts;
    int defaultFont = 0;
    std::vector<QColor> colors;  ///< an invalid colour stands for "automatic"
    QStringList links;
    std::vector<int> cellRights; ///< the \cellx positions of the current row definition
};

/** @short Builds a QTextDocument from what the RTF reader hands it, through one cursor.
 *
 * Text is gathered into runs of equal properties and inserted once per run; a paragraph's
 * format is set only when it differs from the one the block already has. Tables are opened
 * when a paragraph marked "in table" starts and closed by the first paragraph that is not. */
class RtfDocumentBuilder
{
public:
    RtfDocumentBuilder(const QTextCursor &cursor, const RtfTables &tables, bool decodePictures);

    /// The run buffer for text with these properties; the caller appends to it.
    QString &textRun(const RtfCharProps &chars, const RtfParaProps &para);
    void appendPicture(const RtfPicture &picture, const RtfCharProps &chars, const RtfParaProps &para);
    void endParagraph(const RtfParaProps &para);
    void endCell(const RtfParaProps &para);
    void endRow();
    /// Ends the last paragraph; the break of a final \par is taken back.
    void finish(const RtfParaProps &para);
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
