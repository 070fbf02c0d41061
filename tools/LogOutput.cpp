#include "LogOutput.h"

#include "files/Cp1251.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <unistd.h>

namespace {

constexpr std::size_t kPiece = 1 << 16;

// The zero bytes of a word, as the high bit of each; exact, each byte tested on its own.
inline quint64 zeroBytes(quint64 x)
{
    constexpr quint64 kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    return ~(((x & kLow7) + kLow7) | x | kLow7);
}

constexpr quint64 everyByte(char c) { return 0x0101010101010101ULL * uchar(c); }

bool csvSpecial(char c) { return c == ',' || c == '"' || c == '\n' || c == ';'; }

// Eight bytes at a time: most fields need no quotes, and every byte of them is looked at.
bool needsQuotes(QByteArrayView bytes)
{
    const char *const data = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 w;
        std::memcpy(&w, data + i, 8);
        if (zeroBytes(w ^ everyByte(',')) | zeroBytes(w ^ everyByte('"')) | zeroBytes(w ^ everyByte('\n'))
            | zeroBytes(w ^ everyByte(';')))
            return true;
    }
    for (; i < size; ++i)
        if (csvSpecial(data[i]))
            return true;
    return false;
}

} // namespace

// Each byte as the results table decodes it (one character, U+FFFD for an unassigned byte),
// then as UTF-8.
const std::array<LogOutput::Char, 256> &LogOutput::chars()
{
    static const auto table = [] {
        std::array<Char, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            QString s = cp1251::decode(QByteArrayView(&byte, 1));
            if (s.size() != 1)
                s = QString(QChar(QChar::ReplacementCharacter));
            const QByteArray utf8 = s.toUtf8();
            Char &c = t[size_t(b)];
            c.size = char(utf8.size());
            c.blank = s.at(0).isSpace();
            std::copy(utf8.begin(), utf8.end(), c.bytes);
        }
        return t;
    }();
    return table;
}

LogOutput::LogOutput(int fd)
    : m_fd(fd)
    , m_chars(&chars())
    , m_data(new char[kPiece * 2])
    , m_capacity(kPiece * 2)
{ }

LogOutput::~LogOutput() { flush(); }

void LogOutput::grow(std::size_t n)
{
    const std::size_t capacity = std::max(m_capacity * 2, m_size + n);
    std::unique_ptr<char[]> data(new char[capacity]);
    std::memcpy(data.get(), m_data.get(), m_size);
    m_data = std::move(data);
    m_capacity = capacity;
}

void LogOutput::put(std::string_view bytes)
{
    std::memcpy(room(bytes.size()), bytes.data(), bytes.size());
    m_size += bytes.size();
}

void LogOutput::beginLine(bool trim)
{
    m_trim = trim;
    m_kept = m_size;
}

void LogOutput::endLine(std::string_view end)
{
    if (m_trim)
        m_size = m_kept;
    put(end);
    if (m_size >= kPiece)
        flush();
}

// Eight bytes at a time: copied as they are when all are ASCII (digits, dates, Latin
// letters), else each through the table.
char *LogOutput::convert(const char *p, const char *end, char *out) const
{
    const auto &table = *m_chars;
    auto one = [&](char byte) {
        const Char &c = table[uchar(byte)];
        std::memcpy(out, &c, 4); // a character is stored as four bytes, the last overwritten
        out += c.size;
    };
    for (; end - p >= 8; p += 8) {
        quint64 word;
        std::memcpy(&word, p, 8);
        if ((word & 0x8080808080808080ULL) == 0) {
            std::memcpy(out, p, 8);
            out += 8;
            continue;
        }
        for (int i = 0; i < 8; ++i)
            one(p[i]);
    }
    for (; p < end; ++p)
        one(*p);
    return out;
}

void LogOutput::appendCp1251(QByteArrayView bytes)
{
    const char *const begin = bytes.data();
    const char *const end = begin + bytes.size();
    // The trailing blanks go after the point the line may be cut back to.
    const char *kept = end;
    while (kept > begin && (*m_chars)[uchar(kept[-1])].blank)
        --kept;
    char *out = room(size_t(bytes.size()) * 3 + 1);
    out = convert(begin, kept, out);
    if (kept != begin)
        m_kept = size_t(out - m_data.get());
    out = convert(kept, end, out);
    m_size = size_t(out - m_data.get());
}

void LogOutput::appendCsvCp1251(QByteArrayView bytes)
{
    if (!needsQuotes(bytes)) {
        appendCp1251(bytes);
        return;
    }
    put("\"");
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '"')
            continue;
        appendCp1251(bytes.sliced(start, i + 1 - start)); // the quote, doubled
        put("\"");
        start = i + 1;
    }
    appendCp1251(bytes.sliced(start));
    put("\"");
    m_kept = m_size;
}

void LogOutput::appendUtf8(std::string_view text)
{
    put(text);
    m_kept = m_size;
}

void LogOutput::appendNumber(int number)
{
    char digits[16];
    const auto r = std::to_chars(digits, digits + sizeof digits, number);
    appendUtf8(std::string_view(digits, size_t(r.ptr - digits)));
}

void LogOutput::appendBlanks(qsizetype count)
{
    const std::size_t n = size_t(std::max<qsizetype>(count, 0));
    std::memset(room(n), ' ', n);
    m_size += n;
}

void LogOutput::appendText(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    put(std::string_view(utf8.constData(), size_t(utf8.size())));
    qsizetype kept = text.size();
    while (kept > 0 && text.at(kept - 1).isSpace())
        --kept;
    if (kept > 0)
        m_kept = m_size - size_t(QStringView(text).sliced(kept).toUtf8().size());
}

void LogOutput::appendCsvText(const QString &text)
{
    bool quote = false;
    for (const QChar c : text)
        quote = quote || c == u',' || c == u'"' || c == u'\n' || c == u';';
    if (!quote) {
        appendText(text);
        return;
    }
    QString quoted = text;
    quoted.replace(u'"', u"\"\""_qs);
    appendText(u'"' + quoted + u'"');
}

void LogOutput::flush()
{
    const char *p = m_data.get();
    std::size_t left = m_size;
    while (left > 0 && !m_failed) {
        const ssize_t n = ::write(m_fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_failed = true; // a closed pipe or a full disk: the rest goes nowhere
            break;
        }
        p += n;
        left -= size_t(n);
    }
    m_size = m_kept = 0;
}
