/*
 * Parses RTF bytes into a QTextDocument through a cursor, or into any RtfSink with caller-owned
 * tables. RtfReader checks the "{\rtf" header and builds an RtfParser, which pulls tokens from
 * RtfTokenizer once, front to back. A stack of GroupState is copied on each '{' and popped on '}',
 * and each token is routed by the current destination. Document text is buffered as raw bytes and
 * decoded per code page into sink runs; font and colour tables fill RtfTables; picture hex goes to
 * RtfPictureDecoder; field instructions become link targets. Errors keep only the first failure
 * and its offset, and parsing goes on after it.
 */
#include "RtfReader.h"

#include "RtfCodePages.h"
#include "RtfDocumentBuilder.h"
#include "RtfField.h"
#include "RtfKeywords.h"
#include "RtfPicture.h"
#include "RtfTokenizer.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace {

/// Where the text of a group goes.
enum class Dest : std::uint8_t {
    Text, ///< the document
    Ignore, ///< nowhere, but control words still act (fields, objects, \upr)
    Upr, ///< \upr: its first sub-group (the ANSI form) is dropped, \ud is read
    // Text between semicolons names the font whose \f was last seen, and each ';' finishes that
    // entry.
    FontTable,
    // Each ';' appends one colour built from the \red, \green and \blue seen since the previous
    // ';'.
    ColorTable,
    // Text here is hex digits of picture data, turned into bytes by pictHex.
    Pict,
    // Text is appended to the instruction of the field at GroupState::field, up to 4096 UTF-16
    // units.
    FieldInst,
};

/// Everything a group may change; copied on '{' and restored on '}'. Plain data only, so
/// that a push is a small copy and a nested change can never leak into the parent.
struct GroupState
{
    RtfCharProps chars;
    RtfParaProps para;
    Dest dest = Dest::Text;
    Dest outer = Dest::Text; ///< where \fldrslt, \result and \ud send their text
    bool starred = false; ///< "\*" seen: the next word must be a known destination
    int unicodeSkip = 1; ///< \uc
    // Code page for this group's text bytes, taken from its font or the document. Keeping it per
    // group lets a '}' restore it together with the font.
    int codePage = 1252;
    int field = -1; ///< index into the field list while inside a field
};

// One \field group: its instruction text, and the index into m_tables.links of the hyperlink it
// names, or -1 when it names none.
struct Field
{
    QString instruction;
    int link = -1;
};

// Caps the \cellx values kept for one row definition; any further ones are dropped.
constexpr int kMaxCellDefinitions = 64;

// Value 0-15 of a hex digit in either letter case, or -1 for any other character.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads one RTF stream token by token, in a single pass. Per-group settings live on m_stack.
// Scratch state for the font entry, colour, picture and pending text lives in members, because
// only one such destination is read at a time.
class RtfParser
{
public:
    // The tokenizer views data without copying it, so data must outlive the parser. maxDepth is
    // raised to at least 2, so at least one group inside the outer one can open.
    RtfParser(const QByteArray &data, RtfTables &tables, RtfSink &sink, const RtfReader::Options &options)
        : m_tokenizer(std::string_view(data.constData(), size_t(data.size())))
        , m_tables(tables)
        , m_sink(sink)
        , m_pictures(options.maxPicturePixels, options.maxTotalPicturePixels)
        , m_maxDepth(std::max(options.maxDepth, 2))
    {
        // Room for 64 nested states up front, so common documents never regrow the stack.
        m_stack.reserve(64);
    }

    RtfError parse();
    qsizetype errorOffset() const { return m_errorOffset; }

private:
    // The innermost open group's state. Once parse() has pushed the root, the stack never empties,
    // because closeGroup and skipGroup never pop the last state.
    GroupState &top() { return m_stack.back(); }
    void fail(RtfError error);

    void openGroup();
    void closeGroup();
    void skipGroup();
    void controlWord(const RtfToken &token);
    void controlSymbol(char symbol);
    void text(std::string_view bytes);
    void binary(std::string_view bytes);

    void destination(RtfWord word);
    void endDestination(const GroupState &closed);
    void value(RtfWord word, int param, bool hasParam);
    void flag(RtfWord word);
    void symbol(RtfWord word);

    void pushBytes(std::string_view bytes);
    void flushBytes();
    void appendChar(char16_t c);
    void appendDecoded(QString &out, std::string_view bytes, int codePage) const;
    int fontCodePage(int font) const;
    void finishFontEntry();
    void finishPicture();
    void pictHex(std::string_view bytes);

