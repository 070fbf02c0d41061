#include "RtfWriter.h"

#include "RtfCodePages.h"
#include "RtfPicture.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <array>
#include <memory>

namespace {

// This has to agree with the \ansicpg1251 written in the header.
constexpr int kCodePage = 1251;
constexpr double kTwipsPerPixel = 15.0;

// Unicode to Windows-1251 for the whole BMP; 0 where the page has no such character.
const std::array<unsigned char, 65536> &cp1251Encoding()
{
    // Filled on first use and kept for the life of the process; it is held on the heap because it
    // is 64 KiB.
    static const std::unique_ptr<std::array<unsigned char, 65536>> table = [] {
        auto t = std::make_unique<std::array<unsigned char, 65536>>();
        t->fill(0);
        QString decoded;
        const RtfCodec &codec = RtfCodec::forCodePage(kCodePage);
        // Only the upper half of the code page is mapped, since writeText handles ASCII itself.
        // Bytes that decode to U+FFFD, or to anything other than one character, leave their entry
        // at 0. Every stored byte is at least 0x80, so 0 can mean "no byte".
        for (int b = 0x80; b < 256; ++b) {
            decoded.clear();
            const char byte = char(b);
            codec.decodeAppend(std::string_view(&byte, 1), decoded);
            if (decoded.size() == 1 && decoded.at(0).unicode() != 0xFFFD)
                (*t)[decoded.at(0).unicode()] = static_cast<unsigned char>(b);
        }
        return t;
    }();
    return *table;
}

void appendNumber(QByteArray &out, const char *word, qint64 value)
{
    out.append(word);
    out.append(QByteArray::number(value));
}

// For example 10 pixels give 150 twips.
int twips(double pixels) { return qRound(pixels * kTwipsPerPixel); }

bool isPng(const QByteArray &data) { return data.startsWith("\x89PNG"); }

bool isJpeg(const QByteArray &data) { return data.startsWith("\xFF\xD8"); }

} // namespace

QByteArray RtfWriter::write(const QTextDocument *document)
{
    // Every table is reset, so one writer can be used for several documents.
    m_document = document;
    m_out.clear();
    m_out.reserve(document->characterCount() + 1024);
    m_fonts.clear();
    m_fontNames.clear();
    m_colors.clear();
    m_colorList.clear();
    m_formatCodes.clear();
    // The default family takes font number 0, which the header names with \deff0.
    m_defaultFamily = document->defaultFont().family();
    if (m_defaultFamily.isEmpty())
        m_defaultFamily = QStringLiteral("Arial");
    m_fonts.insert(m_defaultFamily, 0);
    m_fontNames.append(m_defaultFamily);

    // Must run before writeHeader, because the header lists the fonts and colours that this walk
    // collects.
    collectTables(document);
    QByteArray body;
    // The swaps hand the buffer reserved above to the body; the header is written into the emptied
    // m_out and then moved into `header`.
    body.swap(m_out);
    writeHeader();
    QByteArray header;
    header.swap(m_out);
    m_out.swap(body);
    writeFrame(document->rootFrame(), false);
    m_out.append("}\r\n");
    return header + m_out;
}

void RtfWriter::collectTables(const QTextDocument *document)
{
    // Each distinct format index is coded once, and writeBlock later looks the code up again by
    // that index.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int index = fragment.charFormatIndex();
            if (!m_formatCodes.contains(index))
                writeCharFormat(index, fragment.charFormat());
        }
    }
}

void RtfWriter::writeCharFormat(int formatIndex, const QTextCharFormat &format)
{
    // The code starts with \plain, which resets character properties, so it does not depend on the
    // run written before it.
    QByteArray code("\\plain");
    appendNumber(code, "\\f", fontIndex(format));
    // The size comes from the format, else the document's default font, else 10 points; 10.5
    // points becomes \fs21.
    const double points = format.fontPointSize() > 0                   ? format.fontPointSize()
                          : m_document->defaultFont().pointSizeF() > 0 ? m_document->defaultFont().pointSizeF()
                                                                       : 10.0;
    appendNumber(code, "\\fs", qRound(points * 2));
    // Weights from DemiBold upward are written as bold.
    if (format.fontWeight() >= QFont::DemiBold)
        code.append("\\b");
    if (format.fontItalic())
        code.append("\\i");
    if (format.fontUnderline())
        code.append("\\ul");
    if (format.fontStrikeOut())
        code.append("\\strike");
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        code.append("\\super");
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        code.append("\\sub");
    // A colour is written only when a brush is set explicitly; otherwise the automatic colour, or
    // no highlight, applies.
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        appendNumber(code, "\\cf", colorIndex(format.foreground().color().rgb()));
    if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush)
        appendNumber(code, "\\highlight", colorIndex(format.background().color().rgb()));
    // The trailing space ends the last control word so that the following text is not read as part
    // of it.
    code.append(' ');
    m_formatCodes.insert(formatIndex, code);
}

