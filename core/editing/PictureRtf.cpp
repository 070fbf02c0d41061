/*
 * Turns a picture file into an RTF fragment the editors can insert. load() picks a reader by
 * extension, refuses oversize pictures before and after decoding, and flattens transparency onto
 * white. dib() packs the pixels as a 24-bit bottom-up bitmap, and fragment() hex-encodes it inside
 * an RTF picture group. Metafiles are not rendered; instead the RTF picture decoder searches them
 * for an embedded bitmap. statusMessage() gives the text for each refused outcome.
 */
#include "editing/PictureRtf.h"

#include "RtfPicture.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>

namespace PictureRtf {

QString dialogFilter()
{
    // Upper-case patterns too: masks are compared without regard to case.
    auto masks = [](std::initializer_list<const char *> exts) {
        QStringList m;
        for (const char *e : exts)
            m << u"*."_qs + QString::fromLatin1(e) << u"*."_qs + QString::fromLatin1(e).toUpper();
        return m.join(u' ');
    };
    return u"All ("_qs + masks({"jpg", "jpeg", "bmp", "ico", "emf", "wmf", "png"}) + u");;"_qs + u"JPEG Image File ("_qs
           + masks({"jpg", "jpeg"}) + u");;"_qs + u"Bitmaps ("_qs + masks({"bmp"}) + u");;"_qs + u"Icons ("_qs
           + masks({"ico"}) + u");;"_qs + u"Enhanced Metafiles ("_qs + masks({"emf", "wmf"}) + u");;"_qs
           + u"Portable Network Graphic ("_qs + masks({"png"}) + u")"_qs;
}

Kind kindOf(const QString &path)
{
    const QString ext = QFileInfo(path).suffix().toUpper();
    if (ext == u"BMP")
        return Kind::Bitmap;
    if (ext == u"JPG" || ext == u"JPE" || ext == u"JPEG")
        return Kind::Jpeg;
    if (ext == u"ICO")
        return Kind::Icon;
    if (ext == u"WMF" || ext == u"EMF")
        return Kind::Metafile;
    if (ext == u"PNG")
        return Kind::Png;
    return Kind::Unknown;
}

namespace {

// The picture on an opaque white bitmap of its own size, as drawing it on a new bitmap does.
QImage onWhite(const QImage &image)
{
    // Without an alpha channel there is nothing to flatten, so a format conversion is enough.
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    QImage out(image.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, image);
    return out;
}

Loaded fromReader(QImageReader &reader)
{
    Loaded l;
    const QSize size = reader.size();
    // The size is checked from the header before decoding, so a huge picture is refused without
    // being allocated. For example, 8000×5000 is 40 million pixels, which is over 33,554,432.
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPixels) {
        l.status = Status::TooLarge;
        return l;
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        l.status = Status::Unreadable;
        return l;
    }
    // Checked again after reading, because a reader may not report a valid size beforehand.
    if (qint64(image.width()) * image.height() > kMaxPixels) {
        l.status = Status::TooLarge;
        return l;
    }
    l.image = onWhite(image);
    l.status = Status::Ok;
    return l;
}

} // namespace

Loaded load(const QString &path)
{
    const Kind kind = kindOf(path);
    if (kind == Kind::Unknown)
        return {};
    if (kind == Kind::Metafile) {
        // Metafiles cannot be drawn here; one that carries a bitmap gives that bitmap.
        QFile file(path);
        Loaded l;
        // A file over 256 MiB is treated as unreadable instead of being read into memory.
        if (!file.open(QIODevice::ReadOnly) || file.size() > 256LL * 1024 * 1024) {
            l.status = Status::Unreadable;
            return l;
        }
        const QByteArray bytes = file.readAll();
        const QByteArray emf = RtfPictureDecoder::dibFromEmf(bytes);
        // The EMF reading is tried first; the WMF one runs only when it finds no bitmap.
        const QByteArray packed = emf.isEmpty() ? RtfPictureDecoder::dibFromWmf(bytes) : emf;
        QByteArray bmp = packed.isEmpty() ? QByteArray() : RtfPictureDecoder::bmpFromDib(packed);
        if (bmp.isEmpty()) {
            l.status = Status::NoBitmap;
            return l;
        }
        QBuffer buffer(&bmp);
        QImageReader reader(&buffer, "bmp");
        return fromReader(reader);
    }
    // Indexed by Kind. The Unknown and Metafile entries are never used, because both kinds return
    // earlier.
    static const char *const formats[] = {"", "bmp", "jpeg", "ico", "", "png"};
    QImageReader reader(path, formats[int(kind)]);
    return fromReader(reader);
}

QByteArray dib(const QImage &source)
{
    const QImage image = source.convertToFormat(QImage::Format_BGR888);
    const int w = image.width();
    const int h = image.height();
    // Each row is padded to a multiple of four bytes: a width of 5 gives 15 bytes of pixels,
    // padded to 16.
    const qsizetype row = (qsizetype(w) * 3 + 3) & ~qsizetype(3);
    QByteArray out(40 + row * h, '\0');
    uchar *p = reinterpret_cast<uchar *>(out.data());
    qToLittleEndian<quint32>(40, p); // biSize
    qToLittleEndian<qint32>(w, p + 4); // biWidth
    qToLittleEndian<qint32>(h, p + 8); // biHeight: rows bottom-up
    qToLittleEndian<quint16>(1, p + 12); // biPlanes
    qToLittleEndian<quint16>(24, p + 14); // biBitCount
    qToLittleEndian<quint32>(0, p + 16); // biCompression: BI_RGB
    // This is biSizeImage; the other header fields stay zero from the buffer's initial fill.
    qToLittleEndian<quint32>(quint32(row * h), p + 20);
    // The image's top scan line goes last, into row h-1 after the header. Padding bytes keep their
    // zero fill.
    for (int y = 0; y < h; ++y)
        memcpy(p + 40 + qsizetype(h - 1 - y) * row, image.constScanLine(y), size_t(w) * 3);
    return out;
}

QByteArray fragment(const QByteArray &dib)
{
    static const char hex[] = "0123456789ABCDEF";
    static const char head[] = "{\\rtf1 {\\pict\\dibitmap ";
    static const char tail[] = " }}";
    QByteArray out;
    // Sized in one allocation: each byte becomes two hex digits, so a 100-byte DIB gives 200
    // characters between head and tail.
    out.resize(qsizetype(sizeof head - 1) + dib.size() * 2 + qsizetype(sizeof tail - 1));
    char *o = out.data();
    memcpy(o, head, sizeof head - 1);
    o += sizeof head - 1;
    for (const char c : dib) {
        const auto b = static_cast<unsigned char>(c);
        *o++ = hex[b >> 4];
        *o++ = hex[b & 15];
    }
    memcpy(o, tail, sizeof tail - 1);
    return out;
}

QString statusMessage(Status status, const QString &path)
{
    // Ok and Unknown fall through to an empty message, so an unknown extension is passed over
    // silently.
    switch (status) {
    case Status::Unreadable: return u"Не удалось прочитать рисунок:\r\n"_qs + path;
    case Status::TooLarge: return u"Рисунок слишком большой для вставки (более 32 млн точек):\r\n"_qs + path;
    case Status::NoBitmap: return u"Метафайл без растрового рисунка не может быть вставлен:\r\n"_qs + path;
    case Status::Ok:
    case Status::Unknown: break;
    }
    return QString();
}

} // namespace PictureRtf