    RtfTokenizer m_tokenizer;
    RtfTables &m_tables;
    RtfSink &m_sink;
    RtfPictureDecoder m_pictures;
    std::vector<GroupState> m_stack;
    int m_maxDepth;
    int m_skipDepth = 0; // > 0 while inside a group that is skipped whole
    int m_ucPending = 0; // characters still to skip after a \u
    // Set when the outer group closes; no token after that point is read.
    bool m_done = false;

    // The first error raised, and the tokenizer offset at which it was raised.
    RtfError m_error = RtfError::None;
    qsizetype m_errorOffset = 0;

    // Set by \ansicpg or by the character set words. It serves fonts that have no code page of
    // their own and fonts missing from the table.
    int m_documentCodePage = 1252;
    int m_fontNumber = -1; // the font table entry being read
    QString m_fontName;
    // Whether any of \red, \green or \blue appeared in the current colour entry; an entry with
    // none becomes an invalid QColor.
    bool m_colorSet = false;
    int m_red = 0, m_green = 0, m_blue = 0;

    std::string m_bytes; // text bytes not yet decoded
    // Formatting and code page under which the bytes in m_bytes were pushed; a change to any of
    // them flushes the run first.
    RtfCharProps m_bytesChars;
    RtfParaProps m_bytesPara;
    int m_bytesCodePage = 1252;

    // Properties of the \pict group being read, reset at each \pict.
    RtfPictureProps m_pict;
    // Picture bytes gathered from hex text and from \bin data.
    QByteArray m_pictData;
    // The value of a first hex digit still waiting for its partner, or -1.
    int m_pictNibble = -1;
    Dest m_pictOuter = Dest::Text;

    // Every \field met, in order. GroupState::field indexes into it, so entries are never removed
    // during a parse.
    std::vector<Field> m_fields;
};

// Only the first error and the tokenizer's offset at that moment are kept, so the offset points at
// the earliest fault. Later errors are dropped, and the caller keeps parsing.
void RtfParser::fail(RtfError error)
{
    if (m_error == RtfError::None) {
        m_error = error;
        m_errorOffset = qsizetype(m_tokenizer.offset());
    }
}

RtfError RtfParser::parse()
{
    m_stack.push_back(GroupState());
    // The outer "{\rtf1" group is the root state; reading starts inside it.
    for (RtfToken token = m_tokenizer.next(); token.kind != RtfToken::GroupOpen; token = m_tokenizer.next()) {
        if (token.kind == RtfToken::End)
            break;
    }
    while (!m_done) {
        const RtfToken token = m_tokenizer.next();
        if (token.kind == RtfToken::End)
            break;
        // Inside a skipped group only braces are counted, to find its end. m_skipDepth 1 stands
        // for the skipped group's own open brace, so its '}' brings the count to 0.
        if (m_skipDepth > 0) {
            if (token.kind == RtfToken::GroupOpen)
                ++m_skipDepth;
            else if (token.kind == RtfToken::GroupClose)
                --m_skipDepth;
            continue;
        }
        switch (token.kind) {
        case RtfToken::GroupOpen: openGroup(); break;
        case RtfToken::GroupClose: closeGroup(); break;
        case RtfToken::ControlWord: controlWord(token); break;
        case RtfToken::ControlSymbol: controlSymbol(token.symbol); break;
        case RtfToken::Text: text(token.text); break;
        case RtfToken::HexByte: {
            const char byte = char(token.byte);
            if (m_ucPending > 0)
                --m_ucPending;
            else if (top().dest != Dest::Pict)
                text(std::string_view(&byte, 1));
            break;
        }
        case RtfToken::BadHex: fail(RtfError::BadHex); break;
        case RtfToken::Binary: binary(token.text); break;
        case RtfToken::End: break;
        }
    }
    // Running out of tokens before the outer '}' is an error, yet what was read is still flushed
    // and finished.
    if (!m_done)
        fail(RtfError::UnexpectedEnd);
    flushBytes();
    // The sink's last paragraph takes the paragraph formatting of the innermost group still open.
    if (!m_stack.empty())
        m_sink.finish(top().para);
    return m_error;
}