int RtfWriter::fontIndex(const QTextCharFormat &format)
{
    QString family;
    // Only the first family in the list is used; with no family the document's default is used.
    const QVariant families = format.property(QTextFormat::FontFamilies);
    if (families.isValid()) {
        const QStringList list = families.toStringList();
        if (!list.isEmpty())
            family = list.first();
    }
    if (family.isEmpty())
        family = m_defaultFamily;
    const auto it = m_fonts.constFind(family);
    if (it != m_fonts.constEnd())
        return *it;
    // A new family takes the next number, and m_fontNames keeps the names in number order for the
    // header.
    const int index = int(m_fontNames.size());
    m_fonts.insert(family, index);
    m_fontNames.append(family);
    return index;
}

int RtfWriter::colorIndex(unsigned rgb)
{
    // Alpha is dropped, so colours that differ only in alpha share one entry.
    rgb &= 0xFFFFFF;
    const auto it = m_colors.constFind(rgb);
    if (it != m_colors.constEnd())
        return *it;
    m_colorList.append(rgb);
    // Counting after the append makes the numbers start at 1: the first colour is 1, after the
    // empty entry that "\colortbl ;" opens with.
    const int index = int(m_colorList.size()); // index 0 is the automatic colour
    m_colors.insert(rgb, index);
    return index;
}

void RtfWriter::writeHeader()
{
    m_out.append("{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl");
    // Font names go through writeText, so braces and backslashes in a name are escaped.
    for (qsizetype i = 0; i < m_fontNames.size(); ++i) {
        appendNumber(m_out, "{\\f", i);
        m_out.append("\\fnil\\fcharset204 ");
        writeText(m_fontNames.at(i));
        m_out.append(";}");
    }
    m_out.append("}\r\n{\\colortbl ;");
    for (const unsigned rgb : std::as_const(m_colorList)) {
        appendNumber(m_out, "\\red", (rgb >> 16) & 0xFF);
        appendNumber(m_out, "\\green", (rgb >> 8) & 0xFF);
        appendNumber(m_out, "\\blue", rgb & 0xFF);
        m_out.append(';');
    }
    m_out.append("}\r\n\\viewkind4\\uc1\r\n");
}

void RtfWriter::writeFrame(const QTextFrame *frame, bool inTable)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (const QTextFrame *child = it.currentFrame()) {
            const auto *table = qobject_cast<const QTextTable *>(child);
            if (table && !inTable)
                writeTable(table);
            else
                writeFrame(child, inTable); // nested tables are written as their paragraphs
        } else {
            writeBlock(it.currentBlock(), inTable, "\\par\r\n");
        }
    }
}

