/*
 * Splits RTF bytes into tokens by moving one pointer from the start of the input to its end, and
 * returns views into the input instead of copies. next() skips line ends, answers braces itself,
 * passes anything after a backslash to readControl(), and otherwise gathers a run of text up to
 * the next stop byte. readControl() tells hex escapes, control symbols and control words apart,
 * reads a word's optional signed parameter, and for "\bin" takes the raw bytes that follow. Every
 * call advances m_pos, so offset() is where the next token begins.
 */
#include "RtfTokenizer.h"

#include <array>
#include <limits>

namespace {

// Longer names are still consumed to their last letter, but the token's view holds only this many.
constexpr int kMaxWordLength = 32;
// Digits past this count are consumed but add nothing, so the value stays within int64 before it
// is clamped to int32.
constexpr int kMaxParamDigits = 10;

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Returns -1 for any other byte, which readControl() treats as a malformed escape.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

RtfTokenizer::RtfTokenizer(std::string_view data)
    : m_begin(data.data())
    , m_pos(data.data())
    , m_end(data.data() + data.size())
{ }

RtfToken RtfTokenizer::next()
{
    RtfToken token;
    // Line ends carry no meaning in RTF; skip them between tokens.
    while (m_pos < m_end && (*m_pos == '\r' || *m_pos == '\n'))
        ++m_pos;
    // At the end of the input the token keeps its default kind, End.
    if (m_pos >= m_end)
        return token;

    switch (*m_pos) {
    case '{':
        ++m_pos;
        token.kind = RtfToken::GroupOpen;
        return token;
    case '}':
        ++m_pos;
        token.kind = RtfToken::GroupClose;
        return token;
    case '\\': ++m_pos; return readControl();
    default: break;
    }

    // Bytes that end a text run: '\\', '{', '}' and the line ends.
    static constexpr auto kStops = [] {
        // Built once; indexing by unsigned char covers all 256 byte values. The default branch
        // above already ruled out the first byte as a stop byte, so a run is never empty.
        std::array<bool, 256> stops{};
        stops['\\'] = stops['{'] = stops['}'] = stops['\r'] = stops['\n'] = true;
        return stops;
    }();
    const char *start = m_pos;
    while (m_pos < m_end && !kStops[static_cast<unsigned char>(*m_pos)])
        ++m_pos;
    token.kind = RtfToken::Text;
    token.text = std::string_view(start, std::size_t(m_pos - start));
    return token;
}

RtfToken RtfTokenizer::readControl()
{
    RtfToken token;
    if (m_pos >= m_end) {
        // A lone backslash at the very end: nothing to read.
        return token;
    }
    const char c = *m_pos;
    if (!isLetter(c)) {
        ++m_pos;
        if (c == '\'') {
            // Both bounds are checked, so an escape cut off by the end of the input gives BadHex;
            // m_pos then rests just after the quote, and the bytes there are read again as
            // ordinary tokens.
            const int hi = m_pos < m_end ? hexValue(*m_pos) : -1;
            const int lo = m_pos + 1 < m_end ? hexValue(m_pos[1]) : -1;
            if (hi < 0 || lo < 0) {
                token.kind = RtfToken::BadHex;
                return token;
            }
            // For example "\'e9" gives 14 * 16 + 9 = 233.
            m_pos += 2;
            token.kind = RtfToken::HexByte;
            token.byte = std::uint8_t(hi * 16 + lo);
            return token;
        }
        // Unlike a control word, a symbol such as "\~" takes no delimiting space.
        token.kind = RtfToken::ControlSymbol;
        token.symbol = c;
        return token;
    }

    const char *start = m_pos;
    while (m_pos < m_end && isLetter(*m_pos))
        ++m_pos;
    // Over-long names are cut: no real keyword is that long, so they stay unknown.
    std::size_t length = std::size_t(m_pos - start);
    if (length > kMaxWordLength)
        length = kMaxWordLength;
    token.kind = RtfToken::ControlWord;
    token.text = std::string_view(start, length);

    bool negative = false;
    // A minus sign counts only when a digit follows; in "\li-x" the '-' is left to become text.
    if (m_pos < m_end && *m_pos == '-' && m_pos + 1 < m_end && isDigit(m_pos[1])) {
        negative = true;
        ++m_pos;
    }
    if (m_pos < m_end && isDigit(*m_pos)) {
        std::int64_t value = 0;
        int digits = 0;
        while (m_pos < m_end && isDigit(*m_pos)) {
            // For example "\x99999999999" keeps 9999999999 from its first ten digits, which is
            // then clamped to 2147483647.
            if (digits < kMaxParamDigits)
                value = value * 10 + (*m_pos - '0');
            ++digits;
            ++m_pos;
        }
        if (negative)
            value = -value;
        if (value > std::numeric_limits<std::int32_t>::max())
            value = std::numeric_limits<std::int32_t>::max();
        if (value < std::numeric_limits<std::int32_t>::min())
            value = std::numeric_limits<std::int32_t>::min();
        token.hasParam = true;
        token.param = std::int32_t(value);
    }
    // One space after a control word is its delimiter, not text.
    if (m_pos < m_end && *m_pos == ' ')
        ++m_pos;

    // The comparison uses the possibly shortened name, so an overlong word never matches.
    if (token.text == "bin") {
        // A missing or non-positive count takes no bytes. With "\bin5" and only 3 bytes left, the
        // view holds those 3 and m_pos reaches the end.
        const std::int64_t wanted = token.hasParam && token.param > 0 ? token.param : 0;
        const std::int64_t available = m_end - m_pos;
        const std::int64_t count = wanted < available ? wanted : available;
        token.kind = RtfToken::Binary;
        token.text = std::string_view(m_pos, std::size_t(count));
        m_pos += count;
    }
    return token;
}