void RtfParser::openGroup()
{
    m_ucPending = 0;
    // At the depth limit the new group is not pushed; it is skipped whole, contents included.
    if (int(m_stack.size()) >= m_maxDepth) {
        fail(RtfError::TooDeep);
        m_skipDepth = 1;
        return;
    }
    // The child starts from a copy of its parent's state, and '}' throws that copy away.
    m_stack.push_back(m_stack.back());
    GroupState &state = top();
    // A star pending in the parent does not carry into the new group.
    state.starred = false;
    if (state.dest == Dest::Upr)
        state.dest = Dest::Ignore;
}

void RtfParser::closeGroup()
{
    m_ucPending = 0;
    if (m_stack.size() <= 1) {
        m_done = true; // the outer group is closed: the document ends here
        return;
    }
    // Copied before the pop, since a reference to the back element would dangle.
    const GroupState closed = m_stack.back();
    m_stack.pop_back();
    // A destination ends when the closed group's destination differs from its parent's. When both
    // are the font table, the closed group was one braced entry such as {\f0 Arial;}, so that
    // entry is finished.
    if (closed.dest != top().dest)
        endDestination(closed);
    else if (closed.dest == Dest::FontTable)
        finishFontEntry();
}

// Leaves the group that was just opened and skips it to its closing brace.
void RtfParser::skipGroup()
{
    // Called right after a group's opening word. It drops that group's state, and m_skipDepth 1
    // stands for its still-open brace.
    if (m_stack.size() <= 1)
        return; // never skip the document itself
    m_stack.pop_back();
    m_skipDepth = 1;
}

void RtfParser::endDestination(const GroupState &closed)
{
    switch (closed.dest) {
    case Dest::FontTable:
        // Finishes the last entry, then recomputes the parent's code page, since the table may
        // have just defined its font.
        finishFontEntry();
        top().codePage = fontCodePage(top().chars.font);
        break;
    case Dest::Pict: finishPicture(); break;
    case Dest::FieldInst:
        if (closed.field >= 0 && size_t(closed.field) < m_fields.size()) {
            Field &field = m_fields[size_t(closed.field)];
            // rtfHyperlinkTarget returns a target or an empty string. Only a target is stored, and
            // its index lets later \fldrslt text carry the link. For that, \fldinst must close
            // before \fldrslt opens.
            const QString target = rtfHyperlinkTarget(field.instruction);
            if (!target.isEmpty()) {
                m_tables.links.append(target);
                field.link = int(m_tables.links.size()) - 1;
            }
        }
        break;
    default: break;
    }
}

void RtfParser::controlWord(const RtfToken &token)
{
    if (m_ucPending > 0) {
        --m_ucPending; // a control word stands for one character of the ANSI fallback
        return;
    }
    // Unknown control words are ignored, except directly after \*.
    const RtfKeyword *keyword = findRtfKeyword(token.text);
    GroupState &state = top();
    // After \*, an unknown word or a word that is not a destination causes the whole group to be
    // skipped. A known destination is handled as usual.
    if (state.starred) {
        state.starred = false;
        if (!keyword || keyword->kind != RtfKind::Destination) {
            skipGroup();
            return;
        }
    }
    if (!keyword)
        return;
    switch (keyword->kind) {
    case RtfKind::Destination: destination(keyword->word); break;
    case RtfKind::Toggle: {
        // A bare word or any nonzero parameter turns the style on, e.g. \b or \b1; only a zero
        // parameter, as in \b0, turns it off.
        const bool on = !token.hasParam || token.param != 0;
        RtfCharProps &chars = state.chars;
        switch (keyword->word) {
        case RtfWord::Bold: chars.bold = on; break;
        case RtfWord::Italic: chars.italic = on; break;
        case RtfWord::Underline: chars.underline = on; break;
        case RtfWord::Strike: chars.strike = on; break;
        case RtfWord::Hidden: chars.hidden = on; break;
        default: break;
        }
        break;
    }
    case RtfKind::Value: value(keyword->word, token.param, token.hasParam); break;
    case RtfKind::Flag: flag(keyword->word); break;
    case RtfKind::Symbol: symbol(keyword->word); break;
    }
}

