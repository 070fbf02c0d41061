/*
 * Converts the bytes of RTF text runs to UTF-16 for one code page at a time. forCodePage builds
 * each codec once and caches it. codePageForCharset turns a font's \fcharset into the page number
 * passed there. converterName maps a Windows page number to a name Qt's converters accept. The
 * constructor fills a 256-entry table from that converter, or for multi-byte pages keeps only the
 * name, and decodeAppend then appends a run's text to the caller's string.
 */
#include "RtfCodePages.h"

#include <QStringDecoder>

#include <map>
#include <memory>
#include <mutex>

namespace {

// Symbol fonts have no code page; Windows calls theirs CP_SYMBOL.
constexpr int kSymbolCodePage = 42;

// Pages listed here go through QStringDecoder on the whole run, since one byte may be only part of
// a character; every other page uses the byte table.
bool isMultiByte(int codePage)
{
    switch (codePage) {
    case 932:
    case 936:
    case 949:
    case 950:
    case 1361:
    case 65001:
    case 20932:
    case 51949:
    case 54936:
    case 10001:
    case 10002:
    case 10003:
    case 10008: return true;
    default: return false;
    }
}

} // namespace

// A name is returned only when Qt can build a decoder for it, so a page missing from this list or
// from the Qt build gives an empty array, which the constructor treats as unknown.
QByteArray RtfCodec::converterName(int codePage)
{
    QByteArray name;
    if (codePage == kSymbolCodePage)
        codePage = 1252;
    if ((codePage >= 1250 && codePage <= 1258) || codePage == 874)
        name = "windows-" + QByteArray::number(codePage);
    else {
        switch (codePage) {
        case 932: name = "windows-31j"; break;
        case 936: name = "GBK"; break;
        case 949: name = "windows-949"; break;
        case 950: name = "Big5"; break;
        case 10000: name = "macintosh"; break;
        case 10007: name = "x-mac-cyrillic"; break;
        case 437: name = "IBM437"; break;
        case 850: name = "IBM850"; break;
        case 852: name = "IBM852"; break;
        case 866: name = "IBM866"; break;
        case 20866: name = "KOI8-R"; break;
        case 21866: name = "KOI8-U"; break;
        case 28591: name = "ISO-8859-1"; break;
        case 28595: name = "ISO-8859-5"; break;
        case 65001: name = "UTF-8"; break;
        case 20127: name = "US-ASCII"; break;
        case 54936: name = "GB18030"; break;
        default: break;
        }
    }
    if (name.isEmpty() || !QStringDecoder(name.constData()).isValid())
        return QByteArray();
    return name;
}

RtfCodec::RtfCodec(int codePage)
    : m_codePage(codePage)
{
    m_name = converterName(codePage);
    // An unknown page or the symbol page becomes 1252, so codePage() then reports 1252 whatever
    // number was asked for.
    if (m_name.isEmpty() || codePage == kSymbolCodePage) {
        m_codePage = 1252;
        m_name = converterName(1252);
    }
    m_singleByte = !isMultiByte(m_codePage);
    // Control bytes other than the tab are no text in RTF (line ends are already gone, and
    // a stray NUL or CR from \'hh must not split a paragraph): 0 marks a dropped byte.
    for (int b = 0; b < 256; ++b)
        m_table[b] = (b < 0x20 && b != '\t') ? char16_t(0) : char16_t(b);
    if (m_name.isEmpty() || !m_singleByte)
        return; // Latin-1 table as the last resort; multi-byte pages do not use it
    // Each byte from 0x80 up is decoded alone with a stateless decoder; a byte that does not give
    // exactly one UTF-16 unit is stored as U+FFFD.
    for (int b = 0x80; b < 256; ++b) {
        QStringDecoder decoder(m_name.constData(), QStringConverter::Flag::Stateless);
        const char byte = char(b);
        const QString s = decoder.decode(QByteArrayView(&byte, 1));
        m_table[b] = s.size() == 1 ? s.at(0).unicode() : char16_t(0xFFFD);
    }
    // Symbol fonts are read as Latin-1 except their bullet, the one symbol list labels use.
    if (codePage == kSymbolCodePage)
        m_table[0xB7] = u'\u2022';
}

const RtfCodec &RtfCodec::forCodePage(int codePage)
{
    // The mutex lets threads share the cache; entries are never removed, so the reference returned
    // stays valid for the program run.
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<RtfCodec>> codecs;
    std::lock_guard lock(mutex);
    auto &slot = codecs[codePage];
    if (!slot)
        slot.reset(new RtfCodec(codePage));
    return *slot;
}

int RtfCodec::codePageForCharset(int charset, int documentCodePage)
{
    switch (charset) {
    case 0: return 1252; // ANSI
    case 2: return kSymbolCodePage;
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return documentCodePage;
    }
}

void RtfCodec::decodeAppend(std::string_view bytes, QString &out) const
{
    if (bytes.empty())
        return;
    if (!m_singleByte) {
        QStringDecoder decoder(m_name.constData(), QStringConverter::Flag::Stateless);
        QString text = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
        // Control characters other than the tab are removed after decoding, as the zero entries of
        // the byte table do for single-byte pages.
        text.removeIf([](QChar c) { return c.unicode() < 0x20 && c != u'\t'; });
        out += text;
        return;
    }
    // The string is grown by one unit per byte and cut back at the end; a zero entry is written
    // but not counted, so the next unit overwrites it. Example: 'A', 0x01, 'B' map to 'A', 0, 'B',
    // dst advances twice, and "AB" remains.
    const qsizetype start = out.size();
    out.resize(start + qsizetype(bytes.size()));
    char16_t *const begin = reinterpret_cast<char16_t *>(out.data()) + start;
    char16_t *dst = begin;
    for (const char c : bytes) {
        const char16_t u = m_table[static_cast<unsigned char>(c)];
        *dst = u;
        dst += u != 0;
    }
    out.resize(start + (dst - begin));
}