void RtfWriter::writeTable(const QTextTable *table)
{
    const int columns = table->columns();
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    // Built once and repeated before every row; each \cellx holds the running right edge, not the
    // width of the cell.
    QByteArray rowDefinition("\\trowd\\trgaph108\\trleft-108");
    int right = 0;
    for (int c = 0; c < columns; ++c) {
        // Columns with a fixed width are converted to twips, with a minimum of 50. Any other
        // column gets an equal share of 9000: with 3 columns that gives \cellx3000, \cellx6000 and
        // \cellx9000.
        int width = 9000 / std::max(columns, 1);
        if (c < widths.size() && widths.at(c).type() == QTextLength::FixedLength)
            width = std::max(twips(widths.at(c).rawValue()), 50);
        right += width;
        rowDefinition.append("\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
                             "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10");
        appendNumber(rowDefinition, "\\cellx", right);
    }
    rowDefinition.append("\r\n");
    for (int r = 0; r < table->rows(); ++r) {
        m_out.append(rowDefinition);
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // cellAt() returns the spanning cell for a covered position. Writing an empty cell
            // there keeps one \cell per \cellx in every row.
            if (cell.row() != r || cell.column() != c) {
                m_out.append("\\pard\\intbl\\cell\r\n"); // covered by a spanning cell
                continue;
            }
            // All blocks of the cell, nested frames flattened; the last one ends the cell.
            QList<QTextBlock> blocks;
            // The cell's blocks run from its first cursor position to its last.
            for (QTextBlock block = cell.firstCursorPosition().block();
                 block.isValid() && block.position() <= cell.lastCursorPosition().position(); block = block.next())
                blocks.append(block);
            // Only the last block ends with \cell; the ones before it end with \par.
            for (qsizetype i = 0; i < blocks.size(); ++i)
                writeBlock(blocks.at(i), true, i + 1 == blocks.size() ? "\\cell\r\n" : "\\par\r\n");
            if (blocks.isEmpty())
                m_out.append("\\pard\\intbl\\cell\r\n");
        }
        m_out.append("\\row\r\n");
    }
    // \pard resets the paragraph properties after the table.
    m_out.append("\\pard\r\n");
}

void RtfWriter::writeBlock(const QTextBlock &block, bool inTable, const char *end)
{
    const QTextBlockFormat format = block.blockFormat();
    // Every paragraph starts from \pard, so no paragraph properties carry over from the paragraph
    // before it.
    m_out.append("\\pard");
    if (inTable)
        m_out.append("\\intbl");
    const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
    // Left alignment is the RTF default, so it writes nothing.
    if (align & Qt::AlignHCenter)
        m_out.append("\\qc");
    else if (align & Qt::AlignJustify)
        m_out.append("\\qj");
    else if (align & Qt::AlignRight)
        m_out.append("\\qr");
    // Indent levels are converted to pixels through the document's indentWidth and added to the
    // left margin.
    const double left = format.leftMargin() + format.indent() * m_document->indentWidth();
    if (left != 0)
        appendNumber(m_out, "\\li", twips(left));
    if (format.rightMargin() != 0)
        appendNumber(m_out, "\\ri", twips(format.rightMargin()));
    if (format.textIndent() != 0)
        appendNumber(m_out, "\\fi", twips(format.textIndent()));
    if (format.topMargin() != 0)
        appendNumber(m_out, "\\sb", twips(format.topMargin()));
    if (format.bottomMargin() != 0)
        appendNumber(m_out, "\\sa", twips(format.bottomMargin()));
    switch (format.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        if (format.lineHeight() != 100) {
            // 240 is single spacing with \slmult1, so 150% gives \sl360\slmult1; 100% is left out.
            appendNumber(m_out, "\\sl", qRound(format.lineHeight() * 240 / 100));
            m_out.append("\\slmult1");
        }
        break;
    case QTextBlockFormat::MinimumHeight: appendNumber(m_out, "\\sl", twips(format.lineHeight())); break;
    // A negative \sl marks an exact line height, as opposed to a minimum.
    case QTextBlockFormat::FixedHeight: appendNumber(m_out, "\\sl", -twips(format.lineHeight())); break;
    default: break;
    }
    m_out.append(' ');

    QString openLink;
    int lastFormat = -1;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat charFormat = fragment.charFormat();
        const QString link = charFormat.isAnchor() ? charFormat.anchorHref() : QString();
        // When the link target changes, any open field is closed and a new HYPERLINK field is
        // opened. lastFormat is reset because closing the groups restores the character properties
        // from outside them, so the format has to be written again.
        if (link != openLink) {
            if (!openLink.isEmpty())
                m_out.append("}}}");
            if (!link.isEmpty()) {
                m_out.append("{\\field{\\*\\fldinst{HYPERLINK \"");
                writeText(link);
                m_out.append("\"}}{\\fldrslt{");
            }
            openLink = link;
            lastFormat = -1;
        }
        if (fragment.charFormatIndex() != lastFormat) {
            lastFormat = fragment.charFormatIndex();
            m_out.append(m_formatCodes.value(lastFormat));
        }
        const QString text = fragment.text();
        if (charFormat.isImageFormat()) {
            // Each object replacement character in an image fragment stands for one picture.
            for (const QChar c : text) {
                if (c.unicode() == 0xFFFC)
                    writePicture(charFormat.toImageFormat());
            }
        } else {
            writeText(text);
        }
    }
    // A link that is still open is closed before the paragraph's end marker.
    if (!openLink.isEmpty())
        m_out.append("}}}");
    m_out.append(end);
}

