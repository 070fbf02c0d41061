#pragma once

#include <QByteArray>
#include <QString>

#include <string_view>

/** @short Turns the bytes of an RTF text run into Unicode for one Windows code page.
 *
 * Single-byte code pages are decoded through a 256-entry table that is filled once from Qt's
 * own converter, so a long run costs one table look-up per byte. Multi-byte code pages (the
 * East Asian ones and UTF-8) go through QStringDecoder on the whole run. */
class RtfCodec
{
public:
    /// The codec for a Windows code page number; an unknown page falls back to 1252.
    static const RtfCodec &forCodePage(int codePage);
    /// The code page of an RTF \fcharset value; charsets without a page of their own
    /// (0 ANSI, 1 default, 2 symbol) give the document's page.
    static int codePageForCharset(int charset, int documentCodePage);
    /// The converter name Qt knows for a code page, or an empty array when it has none.
    static QByteArray converterName(int codePage);

    int codePage() const { return m_codePage; }
    void decodeAppend(std::string_view bytes, QString &out) const;

private:
    explicit RtfCodec(int codePage);

    int m_codePage = 1252;
    bool m_singleByte = true;
    QByteArray m_name;
    char16_t m_table[256];
};