void RtfParser::destination(RtfWord word)
{
    GroupState &state = top();
    const bool inText = state.dest == Dest::Text;
    switch (word) {
    case RtfWord::FontTable:
        state.dest = Dest::FontTable;
        m_fontNumber = -1;
        m_fontName.clear();
        break;
    case RtfWord::ColorTable:
        state.dest = Dest::ColorTable;
        m_colorSet = false;
        m_red = m_green = m_blue = 0;
        break;
    case RtfWord::Pict:
        // Pictures are read only in document text. Elsewhere, e.g. inside an ignored \field or
        // \object, the group is skipped.
        if (!inText) {
            skipGroup();
            return;
        }
        // Pending text is flushed first, so it reaches the sink before the picture does.
        flushBytes();
        m_pictOuter = state.dest;
        state.dest = Dest::Pict;
        m_pict = RtfPictureProps();
        m_pictData.clear();
        m_pictNibble = -1;
        break;
    case RtfWord::Field:
        // \field saves where its result should go, then ignores its own text until \fldrslt
        // restores that destination.
        state.outer = state.dest;
        state.dest = Dest::Ignore;
        m_fields.push_back(Field());
        state.field = int(m_fields.size()) - 1;
        break;
    case RtfWord::FieldInst:
        // \fldinst outside a \field has no entry to write to, so its group is skipped.
        if (state.field < 0) {
            skipGroup();
            return;
        }
        state.dest = Dest::FieldInst;
        break;
    case RtfWord::FieldResult:
        // Result text goes where the field stood. It carries the field's link index, or -1 when
        // the instruction named no hyperlink.
        state.dest = state.outer;
        if (state.field >= 0 && size_t(state.field) < m_fields.size())
            state.chars.link = m_fields[size_t(state.field)].link;
        break;
    case RtfWord::Object:
        // Like \field: the object body is ignored, and \result restores the saved destination.
        state.outer = state.dest;
        state.dest = Dest::Ignore;
        break;
    case RtfWord::ObjectResult: state.dest = state.outer; break;
    case RtfWord::Upr:
        state.outer = state.dest;
        state.dest = Dest::Upr;
        break;
    case RtfWord::UnicodeRun: state.dest = state.outer; break;
    case RtfWord::ShpPict:
    case RtfWord::Shape:
    case RtfWord::ShapeResult:
    case RtfWord::ListText: break; // their content is read as it stands
    case RtfWord::NonShpPict:
    case RtfWord::ShapeInst:
    case RtfWord::SkipGroup:
    // Any destination not listed above is skipped whole.
    default: skipGroup(); break;
    }
}

