#pragma once

// Small pictures in every form an RTF \pict group can carry, made from one QImage so that
// tests can check what the reader decoded against what went in.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QtEndian>

namespace RtfTestPictures {

/// A 3 × 2 image whose corners differ, so a picture decoded upside down or mirrored shows.
inline QImage cornerImage()
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(2, 1, qRgb(0, 0, 255));
    return image;
}

inline QByteArray encode(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 100);
    return bytes;
}

/// A packed device-independent bitmap: the BMP file without its 14-byte file header.
inline QByteArray dib(const QImage &image)
{
    return encode(image.convertToFormat(QImage::Format_RGB888), "bmp").mid(14);
}

inline void put16(QByteArray &out, quint16 v)
{
    const quint16 le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char *>(&le), 2);
}

inline void put32(QByteArray &out, quint32 v)
{
    const quint32 le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char *>(&le), 4);
}

/// A Windows metafile holding one bitmap record, as rich-text controls store pasted pictures:
/// META_STRETCHDIB (0x0F43) or META_DIBSTRETCHBLT (0x0B41).
inline QByteArray wmf(const QImage &image, quint16 function = 0x0F43)
{
    QByteArray record;
    put32(record, 0x00CC0020); // SRCCOPY
    if (function == 0x0F43)
        put16(record, 0); // DIB_RGB_COLORS
    for (int i = 0; i < 2; ++i) {
        put16(record, quint16(image.height()));
        put16(record, quint16(image.width()));
        put16(record, 0);
        put16(record, 0);
    }
    record.append(dib(image));
    if (record.size() % 2)
        record.append('\0');
    QByteArray out;
    const quint32 recordWords = quint32(3 + record.size() / 2);
    put16(out, 1);
    put16(out, 9);
    put16(out, 0x0300);
    put32(out, 9 + recordWords + 3);
    put16(out, 0);
    put32(out, recordWords);
    put16(out, 0);
    put32(out, recordWords);
    put16(out, function);
    out.append(record);
    put32(out, 3); // META_EOF
    put16(out, 0);
    return out;
}

/// An enhanced metafile with one EMR_STRETCHDIBITS record.
inline QByteArray emf(const QImage &image)
{
    const QByteArray bitmap = dib(image);
    const quint32 infoSize = qFromLittleEndian<quint32>(bitmap.constData());
    QByteArray out;
    put32(out, 1); // EMR_HEADER
    put32(out, 88);
    out.append(80, '\0');
    const quint32 size = 80 + quint32(bitmap.size());
    put32(out, 81); // EMR_STRETCHDIBITS
    put32(out, size);
    out.append(16, '\0'); // bounds
    for (int i = 0; i < 4; ++i)
        put32(out, 0); // xDest, yDest, xSrc, ySrc
    put32(out, quint32(image.width()));
    put32(out, quint32(image.height()));
    put32(out, 80);
    put32(out, infoSize);
    put32(out, 80 + infoSize);
    put32(out, quint32(bitmap.size()) - infoSize);
    put32(out, 0);
    put32(out, 0x00CC0020);
    put32(out, quint32(image.width()));
    put32(out, quint32(image.height()));
    out.append(bitmap);
    put32(out, 14); // EMR_EOF
    put32(out, 20);
    out.append(12, '\0');
    return out;
}

/// The big-endian CRC-32 of a PNG chunk's type and data.
inline QByteArray crc32(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : data) {
        crc ^= static_cast<unsigned char>(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    const quint32 be = qToBigEndian(~crc);
    return QByteArray(reinterpret_cast<const char *>(&be), 4);
}

/// A device-dependent 1-bit bitmap (\wbitmap): rows top-down, padded to 16 bits.
inline QByteArray monochromeRows()
{
    // 3 × 2: first row black-white-white, second row white-white-black (1 = white).
    return QByteArray::fromHex("7fff"
                               "dfff");
}

} // namespace RtfTestPictures
