#pragma once
// @short What the RTF reader hands on as it reads: text runs, pictures, paragraph, cell and row ends.

struct RtfPicture;
class QString;

/** @short Character properties of an RTF group, as numbers into the document's tables. */
struct RtfCharProps
{
    int font = -1; ///< font number; -1 is the document's default font
    int halfPoints = 24; ///< \fs
    int color = 0; ///< colour table index; 0 is the automatic colour
    int background = 0; ///< colour table index; 0 is none
    int link = -1; ///< index into the link targets, -1 outside links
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
    enum Align : signed char {
        Left,
        Center,
        Right,
        Justify
    };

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

/** @short Where the RTF reader puts what it reads, in document order.
 *
 * RtfDocumentBuilder builds a QTextDocument from it; RtfTextSink writes the plain text as it
 * comes. A sink that needs the document's tables (fonts, colours, the current row's cell
 * definitions) is made over the RtfTables the reader fills. */
class RtfSink
{
public:
    virtual ~RtfSink() = default;

    /// The run buffer for text with these properties; the reader appends to it.
    virtual QString &textRun(const RtfCharProps &chars, const RtfParaProps &para) = 0;
    virtual void appendPicture(const RtfPicture &picture, const RtfCharProps &chars, const RtfParaProps &para) = 0;
    virtual void endParagraph(const RtfParaProps &para) = 0;
    virtual void endCell(const RtfParaProps &para) = 0;
    virtual void endRow() = 0;
    /// The document ends; the break of a final \par is not a paragraph of its own.
    virtual void finish(const RtfParaProps &para) = 0;
};
