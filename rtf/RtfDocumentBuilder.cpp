/*
 * Turns the reader's callbacks into QTextDocument content at one cursor. Text gathers in m_run and
 * is written by flush when character properties change or a paragraph, cell, picture or the end
 * arrives. Before that, enterContext moves the cursor whenever the "in table" state changes or a
 * cell or row has ended, opening, extending or leaving a QTextTable. Block and character formats
 * are cached against the last properties applied, and finish must come last.
 */
#include "RtfDocumentBuilder.h"

#include <QImage>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>

namespace {

// Tables wider than this are not tables a teacher writes; the cells beyond the last column
// go into the last cell, so a hostile file cannot make us build millions of columns.
constexpr int kMaxColumns = 64;

} // namespace

RtfDocumentBuilder::RtfDocumentBuilder(const QTextCursor &cursor, const RtfTables &tables, bool decodePictures)
    : m_cursor(cursor)
    , m_tables(tables)
    , m_decodePictures(decodePictures)
{ }

// The caller appends to the returned string, so the cursor must already be in the right cell and
// the previous run written before it is handed out.
QString &RtfDocumentBuilder::textRun(const RtfCharProps &chars, const RtfParaProps &para)
{
    if (para.inTable != (m_table != nullptr) || (m_table && (m_cellEnded || m_rowEnded)))
        enterContext(para);
    if (!(chars == m_runProps)) {
        flush();
        m_runProps = chars;
    }
    m_afterParagraph = false;
    return m_run;
}

void RtfDocumentBuilder::appendPicture(const RtfPicture &picture, const RtfCharProps &chars, const RtfParaProps &para)
{
    if (picture.encoded.isEmpty())
        return;
    enterContext(para);
    flush();
    QTextDocument *doc = m_cursor.document();
    // The counter lives on the document, so pictures from several insertions into the same
    // document get distinct names: prefix plus 1, then plus 2.
    const int number = doc->property("rtfImageCount").toInt() + 1;
    doc->setProperty("rtfImageCount", number);
    const QString name = QLatin1String(RtfPicture::NamePrefix) + QString::number(number);
    const QUrl url(name);
    // When decoding, a picture that fails to load is left out, and a non-BMP picture also keeps
    // its encoded bytes as an original resource; otherwise the encoded bytes are the image
    // resource.
    if (m_decodePictures) {
        QImage image;
        if (!image.loadFromData(picture.encoded, picture.format))
            return;
        doc->addResource(QTextDocument::ImageResource, url, image);
        if (qstrcmp(picture.format, "bmp") != 0)
            doc->addResource(RtfPicture::OriginalResource, RtfPicture::originalUrl(name), picture.encoded);
    } else {
        doc->addResource(QTextDocument::ImageResource, url, picture.encoded);
    }
    QTextImageFormat format;
    format.merge(charFormat(chars));
    format.setName(name);
    format.setWidth(picture.display.width());
    format.setHeight(picture.display.height());
    m_cursor.insertImage(format);
    m_afterParagraph = false;
}

void RtfDocumentBuilder::endParagraph(const RtfParaProps &para)
{
    if (para.inTable != (m_table != nullptr) || (m_table && (m_cellEnded || m_rowEnded)))
        enterContext(para);
    flush();
    // The format is set on the ending block before insertBlock, and the new block starts with that
    // format, so m_blockProps stays correct for it.
    applyBlockFormat(para);
    m_cursor.insertBlock();
    m_afterParagraph = true;
}

void RtfDocumentBuilder::endCell(const RtfParaProps &para)
{
    // A \cell always belongs to a table, even when a sloppy writer left out \intbl.
    RtfParaProps inTable = para;
    inTable.inTable = true;
    if (!m_table || m_cellEnded || m_rowEnded)
        enterContext(inTable);
    flush();
    applyBlockFormat(inTable);
    // No block is inserted; the flag makes the next text or paragraph end move to the following
    // cell through enterContext.
    m_cellEnded = true;
    m_afterParagraph = false;
}

void RtfDocumentBuilder::endRow()
{
    flush();
    if (m_table) {
        m_rowEnded = true;
        m_cellEnded = false;
    }
}

void RtfDocumentBuilder::finish(const RtfParaProps &para)
{
    flush();
    if (m_table)
        leaveTable();
    if (m_afterParagraph) {
        // The last \par of a document ends its last paragraph; it opens no new one, also
        // when the document is a fragment pasted in the middle of a line.
        m_cursor.deletePreviousChar();
    } else {
        // Without a final \par the last paragraph keeps its text and gets its format here.
        applyBlockFormat(para);
    }
}

void RtfDocumentBuilder::enterContext(const RtfParaProps &para)
{
    flush();
    if (!para.inTable) {
        if (m_table)
            leaveTable();
        return;
    }
    if (!m_table) {
        openTable();
    } else if (m_rowEnded) {
        // A new row first widens the table to the current row definition's \cellx count, clamped
        // to 1..kMaxColumns.
        const int wanted = std::clamp(int(m_tables.cellRights.size()), 1, kMaxColumns);
        if (m_table->columns() < wanted)
            m_table->appendColumns(wanted - m_table->columns());
        m_table->appendRows(1);
        moveToCell(m_row + 1, 0);
    } else if (m_cellEnded) {
        // Past the last allowed column the cursor stays in column kMaxColumns - 1, so further
        // cells' text joins that cell.
        int column = m_column + 1;
        if (column >= kMaxColumns)
            column = kMaxColumns - 1;
        else if (column >= m_table->columns())
            m_table->appendColumns(1);
        moveToCell(m_row, column);
    }
}

