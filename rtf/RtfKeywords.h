#pragma once

#include <cstdint>
#include <string_view>

/** @short The RTF control words the reader acts on, each with its kind.
 *
 * The kind decides how the reader dispatches a word: a destination changes where the text of
 * the current group goes, a toggle switches a character property on (no parameter or not 0)
 * or off (0), a value carries a number, a flag sets a state without one, a symbol stands for
 * a character or a break. Words missing from the table are ignored, except right after "\*",
 * where the whole group is skipped. */
enum class RtfKind : std::uint8_t {
    Destination,
    Toggle,
    Value,
    Flag,
    Symbol
};

enum class RtfWord : std::uint16_t {
    // destinations
    FontTable,
    ColorTable,
    Pict,
    Field,
    FieldInst,
    FieldResult,
    ShpPict,
    NonShpPict,
    Shape,
    ShapeInst,
    ShapeResult,
    Object,
    ObjectResult,
    ListText,
    Upr,
    UnicodeRun,
    SkipGroup,
    // toggles
    Bold,
    Italic,
    Underline,
    Strike,
    Hidden,
    // values
    Font,
    FontSize,
    Color,
    Background,
    Highlight,
    Unicode,
    UnicodeSkip,
    AnsiCodePage,
    DefaultFont,
    FontCharset,
    FontCodePage,
    Red,
    Green,
    Blue,
    LeftIndent,
    RightIndent,
    FirstIndent,
    SpaceBefore,
    SpaceAfter,
    LineSpacing,
    LineMultiple,
    PicWidth,
    PicHeight,
    PicGoalWidth,
    PicGoalHeight,
    PicScaleX,
    PicScaleY,
    BitmapBitsPixel,
    BitmapWidthBytes,
    CellRight,
    DibBitmap,
    WinBitmap,
    WinMetafile,
    // flags
    ParagraphDefault,
    Plain,
    AlignLeft,
    AlignCenter,
    AlignRight,
    AlignJustify,
    InTable,
    RowDefault,
    Subscript,
    Superscript,
    NoSuperSub,
    UnderlineNone,
    CharsetAnsi,
    CharsetMac,
    CharsetPc,
    CharsetPca,
    PngBlip,
    JpegBlip,
    EmfBlip,
    MacPict,
    PmMetafile,
    // symbols
    Par,
    Line,
    Tab,
    Cell,
    Row,
    NestCell,
    NestRow,
    Page,
    Section,
    EmDash,
    EnDash,
    EmSpace,
    EnSpace,
    QmSpace,
    Bullet,
    LeftQuote,
    RightQuote,
    LeftDoubleQuote,
    RightDoubleQuote,
    ZeroWidthJoiner,
    ZeroWidthNonJoiner,
    LtrMark,
    RtlMark,
};

struct RtfKeyword
{
    std::string_view name;
    RtfWord word;
    RtfKind kind;
};

/// The entry for a control word name, or nullptr when the reader does not know it.
const RtfKeyword *findRtfKeyword(std::string_view name);