void RtfParser::value(RtfWord word, int param, bool hasParam)
{
    GroupState &state = top();
    RtfCharProps &chars = state.chars;
    RtfParaProps &para = state.para;
    switch (word) {
    case RtfWord::Font:
        // Inside the font table, \f finishes the previous entry and starts a new one. Outside it,
        // \f selects the font together with that font's code page.
        if (state.dest == Dest::FontTable) {
            finishFontEntry();
            m_fontNumber = param;
            // Indexing adds an entry for this number when there is none. The entry starts with the
            // document code page until \fcharset or \cpg replaces it.
            RtfFont &font = m_tables.fonts[param];
            font.codePage = m_documentCodePage;
        } else {
            flushBytes();
            chars.font = param;
            state.codePage = fontCodePage(param);
        }
        break;
    case RtfWord::FontCharset:
        if (state.dest == Dest::FontTable && m_fontNumber >= 0)
            m_tables.fonts[m_fontNumber].codePage = RtfCodec::codePageForCharset(param, m_documentCodePage);
        break;
    case RtfWord::FontCodePage:
        // A \cpg value is taken only when a converter exists for it; otherwise the entry keeps its
        // code page.
        if (state.dest == Dest::FontTable && m_fontNumber >= 0 && !RtfCodec::converterName(param).isEmpty())
            m_tables.fonts[m_fontNumber].codePage = param;
        break;
    case RtfWord::AnsiCodePage:
        if (!RtfCodec::converterName(param).isEmpty()) {
            m_documentCodePage = param;
            // A new document code page can change the current code page whenever the current font
            // has no entry of its own.
            state.codePage = fontCodePage(chars.font);
        }
        break;
    case RtfWord::DefaultFont: m_tables.defaultFont = param; break;
    // A missing, zero or negative size resets to 24 half-points (12 pt); sizes above 3276
    // half-points are capped.
    case RtfWord::FontSize: chars.halfPoints = hasParam && param > 0 ? std::min(param, 3276) : 24; break;
    case RtfWord::Color: chars.color = std::max(param, 0); break;
    case RtfWord::Background:
    case RtfWord::Highlight: chars.background = std::max(param, 0); break;
    case RtfWord::Unicode: {
        if (state.dest == Dest::Pict)
            break;
        int code = param < 0 ? param + 65536 : param;
        if (code < 0 || code > 0xFFFF)
            code = 0xFFFD;
        // Control characters other than tab, U+FFFC and U+FEFF are dropped, but the fallback count
        // below is set either way.
        if ((code >= 0x20 || code == '\t') && code != 0xFFFC && code != 0xFEFF)
            appendChar(char16_t(code));
        m_ucPending = state.unicodeSkip;
        break;
    }
    case RtfWord::UnicodeSkip: state.unicodeSkip = std::clamp(param, 0, 16); break;
    case RtfWord::Red:
        m_red = std::clamp(param, 0, 255);
        m_colorSet = true;
        break;
    case RtfWord::Green:
        m_green = std::clamp(param, 0, 255);
        m_colorSet = true;
        break;
    case RtfWord::Blue:
        m_blue = std::clamp(param, 0, 255);
        m_colorSet = true;
        break;
    // Indents are clamped to ±31680 twips, which is 22 inches.
    case RtfWord::LeftIndent: para.leftIndent = std::clamp(param, -31680, 31680); break;
    case RtfWord::RightIndent: para.rightIndent = std::clamp(param, -31680, 31680); break;
    case RtfWord::FirstIndent: para.firstIndent = std::clamp(param, -31680, 31680); break;
    case RtfWord::SpaceBefore: para.spaceBefore = std::clamp(param, 0, 31680); break;
    case RtfWord::SpaceAfter: para.spaceAfter = std::clamp(param, 0, 31680); break;
    case RtfWord::LineSpacing: para.lineSpacing = std::clamp(param, -31680, 31680); break;
    case RtfWord::LineMultiple: para.lineMultiple = param != 0; break;
    case RtfWord::PicWidth: m_pict.width = param; break;
    case RtfWord::PicHeight: m_pict.height = param; break;
    case RtfWord::PicGoalWidth: m_pict.goalWidth = param; break;
    case RtfWord::PicGoalHeight: m_pict.goalHeight = param; break;
    case RtfWord::PicScaleX: m_pict.scaleX = param; break;
    case RtfWord::PicScaleY: m_pict.scaleY = param; break;
    case RtfWord::BitmapBitsPixel: m_pict.bitsPixel = param; break;
    case RtfWord::BitmapWidthBytes: m_pict.widthBytes = param; break;
    case RtfWord::DibBitmap: m_pict.format = RtfPictureProps::Dib; break;
    case RtfWord::WinBitmap: m_pict.format = RtfPictureProps::DeviceBitmap; break;
    case RtfWord::WinMetafile: m_pict.format = RtfPictureProps::Wmf; break;
    case RtfWord::CellRight:
        if (m_tables.cellRights.size() < size_t(kMaxCellDefinitions))
            m_tables.cellRights.push_back(param);
        break;
    default: break;
    }
}

void RtfParser::flag(RtfWord word)
{
    GroupState &state = top();
    switch (word) {
    case RtfWord::ParagraphDefault: state.para = RtfParaProps(); break;
    case RtfWord::Plain: {
        const int link = state.chars.link;
        state.chars = RtfCharProps();
        state.chars.link = link; // formatting is reset, the link the text belongs to is not
        // -1 means the default font, so the code page follows \deff.
        state.codePage = fontCodePage(-1);
        break;
    }
    case RtfWord::AlignLeft: state.para.align = RtfParaProps::Left; break;
    case RtfWord::AlignCenter: state.para.align = RtfParaProps::Center; break;
    case RtfWord::AlignRight: state.para.align = RtfParaProps::Right; break;
    case RtfWord::AlignJustify: state.para.align = RtfParaProps::Justify; break;
    case RtfWord::InTable: state.para.inTable = true; break;
    // Clears the cell boundaries, so the next row defines its own.
    case RtfWord::RowDefault: m_tables.cellRights.clear(); break;
    case RtfWord::Subscript: state.chars.vertical = -1; break;
    case RtfWord::Superscript: state.chars.vertical = 1; break;
    case RtfWord::NoSuperSub: state.chars.vertical = 0; break;
    case RtfWord::UnderlineNone: state.chars.underline = false; break;
    // These words set the document code page only. Unlike \ansicpg, they leave the current group's
    // code page as it is.
    case RtfWord::CharsetAnsi: m_documentCodePage = 1252; break;
    case RtfWord::CharsetMac: m_documentCodePage = 10000; break;
    case RtfWord::CharsetPc: m_documentCodePage = 437; break;
    case RtfWord::CharsetPca: m_documentCodePage = 850; break;
    case RtfWord::PngBlip: m_pict.format = RtfPictureProps::Png; break;
    case RtfWord::JpegBlip: m_pict.format = RtfPictureProps::Jpeg; break;
    case RtfWord::EmfBlip: m_pict.format = RtfPictureProps::Emf; break;
    case RtfWord::MacPict:
    case RtfWord::PmMetafile: m_pict.format = RtfPictureProps::Unsupported; break;
    default: break;
    }
}