void RtfWriter::writeText(QStringView text)
{
    const auto &encoding = cp1251Encoding();
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        // ASCII control characters other than tab are dropped.
        if (c < 0x80) {
            if (c == '\\' || c == '{' || c == '}') {
                m_out.append('\\');
                m_out.append(char(c));
            } else if (c == '\t') {
                m_out.append("\\tab ");
            } else if (c >= 0x20) {
                m_out.append(char(c));
            }
            continue;
        }
        switch (c) {
        case 0x2028:
        case 0x2029: m_out.append("\\line "); continue;
        case 0x00A0: m_out.append("\\~"); continue;
        case 0x00AD: m_out.append("\\-"); continue;
        case 0xFFFC: continue;
        default: break;
        }
        static const char hex[] = "0123456789abcdef";
        if (const unsigned char byte = encoding[c]) {
            const char escaped[4] = {'\\', '\'', hex[byte >> 4], hex[byte & 15]};
            m_out.append(escaped, 4);
        } else {
            appendNumber(m_out, "\\u", qint16(c));
            m_out.append('?');
        }
    }
}

void RtfWriter::writePicture(const QTextImageFormat &format)
{
    const QUrl url(format.name());
    QByteArray data;
    // Pictures that carry a name with RtfPicture's prefix are looked up first, so their original
    // bytes are written again unchanged when they are PNG or JPEG.
    if (format.name().startsWith(QLatin1String(RtfPicture::NamePrefix)))
        data = m_document->resource(RtfPicture::OriginalResource, RtfPicture::originalUrl(format.name())).toByteArray();
    QImage image;
    // Next comes the image resource's bytes. When those are not PNG or JPEG either, the decoded
    // image is re-encoded as PNG, and a picture that cannot be obtained or encoded is skipped.
    if (!isPng(data) && !isJpeg(data)) {
        const QVariant resource = m_document->resource(QTextDocument::ImageResource, url);
        if (resource.userType() == QMetaType::QByteArray)
            data = resource.toByteArray();
        else
            data.clear();
        if (!isPng(data) && !isJpeg(data)) {
            if (resource.userType() == QMetaType::QImage)
                image = resource.value<QImage>();
            else if (resource.userType() == QMetaType::QPixmap)
                image = resource.value<QPixmap>().toImage();
            else
                image = QImage::fromData(data);
            if (image.isNull())
                return;
            data.clear();
            QBuffer buffer(&data);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter writer(&buffer, "png");
            if (!writer.write(image))
                return;
        }
    }
    // When the bytes came straight from a resource, `image` is null, and QImageReader reads the
    // size from the data without decoding the whole image.
    QSize pixels = image.size();
    if (pixels.isEmpty()) {
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        pixels = QImageReader(&buffer).size();
    }
    if (pixels.isEmpty())
        return;
    // The displayed size comes from the format when one is set, otherwise from the pixel size.
    const double width = format.width() > 0 ? format.width() : pixels.width();
    const double height = format.height() > 0 ? format.height() : pixels.height();
    m_out.append(isJpeg(data) ? "{\\pict\\jpegblip" : "{\\pict\\pngblip");
    appendNumber(m_out, "\\picw", pixels.width());
    appendNumber(m_out, "\\pich", pixels.height());
    appendNumber(m_out, "\\picwgoal", twips(width));
    appendNumber(m_out, "\\pichgoal", twips(height));
    m_out.append("\r\n");
    static const char hex[] = "0123456789abcdef";
    const qsizetype start = m_out.size();
    // Two hex digits for each byte plus CR LF for each line: 130 bytes make 3 lines and 266 output
    // bytes.
    const qsizetype lines = (data.size() + 63) / 64;
    m_out.resize(start + data.size() * 2 + lines * 2);
    char *out = m_out.data() + start;
    for (qsizetype i = 0; i < data.size(); ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        *out++ = hex[byte >> 4];
        *out++ = hex[byte & 15];
        // A line break follows every 64 bytes (128 hex digits) and the last byte.
        if (i % 64 == 63 || i + 1 == data.size()) {
            *out++ = '\r';
            *out++ = '\n';
        }
    }
    m_out.append('}');
}