void RtfDocumentBuilder::openTable()
{
    QTextTableFormat format;
    format.setBorder(1);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderCollapse(true);
    format.setCellPadding(3);
    format.setCellSpacing(0);
    const std::vector<int> &rights = m_tables.cellRights;
    // Widths are \cellx twips over 15 (96 dpi): \cellx2880 and \cellx5760 give two 192 px columns.
    // A non-positive width leaves that column variable; constraints are set only when every column
    // has one, so with no \cellx the single column has none.
    const int columns = std::clamp(int(rights.size()), 1, kMaxColumns);
    QList<QTextLength> widths;
    int left = 0;
    for (int i = 0; i < columns && i < int(rights.size()); ++i) {
        const int width = rights[size_t(i)] - left;
        widths.append(width > 0 ? QTextLength(QTextLength::FixedLength, width / 15.0) : QTextLength());
        left = rights[size_t(i)];
    }
    if (widths.size() == columns)
        format.setColumnWidthConstraints(widths);
    // Qt puts a table inserted at an empty block after that block; the block the last \par
    // opened would stay as an empty line above the table, so the table goes in its place.
    if (m_afterParagraph && m_cursor.block().length() == 1 && m_cursor.block().previous().isValid()) {
        QTextCursor previous = m_cursor;
        previous.movePosition(QTextCursor::PreviousCharacter);
        if (previous.currentFrame() == m_cursor.currentFrame() && !previous.currentTable())
            m_cursor.deletePreviousChar();
    }
    m_table = m_cursor.insertTable(1, columns, format);
    moveToCell(0, 0);
}

void RtfDocumentBuilder::moveToCell(int row, int column)
{
    m_row = row;
    m_column = column;
    // A cell's block has a format the cache does not know, so m_blockKnown is cleared.
    m_cursor = m_table->cellAt(row, column).lastCursorPosition();
    m_cellEnded = false;
    m_rowEnded = false;
    m_blockKnown = false;
}

void RtfDocumentBuilder::leaveTable()
{
    // The next block after the table's last position is the first one outside it; m_afterParagraph
    // is cleared so finish does not delete a character there.
    m_cursor = m_table->lastCursorPosition();
    m_cursor.movePosition(QTextCursor::NextBlock);
    m_table = nullptr;
    m_cellEnded = false;
    m_rowEnded = false;
    m_blockKnown = false;
    m_afterParagraph = false;
}

void RtfDocumentBuilder::flush()
{
    if (m_run.isEmpty())
        return;
    m_cursor.insertText(m_run, charFormat(m_runProps));
    m_run.resize(0);
}

void RtfDocumentBuilder::applyBlockFormat(const RtfParaProps &para)
{
    if (m_blockKnown && para == m_blockProps)
        return;
    QTextBlockFormat format;
    static constexpr Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    format.setAlignment(kAlign[para.align]);
    format.setLeftMargin(para.leftIndent / 15.0);
    format.setRightMargin(para.rightIndent / 15.0);
    format.setTextIndent(para.firstIndent / 15.0);
    format.setTopMargin(para.spaceBefore / 15.0);
    format.setBottomMargin(para.spaceAfter / 15.0);
    // With \slmult the value is in 240ths of a line: 360 gives 150 % proportional height. Alone, a
    // positive value is a minimum and a negative one an exact height, both in twips; 0 keeps the
    // default.
    if (para.lineSpacing > 0 && para.lineMultiple)
        format.setLineHeight(para.lineSpacing * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
    else if (para.lineSpacing > 0)
        format.setLineHeight(para.lineSpacing / 15.0, QTextBlockFormat::MinimumHeight);
    else if (para.lineSpacing < 0)
        format.setLineHeight(-para.lineSpacing / 15.0, QTextBlockFormat::FixedHeight);
    m_cursor.setBlockFormat(format);
    m_blockProps = para;
    m_blockKnown = true;
}

const QTextCharFormat &RtfDocumentBuilder::charFormat(const RtfCharProps &chars)
{
    if (m_formatValid && chars == m_formatProps)
        return m_format;
    QTextCharFormat format;
    // A negative font number means no \f was given, so the default font is used; an unknown or
    // nameless font sets no family.
    const int fontNumber = chars.font < 0 ? m_tables.defaultFont : chars.font;
    const auto font = m_tables.fonts.constFind(fontNumber);
    if (font != m_tables.fonts.constEnd() && !font->name.isEmpty())
        format.setFontFamilies({font->name});
    // Sizes are in half points: 24 gives 12 pt.
    format.setFontPointSize(chars.halfPoints / 2.0);
    format.setFontWeight(chars.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(chars.italic);
    format.setFontUnderline(chars.underline);
    format.setFontStrikeOut(chars.strike);
    if (chars.vertical < 0)
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    else if (chars.vertical > 0)
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    const auto &colors = m_tables.colors;
    // Index 0 and invalid entries stand for automatic and leave the default colour.
    if (chars.color > 0 && size_t(chars.color) < colors.size() && colors[size_t(chars.color)].isValid())
        format.setForeground(colors[size_t(chars.color)]);
    if (chars.background > 0 && size_t(chars.background) < colors.size() && colors[size_t(chars.background)].isValid())
        format.setBackground(colors[size_t(chars.background)]);
    if (chars.link >= 0 && chars.link < m_tables.links.size()) {
        format.setAnchor(true);
        format.setAnchorHref(m_tables.links.at(chars.link));
    }
    m_format = format;
    m_formatProps = chars;
    m_formatValid = true;
    return m_format;
}