void RtfParser::symbol(RtfWord word)
{
    GroupState &state = top();
    // Symbols act only in document text; in tables, field instructions or ignored groups they
    // produce nothing.
    if (state.dest != Dest::Text)
        return;
    switch (word) {
    case RtfWord::Par:
    case RtfWord::Page:
    case RtfWord::Section:
        // Pending bytes are decoded first, so they land in the paragraph being ended.
        flushBytes();
        m_sink.endParagraph(state.para);
        break;
    case RtfWord::Cell:
        flushBytes();
        m_sink.endCell(state.para);
        break;
    case RtfWord::Row:
        flushBytes();
        m_sink.endRow();
        break;
    // U+2028 is shown by QTextDocument as a line break inside the paragraph.
    case RtfWord::Line: appendChar(0x2028); break;
    case RtfWord::NestRow: appendChar(0x2028); break;
    case RtfWord::Tab:
    // Nested cells are flattened to tabs.
    case RtfWord::NestCell: appendChar(u'\t'); break;
    case RtfWord::EmDash: appendChar(0x2014); break;
    case RtfWord::EnDash: appendChar(0x2013); break;
    case RtfWord::EmSpace: appendChar(0x2003); break;
    case RtfWord::EnSpace: appendChar(0x2002); break;
    case RtfWord::QmSpace: appendChar(0x2005); break;
    case RtfWord::Bullet: appendChar(0x2022); break;
    case RtfWord::LeftQuote: appendChar(0x2018); break;
    case RtfWord::RightQuote: appendChar(0x2019); break;
    case RtfWord::LeftDoubleQuote: appendChar(0x201C); break;
    case RtfWord::RightDoubleQuote: appendChar(0x201D); break;
    case RtfWord::ZeroWidthJoiner: appendChar(0x200D); break;
    case RtfWord::ZeroWidthNonJoiner: appendChar(0x200C); break;
    case RtfWord::LtrMark: appendChar(0x200E); break;
    case RtfWord::RtlMark: appendChar(0x200F); break;
    default: break;
    }
}

void RtfParser::controlSymbol(char symbol)
{
    // \* is checked before the fallback count, so it never counts as a skipped character.
    if (symbol == '*') {
        top().starred = true;
        return;
    }
    if (m_ucPending > 0) {
        --m_ucPending;
        return;
    }
    switch (symbol) {
    // Escaped braces and backslash go through text(), so they also reach font names and field
    // instructions.
    case '\\':
    case '{':
    case '}': {
        const char c = symbol;
        text(std::string_view(&c, 1));
        break;
    }
    case '~':
        if (top().dest == Dest::Text)
            appendChar(0x00A0);
        break;
    case '_':
        if (top().dest == Dest::Text)
            appendChar(0x2011);
        break;
    case '-':
        if (top().dest == Dest::Text)
            appendChar(0x00AD);
        break;
    // A backslash before a line break ends a paragraph.
    case '\n':
    case '\r':
        if (top().dest == Dest::Text) {
            flushBytes();
            m_sink.endParagraph(top().para);
        }
        break;
    case '\t':
        if (top().dest == Dest::Text)
            appendChar(u'\t');
        break;
    default: break;
    }
}

