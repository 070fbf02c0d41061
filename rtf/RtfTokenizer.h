#pragma once

#include <cstdint>
#include <string_view>

/** @short One lexical element of an RTF stream. */
struct RtfToken
{
    enum Kind : std::uint8_t {
        End, ///< no more input
        GroupOpen, ///< '{'
        GroupClose, ///< '}'
        ControlWord, ///< "\name" with an optional parameter; text holds the name
        ControlSymbol, ///< "\x" for a non-letter x; symbol holds x
        Text, ///< a run of plain bytes (line ends removed); text views the input
        HexByte, ///< "\'hh"; byte holds the value
        BadHex, ///< "\'" not followed by two hex digits
        Binary, ///< the bytes after "\binN"; text views the input
    };

    Kind kind = End;
    bool hasParam = false;
    char symbol = 0;
    std::uint8_t byte = 0;
    std::int32_t param = 0;
    std::string_view text;
};

/** @short Splits RTF bytes into tokens without copying them.
 *
 * The tokenizer knows one keyword: "\bin", whose parameter says how many raw bytes follow,
 * which must not be read as RTF. The count is bounded by the input that remains. */
class RtfTokenizer
{
public:
    explicit RtfTokenizer(std::string_view data);

    RtfToken next();
    std::size_t offset() const { return std::size_t(m_pos - m_begin); }

private:
    RtfToken readControl();

    const char *m_begin;
    const char *m_pos;
    const char *m_end;
};
