/*
 * Turns the data of an RTF picture into PNG, JPEG or BMP bytes Qt can load. decode checks PNG and
 * JPEG with QImageReader and keeps them as they are. Packed bitmaps, device bitmaps and the
 * bitmaps found in WMF and EMF records all become a DIB, which parseDib checks and buildBmp wraps
 * in a BMP file header. admit charges each picture's pixels against a per-picture limit and a
 * running total kept in the decoder object.
 */
#include "RtfPicture.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cstring>

namespace {

// Little-endian reads that fail softly: out-of-range offsets read as 0 and clear ok.
struct Bytes
{
    QByteArrayView data;
    bool ok = true;

    // A failed read leaves ok false for good, so one check after several reads covers them all.
    quint32 u8(qsizetype at)
    {
        if (at < 0 || at + 1 > data.size()) {
            ok = false;
            return 0;
        }
        return quint8(data[at]);
    }
    quint32 u16(qsizetype at) { return u8(at) | (u8(at + 1) << 8); }
    quint32 u32(qsizetype at) { return u16(at) | (u16(at + 2) << 16); }
    qint32 i32(qsizetype at) { return qint32(u32(at)); }
};

void putU16(QByteArray &out, quint32 v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

void putU32(QByteArray &out, quint32 v)
{
    putU16(out, v & 0xFFFF);
    putU16(out, v >> 16);
}

// What the header of a packed bitmap says about its layout.
struct DibLayout
{
    QSize size;
    qsizetype infoSize = 0; // header, masks and colour table
    qint64 bitsNeeded = 0; // pixel bytes an uncompressed bitmap must have
    bool ok = false;
};

DibLayout parseDib(QByteArrayView dib)
{
    DibLayout layout;
    Bytes b{dib};
    const quint32 headerSize = b.u32(0);
    qint64 width = 0;
    qint64 height = 0;
    quint32 bitCount = 0;
    quint32 compression = 0;
    quint32 colorsUsed = 0;
    int entrySize = 4;
    // A 12-byte header has 16-bit sizes and 3-byte colour entries; 40 to 124 bytes covers the info
    // header and its longer forms with signed 32-bit sizes.
    if (headerSize == 12) {
        width = b.u16(4);
        height = b.u16(6);
        bitCount = b.u16(10);
        entrySize = 3;
    } else if (headerSize >= 40 && headerSize <= 124) {
        width = b.i32(4);
        height = b.i32(8);
        bitCount = b.u16(14);
        compression = b.u32(16);
        colorsUsed = b.u32(32);
    } else {
        return layout;
    }
    if (!b.ok || width <= 0 || height == 0 || height == qint64(INT32_MIN))
        return layout;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return layout;
    if (compression > 3)
        return layout; // JPEG or PNG inside a bitmap header: not written by rich-text controls
    // A paletted bitmap without a colour count has all 2^bitCount entries: 8 bits gives 256.
    qint64 colors = colorsUsed ? colorsUsed : (bitCount <= 8 ? (1 << bitCount) : 0);
    if (colors > 256)
        return layout;
    // Bitfield compression with a 40-byte header puts three 4-byte masks after it.
    const qint64 masks = (compression == 3 && headerSize == 40) ? 12 : 0;
    const qint64 infoSize = headerSize + masks + colors * entrySize;
    if (infoSize > dib.size())
        return layout;
    height = height < 0 ? -height : height;
    if (width > 1 << 20 || height > 1 << 20)
        return layout;
    // Rows are padded to 4 bytes: width 10 at 24 bits is (240 + 31) / 32 = 8 words, 32 bytes.
    // Compressed bitmaps get no required size.
    const qint64 stride = ((width * bitCount + 31) / 32) * 4;
    layout.size = QSize(int(width), int(height));
    layout.infoSize = qsizetype(infoSize);
    layout.bitsNeeded = (compression == 0 || compression == 3) ? stride * height : 0;
    layout.ok = true;
    return layout;
}

// BMP file: file header, the bitmap's header and colours, then its pixel rows (padded with
// zeros when the data ends early, so a truncated picture still shows what it has).
// Padding is bounded by the data itself, so a header that claims a huge bitmap over a few
// bytes of data cannot make us allocate its full size.
bool paddingIsSane(qint64 have, qint64 needed) { return needed - have <= std::max<qint64>(have, 1 << 20); }

QByteArray buildBmp(QByteArrayView info, QByteArrayView bits, qint64 bitsNeeded)
{
    // Example: 100 bytes of pixels under a header needing 2,000,000 lack 1,999,900, more than the
    // 1 MiB floor, so no BMP is built.
    if (!paddingIsSane(bits.size(), bitsNeeded))
        return QByteArray();
    const qint64 bitsSize = std::max<qint64>(bits.size(), bitsNeeded);
    QByteArray out;
    out.reserve(qsizetype(14 + info.size() + bitsSize));
    // The 14-byte file header: "BM", total size, a reserved zero, and the offset of the pixels
    // right after the header and colours.
    out.append("BM", 2);
    putU32(out, quint32(14 + info.size() + bitsSize));
    putU32(out, 0);
    putU32(out, quint32(14 + info.size()));
    out.append(info.data(), info.size());
    out.append(bits.data(), bits.size());
    if (bitsSize > bits.size())
        out.append(qsizetype(bitsSize - bits.size()), '\0');
    return out;
}

// An empty a means nothing found yet; otherwise a valid bitmap beats an invalid one, the larger
// area wins, and a tie keeps a.
QByteArray largest(const QByteArray &a, const QByteArray &b)
{
    if (a.isEmpty())
        return b;
    const DibLayout la = parseDib(a);
    const DibLayout lb = parseDib(b);
    if (!lb.ok)
        return a;
    if (!la.ok)
        return b;
    return qint64(lb.size.width()) * lb.size.height() > qint64(la.size.width()) * la.size.height() ? b : a;
}

// A device-dependent bitmap (\wbitmap) as a packed bitmap: rows top-down, monochrome or a
// grey palette for the paletted depths, whose real colours lived in the display driver.
QByteArray dibFromDdb(const RtfPictureProps &props, QByteArrayView bits)
{
    const qint64 width = props.width;
    const qint64 height = props.height;
    const int bpp = props.bitsPixel;
    if (width <= 0 || height <= 0 || width > 1 << 20 || height > 1 << 20)
        return QByteArray();
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return QByteArray();
    // Source rows are padded to 2 bytes unless a row length is given; each row is copied up to the
    // shorter stride and zero-filled to 4-byte padding.
    const qint64 srcStride = props.widthBytes > 0 ? props.widthBytes : ((width * bpp + 15) / 16) * 2;
    const qint64 dstStride = ((width * bpp + 31) / 32) * 4;
    const int colors = bpp <= 8 ? 1 << bpp : 0;
    if (!paddingIsSane(bits.size(), srcStride * height))
        return QByteArray();
    QByteArray out;
    out.reserve(qsizetype(40 + colors * 4 + dstStride * height));
    // Info header: size 40, width, negated height for top-down rows, one plane, depth, no
    // compression, image size, no resolution, colour count, no important colours.
    putU32(out, 40);
    putU32(out, quint32(width));
    putU32(out, quint32(-qint32(height)));
    putU16(out, 1);
    putU16(out, quint32(bpp));
    putU32(out, 0);
    putU32(out, quint32(dstStride * height));
    putU32(out, 0);
    putU32(out, 0);
    putU32(out, quint32(colors));
    putU32(out, 0);
    for (int i = 0; i < colors; ++i) {
        // Greys spread evenly: 1 bit gives 0 and 255, 4 bits steps of 17.
        const int grey = colors > 1 ? i * 255 / (colors - 1) : 0;
        out.append(char(grey)).append(char(grey)).append(char(grey)).append('\0');
    }
    const qint64 copy = std::min(srcStride, dstStride);
    for (qint64 row = 0; row < height; ++row) {
        const qint64 at = row * srcStride;
        const qint64 available = std::clamp<qint64>(bits.size() - at, 0, copy);
        if (available > 0)
            out.append(bits.data() + at, qsizetype(available));
        out.append(qsizetype(dstStride - available), '\0');
    }
    return out;
}

} // namespace

RtfPictureDecoder::RtfPictureDecoder(qint64 maxPixels, qint64 maxTotalPixels)
    : m_maxPixels(maxPixels)
    , m_maxTotalPixels(maxTotalPixels)
{ }

QByteArray RtfPictureDecoder::bmpFromDib(QByteArrayView dib, QSize *pixels)
{
    const DibLayout layout = parseDib(dib);
    if (!layout.ok || qint64(layout.size.width()) * layout.size.height() > kDefaultMaxPixels)
        return QByteArray();
    QByteArray bmp = buildBmp(dib.first(layout.infoSize), dib.sliced(layout.infoSize), layout.bitsNeeded);
    if (pixels && !bmp.isEmpty())
        *pixels = layout.size;
    return bmp;
}

QByteArray RtfPictureDecoder::dibFromWmf(QByteArrayView wmf)
{
    Bytes b{wmf};
    qsizetype pos = 0;
    // The placeable header is 22 bytes; the standard header after it must be type 1 or 2 and 9
    // words long.
    if (b.u32(0) == 0x9AC6CDD7u)
        pos = 22; // placeable header written by some programs before the real one
    const quint32 type = b.u16(pos);
    const quint32 headerWords = b.u16(pos + 2);
    if (!b.ok || (type != 1 && type != 2) || headerWords != 9)
        return QByteArray();
    pos += 18;
    QByteArray best;
    while (pos + 6 <= wmf.size()) {
        // Sizes are in 16-bit words; under 3 words or a zero function ends the scan, and clamping
        // to the data left still moves pos at least 6 bytes.
        const qint64 words = b.u32(pos);
        const quint32 function = b.u16(pos + 4);
        if (words < 3 || function == 0)
            break;
        const qint64 recordSize = std::min<qint64>(words * 2, wmf.size() - pos);
        qsizetype dibAt = -1;
        // dibAt is where the bitmap starts after each record type's fixed parameters; a
        // DIBSTRETCHBLT of 14 words or a DIBBITBLT of 12 words has none.
        switch (function) {
        case 0x0F43: // META_STRETCHDIB
            dibAt = 28;
            break;
        case 0x0B41: // META_DIBSTRETCHBLT, when it carries a bitmap
            dibAt = words == 14 ? -1 : 26;
            break;
        case 0x0940: // META_DIBBITBLT, when it carries a bitmap
            dibAt = words == 12 ? -1 : 22;
            break;
        case 0x0D33: // META_SETDIBTODEV
            dibAt = 24;
            break;
        default: break;
        }
        if (dibAt > 0 && dibAt < recordSize)
            best = largest(best, wmf.sliced(pos + dibAt, qsizetype(recordSize) - dibAt).toByteArray());
        pos += qsizetype(recordSize);
    }
    return best;
}

QByteArray RtfPictureDecoder::dibFromEmf(QByteArrayView emf)
{
    Bytes b{emf};
    if (b.u32(0) != 1 || !b.ok)
        return QByteArray(); // an enhanced metafile starts with its header record
    QByteArray best;
    qsizetype pos = 0;
    while (pos + 8 <= emf.size()) {
        const quint32 type = b.u32(pos);
        const qint64 size = b.u32(pos + 4);
        if (size < 8 || size > emf.size() - pos || type == 14) // 14: EMR_EOF
            break;
        qsizetype fields = -1;
        if (type == 81 || type == 80) // EMR_STRETCHDIBITS, EMR_SETDIBITSTODEVICE
            fields = 48;
        else if (type == 76 || type == 77) // EMR_BITBLT, EMR_STRETCHBLT
            fields = 84;
        // At fields sit the offsets and sizes of the bitmap header and pixels, relative to the
        // record; both ranges must lie inside it.
        if (fields > 0 && fields + 16 <= size) {
            const QByteArrayView record = emf.sliced(pos, qsizetype(size));
            Bytes r{record};
            const qint64 offInfo = r.u32(fields);
            const qint64 infoSize = r.u32(fields + 4);
            const qint64 offBits = r.u32(fields + 8);
            const qint64 bitsSize = r.u32(fields + 12);
            if (infoSize > 0 && offInfo + infoSize <= size && offBits + bitsSize <= size) {
                const QByteArrayView info = record.sliced(qsizetype(offInfo), qsizetype(infoSize));
                const DibLayout layout = parseDib(info);
                if (layout.ok) {
                    QByteArray dib = info.first(layout.infoSize).toByteArray();
                    dib.append(record.sliced(qsizetype(offBits), qsizetype(bitsSize)));
                    best = largest(best, dib);
                }
            }
        }
        pos += qsizetype(size);
    }
    return best;
}

bool RtfPictureDecoder::admit(QSize pixels, RtfPicture &picture)
{
    const qint64 area = qint64(pixels.width()) * pixels.height();
    // An empty size is also reported as too large; pixels are charged only when admitted.
    if (pixels.isEmpty() || area > m_maxPixels || m_usedPixels + area > m_maxTotalPixels) {
        picture.error = RtfError::PictureTooLarge;
        return false;
    }
    m_usedPixels += area;
    picture.pixels = pixels;
    return true;
}

QSizeF RtfPictureDecoder::displaySize(const RtfPictureProps &props, QSize pixels)
{
    const bool metafile = props.format == RtfPictureProps::Wmf || props.format == RtfPictureProps::Emf;
    // A goal in twips comes first (2880 gives 192 px), then a metafile's size in 0.01 mm (2540
    // gives 96 px), then the pixel size; a scale of 50 halves the result.
    auto side = [&](int goal, int natural, int pixelSide, int scale) {
        double px = pixelSide;
        if (goal > 0)
            px = goal / 15.0; // twips at 96 dpi
        else if (metafile && natural > 0)
            px = natural * 96.0 / 2540.0; // 0.01 mm
        if (scale > 0)
            px = px * scale / 100.0;
        return std::clamp(px, 1.0, 20000.0);
    };
    return QSizeF(side(props.goalWidth, props.width, pixels.width(), props.scaleX),
                  side(props.goalHeight, props.height, pixels.height(), props.scaleY));
}

RtfPicture RtfPictureDecoder::decode(const RtfPictureProps &props, const QByteArray &data)
{
    RtfPicture picture;
    QByteArray dib;
    switch (props.format) {
    case RtfPictureProps::Png:
    case RtfPictureProps::Jpeg: {
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer); // the content decides: some writers mislabel blips
        const QSize size = reader.size();
        const QByteArray format = reader.format();
        // The content decides, whatever the RTF label said; only PNG and JPEG are kept.
        if (!size.isValid() || (format != "png" && format != "jpeg")) {
            picture.error = RtfError::BadPicture;
            return picture;
        }
        if (!admit(size, picture))
            return picture;
        picture.encoded = data;
        picture.format = format == "png" ? "png" : "jpeg";
        picture.display = displaySize(props, size);
        return picture;
    }
    case RtfPictureProps::Dib: dib = data; break;
    case RtfPictureProps::DeviceBitmap:
        // The claimed size is checked before dibFromDdb allocates anything.
        if (qint64(props.width) * props.height > m_maxPixels) {
            picture.error = RtfError::PictureTooLarge;
            return picture;
        }
        dib = dibFromDdb(props, data);
        break;
    case RtfPictureProps::Wmf:
        dib = dibFromWmf(data);
        if (dib.isEmpty())
            return picture; // a drawing without a bitmap: nothing we can show
        break;
    case RtfPictureProps::Emf:
        dib = dibFromEmf(data);
        if (dib.isEmpty())
            return picture;
        break;
    case RtfPictureProps::Unknown:
    // These give an empty picture with no error, which the builder skips.
    case RtfPictureProps::Unsupported: return picture;
    }

    const DibLayout layout = parseDib(dib);
    if (!layout.ok) {
        picture.error = RtfError::BadPicture;
        return picture;
    }
    if (!admit(layout.size, picture))
        return picture;
    const QByteArrayView view(dib);
    picture.encoded = buildBmp(view.first(layout.infoSize), view.sliced(layout.infoSize), layout.bitsNeeded);
    if (picture.encoded.isEmpty()) {
        // The pixels are refunded so a failed picture does not use up the total.
        m_usedPixels -= qint64(layout.size.width()) * layout.size.height();
        picture.error = RtfError::BadPicture;
        return picture;
    }
    picture.format = "bmp";
    picture.display = displaySize(props, layout.size);
    return picture;
}