void RtfParser::text(std::string_view bytes)
{
    // Fallback characters are skipped byte by byte; e.g. with 1 pending, the text "xyz" is read as
    // "yz".
    if (m_ucPending > 0) {
        const size_t skipped = std::min(bytes.size(), size_t(m_ucPending));
        m_ucPending -= int(skipped);
        bytes.remove_prefix(skipped);
        if (bytes.empty())
            return;
    }
    GroupState &state = top();
    switch (state.dest) {
    case Dest::Text:
        // Hidden text is dropped here, so it never reaches the sink.
        if (!state.chars.hidden)
            pushBytes(bytes);
        break;
    case Dest::Pict: pictHex(bytes); break;
    case Dest::FontTable:
        // Each name byte is decoded with the entry's own code page, up to 256 UTF-16 units; ';'
        // ends the entry.
        for (const char c : bytes) {
            if (c == ';') {
                finishFontEntry();
            } else if (m_fontNumber >= 0 && m_fontName.size() < 256) {
                const auto font = m_tables.fonts.constFind(m_fontNumber);
                appendDecoded(m_fontName, std::string_view(&c, 1),
                              font != m_tables.fonts.constEnd() ? font->codePage : m_documentCodePage);
            }
        }
        break;
    case Dest::ColorTable:
        for (const char c : bytes) {
            if (c != ';')
                continue;
            // The n-th semicolon makes entry n-1. E.g. {\colortbl;\red255\green0\blue0;} makes
            // entry 0 an invalid colour and entry 1 red.
            m_tables.colors.push_back(m_colorSet ? QColor(m_red, m_green, m_blue) : QColor());
            m_colorSet = false;
            m_red = m_green = m_blue = 0;
        }
        break;
    case Dest::FieldInst:
        if (state.field >= 0 && size_t(state.field) < m_fields.size()) {
            QString &instruction = m_fields[size_t(state.field)].instruction;
            if (instruction.size() < 4096)
                appendDecoded(instruction, bytes, state.codePage);
        }
        break;
    case Dest::Ignore:
    case Dest::Upr: break;
    }
}

// \bin data counts as one fallback character. Otherwise it is kept only inside a picture.
void RtfParser::binary(std::string_view bytes)
{
    if (m_ucPending > 0) {
        --m_ucPending;
        return;
    }
    if (top().dest == Dest::Pict)
        m_pictData.append(bytes.data(), qsizetype(bytes.size()));
}

void RtfParser::pushBytes(std::string_view bytes)
{
    const GroupState &state = top();
    // Bytes are gathered under one code page and one set of formatting, and any change flushes the
    // run first.
    if (!m_bytes.empty()
        && (m_bytesCodePage != state.codePage || !(m_bytesChars == state.chars) || !(m_bytesPara == state.para)))
        flushBytes();
    if (m_bytes.empty()) {
        m_bytesCodePage = state.codePage;
        m_bytesChars = state.chars;
        m_bytesPara = state.para;
    }
    m_bytes.append(bytes);
}

// All pending bytes are decoded at once into the sink's run for the recorded formatting. This way
// a multi-byte character split across tokens, e.g. two \'hh bytes, decodes as one.
void RtfParser::flushBytes()
{
    if (m_bytes.empty())
        return;
    QString &run = m_sink.textRun(m_bytesChars, m_bytesPara);
    RtfCodec::forCodePage(m_bytesCodePage).decodeAppend(m_bytes, run);
    m_bytes.clear();
}

// Code points bypass byte decoding. Pending bytes are flushed first so the text keeps its order.
void RtfParser::appendChar(char16_t c)
{
    const GroupState &state = top();
    if (state.dest != Dest::Text || state.chars.hidden)
        return;
    flushBytes();
    m_sink.textRun(state.chars, state.para).append(QChar(c));
}

void RtfParser::appendDecoded(QString &out, std::string_view bytes, int codePage) const
{
    RtfCodec::forCodePage(codePage).decodeAppend(bytes, out);
}

int RtfParser::fontCodePage(int font) const
{
    // -1 stands for the default font. A font with no table entry uses the document code page.
    const auto it = m_tables.fonts.constFind(font < 0 ? m_tables.defaultFont : font);
    return it != m_tables.fonts.constEnd() ? it->codePage : m_documentCodePage;
}

void RtfParser::finishFontEntry()
{
    // Only the first non-empty name for a number is kept, after trimming.
    if (m_fontNumber >= 0) {
        auto it = m_tables.fonts.find(m_fontNumber);
        if (it != m_tables.fonts.end() && it->name.isEmpty())
            it->name = m_fontName.trimmed();
    }
    m_fontNumber = -1;
    m_fontName.clear();
}

