#include "RtfTextSink.h"

#include "RtfDocumentBuilder.h"

#include <algorithm>

namespace {

// As RtfDocumentBuilder: cells beyond the 64th column go into the last one.
constexpr int kMaxColumns = 64;
constexpr qsizetype kPiece = 1 << 16;

} // namespace

RtfTextSink::RtfTextSink(const RtfTables &tables, std::function<void(QStringView)> write)
    : m_tables(tables)
    , m_write(std::move(write))
{ }

// The places where RtfDocumentBuilder moves its cursor, followed step by step: into a table,
// to the next cell or row, out of the table.
bool RtfTextSink::contextChanges(const RtfParaProps &para) const
{
    return para.inTable != m_inTable || (m_inTable && (m_cellEnded || m_rowEnded));
}

QString &RtfTextSink::here() { return m_inTable ? m_cells[m_row][m_column] : m_text; }

QString &RtfTextSink::textRun(const RtfCharProps &, const RtfParaProps &para)
{
    if (contextChanges(para))
        enterContext(para);
    m_afterParagraph = false;
    writeOut(false);
    return here();
}

void RtfTextSink::appendPicture(const RtfPicture &picture, const RtfCharProps &, const RtfParaProps &para)
{
    // The picture itself is no text, but it stands where it is: in a cell, or between a
    // paragraph's end and a table.
    if (picture.encoded.isEmpty())
        return;
    enterContext(para);
    m_afterParagraph = false;
}

void RtfTextSink::endParagraph(const RtfParaProps &para)
{
    if (contextChanges(para))
        enterContext(para);
    here() += u'\n';
    m_afterParagraph = true;
}

void RtfTextSink::endCell(const RtfParaProps &para)
{
    // A \cell always belongs to a table, even when a sloppy writer left out \intbl.
    RtfParaProps inTable = para;
    inTable.inTable = true;
    if (!m_inTable || m_cellEnded || m_rowEnded)
        enterContext(inTable);
    m_cellEnded = true;
    m_afterParagraph = false;
}

void RtfTextSink::endRow()
{
    if (m_inTable) {
        m_rowEnded = true;
        m_cellEnded = false;
    }
}

void RtfTextSink::finish(const RtfParaProps &)
{
    if (m_inTable)
        leaveTable();
    if (m_afterParagraph)
        m_text.chop(1); // the last \par ends the last paragraph and opens none
    writeOut(true);
}

void RtfTextSink::enterContext(const RtfParaProps &para)
{
    if (!para.inTable) {
        if (m_inTable)
            leaveTable();
        return;
    }
    if (!m_inTable) {
        openTable();
    } else if (m_rowEnded) {
        const int wanted = std::clamp(int(m_tables.cellRights.size()), 1, kMaxColumns);
        m_columns = std::max(m_columns, wanted);
        for (QStringList &row : m_cells)
            row.resize(m_columns);
        m_cells.append(QStringList(m_columns));
        moveToCell(m_row + 1, 0);
    } else if (m_cellEnded) {
        int column = m_column + 1;
        if (column >= kMaxColumns) {
            column = kMaxColumns - 1;
        } else if (column >= m_columns) {
            ++m_columns;
            for (QStringList &row : m_cells)
                row.resize(m_columns);
        }
        moveToCell(m_row, column);
    }
}

void RtfTextSink::openTable()
{
    // The builder puts the table in place of the empty line a last \par opened.
    if (m_afterParagraph)
        m_text.chop(1);
    m_inTable = true;
    m_columns = std::clamp(int(m_tables.cellRights.size()), 1, kMaxColumns);
    m_cells = {QStringList(m_columns)};
    moveToCell(0, 0);
}

void RtfTextSink::moveToCell(int row, int column)
{
    m_row = row;
    m_column = column;
    m_cellEnded = false;
    m_rowEnded = false;
}

// Every cell begins a line, and the table's end ends one.
void RtfTextSink::leaveTable()
{
    for (const QStringList &row : std::as_const(m_cells)) {
        for (const QString &cell : row) {
            m_text += u'\n';
            m_text += cell;
        }
    }
    m_text += u'\n';
    m_cells.clear();
    m_inTable = false;
    m_cellEnded = false;
    m_rowEnded = false;
    m_afterParagraph = false;
}

// Hands on the text gathered so far, less its last character (a paragraph's end that may be
// taken back) unless all is asked for; in large pieces only, and never between the two
// halves of a surrogate pair or of a CR LF. Line breaks become line ends and no-break spaces spaces, as in
// plain text; pictures' object characters are dropped.
void RtfTextSink::writeOut(bool all)
{
    if (!all && m_text.size() < kPiece)
        return;
    qsizetype n = all ? m_text.size() : m_text.size() - 1;
    if (n > 0 && !all && (m_text.at(n - 1).isHighSurrogate() || m_text.at(n - 1) == u'\r'))
        --n;
    QChar *const begin = m_text.data();
    QChar *out = begin;
    for (const QChar *p = begin, *end = begin + n; p < end; ++p) {
        switch (p->unicode()) {
        case u'\r':
            // A document takes CR LF, a lone CR, and the frame marks as paragraph ends.
            if (p + 1 < end && p[1] == u'\n')
                ++p;
            *out++ = u'\n';
            break;
        case QChar::LineSeparator:
        case QChar::ParagraphSeparator:
        case 0xFDD0:
        case 0xFDD1: *out++ = u'\n'; break;
        case QChar::Nbsp: *out++ = u' '; break;
        case QChar::ObjectReplacementCharacter: break;
        default: *out++ = *p;
        }
    }
    m_write(QStringView(begin, out - begin));
    m_text.remove(0, n);
}