void RtfParser::pictHex(std::string_view bytes)
{
    // Values of hex digits; 16 for blanks, which are skipped; 17 for anything else.
    static const auto kHex = [] {
        std::array<unsigned char, 256> table{};
        table.fill(17);
        for (int c = 0; c < 256; ++c)
            if (hexDigit(char(c)) >= 0)
                table[size_t(c)] = static_cast<unsigned char>(hexDigit(char(c)));
        table[' '] = table['\t'] = 16;
        return table;
    }();
    // Grows the buffer by the most bytes the digits can give, then trims it to what was written.
    // E.g. a carried nibble plus 5 digits makes 3 bytes, and 5/2+1 reserves 3.
    const qsizetype start = m_pictData.size();
    m_pictData.resize(start + qsizetype(bytes.size() / 2) + 1);
    char *const begin = m_pictData.data() + start;
    char *out = begin;
    // A nibble left over from the previous token pairs with this token's first digit, since hex
    // may be split across tokens.
    int nibble = m_pictNibble;
    for (const char c : bytes) {
        const unsigned char value = kHex[static_cast<unsigned char>(c)];
        if (value < 16) {
            if (nibble < 0) {
                nibble = value;
            } else {
                *out++ = char(nibble * 16 + value);
                nibble = -1;
            }
        } else if (value == 17) {
            fail(RtfError::BadHex);
        }
    }
    m_pictNibble = nibble;
    m_pictData.resize(start + (out - begin));
}

void RtfParser::finishPicture()
{
    if (m_pictNibble >= 0)
        fail(RtfError::BadHex); // an odd number of hex digits: the data was cut
    // One decoder serves the whole parse, so every picture counts against the same total pixel
    // budget.
    const RtfPicture picture = m_pictures.decode(m_pict, m_pictData);
    // A refused or bad picture records its error. The result still goes to the sink, and its
    // encoded bytes are empty when the picture is left out.
    if (picture.error != RtfError::None)
        fail(picture.error);
    if (m_pictOuter == Dest::Text)
        m_sink.appendPicture(picture, top().chars, top().para);
    m_pictData.clear();
    m_pictNibble = -1;
}

} // namespace

RtfReader::RtfReader() = default;

RtfReader::RtfReader(const Options &options)
    : m_options(options)
{ }

// Leading blanks are allowed. Only the "{\rtf" prefix is checked, so data that passes may still
// fail to parse.
bool RtfReader::looksLikeRtf(const QByteArray &data)
{
    qsizetype i = 0;
    while (i < data.size() && (data.at(i) == ' ' || data.at(i) == '\r' || data.at(i) == '\n' || data.at(i) == '\t'))
        ++i;
    return QByteArrayView(data).sliced(i).startsWith("{\\rtf");
}

RtfError RtfReader::read(const QByteArray &data, QTextDocument *document)
{
    m_errorOffset = 0;
    if (!looksLikeRtf(data))
        return RtfError::NotRtf;
    // Undo is switched off while the document is rebuilt, so the load leaves no undo history; the
    // setting is then restored and the document marked unmodified.
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    document->clear();
    QTextCursor cursor(document);
    const RtfError error = run(data, cursor);
    document->setUndoRedoEnabled(undo);
    document->setModified(false);
    return error;
}

// Inserts at the cursor in place of its selection, without clearing the document.
RtfError RtfReader::insert(const QByteArray &data, QTextCursor &cursor)
{
    m_errorOffset = 0;
    if (!looksLikeRtf(data))
        return RtfError::NotRtf;
    return run(data, cursor);
}

RtfError RtfReader::run(const QByteArray &data, QTextCursor &cursor)
{
    // A single edit block covers the removal of the selection and every insert.
    cursor.beginEditBlock();
    if (cursor.hasSelection())
        cursor.removeSelectedText();
    // These tables live only for this call, shared by the builder and the parser.
    RtfTables tables;
    RtfDocumentBuilder builder(cursor, tables, m_options.decodePictures);
    RtfParser parser(data, tables, builder, m_options);
    const RtfError error = parser.parse();
    cursor.endEditBlock();
    // After the block ends, the cursor moves to the builder's final position.
    cursor.setPosition(builder.position());
    m_errorOffset = parser.errorOffset();
    return error;
}

// Parses into a caller's sink and tables, with no document involved; the caller keeps the tables
// afterwards.
RtfError RtfReader::read(const QByteArray &data, RtfTables &tables, RtfSink &sink)
{
    m_errorOffset = 0;
    if (!looksLikeRtf(data))
        return RtfError::NotRtf;
    RtfParser parser(data, tables, sink, m_options);
    const RtfError error = parser.parse();
    m_errorOffset = parser.errorOffset();
    return error;
}
