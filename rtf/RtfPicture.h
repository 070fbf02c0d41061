#pragma once

#include "RtfError.h"

#include <QByteArray>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QUrl>

/** @short The properties of one \pict group, as its control words set them. */
struct RtfPictureProps
{
    enum Format {
        Unknown,
        Png,
        Jpeg,
        Dib,
        DeviceBitmap,
        Wmf,
        Emf,
        Unsupported
    };

    Format format = Unknown;
    int width = 0; ///< \picw: pixels for bitmaps, 0.01 mm for metafiles
    int height = 0; ///< \pich
    int goalWidth = 0; ///< \picwgoal, twips
    int goalHeight = 0; ///< \pichgoal, twips
    int scaleX = 100; ///< \picscalex, percent
    int scaleY = 100; ///< \picscaley, percent
    int bitsPixel = 1; ///< \wbmbitspixel
    int widthBytes = 0; ///< \wbmwidthbytes
};

/** @short A picture ready for the document: encoded bytes Qt can read, and its sizes. */
struct RtfPicture
{
    /// The document resource type under which the reader keeps a picture's original PNG or
    /// JPEG bytes beside the decoded image, so that writing it back needs no re-encoding.
    static constexpr int OriginalResource = 100 + 0x52; // QTextDocument::UserResource + 'R'
    /// Names of the pictures the reader adds to a document.
    static constexpr const char *NamePrefix = "rtf-image-";
    /// The resource name of a picture's original bytes. QTextDocument keys resources by
    /// name alone, so the bytes need a name of their own beside the image.
    static QUrl originalUrl(const QString &name) { return QUrl(name + QStringLiteral("-original")); }

    QByteArray encoded; ///< PNG, JPEG or BMP file bytes; empty when the picture is left out
    const char *format = nullptr; ///< "png", "jpeg" or "bmp"
    QSize pixels; ///< the size of the bitmap
    QSizeF display; ///< the size to show, in pixels at 96 dpi
    RtfError error = RtfError::None;
};

/** @short Turns the bytes of \pict groups into pictures, within memory limits.
 *
 * PNG and JPEG data are kept as they are after their header has been checked; device
 * independent bitmaps, device bitmaps and the bitmaps inside Windows and enhanced metafiles
 * become BMP files. Nothing is decoded here: every size is known from headers, and a picture
 * whose pixel area is over the limit, or that would take the document over its total, is
 * refused before any pixel memory is spent. */
class RtfPictureDecoder
{
public:
    static constexpr qint64 kDefaultMaxPixels = 32LL * 1024 * 1024;
    static constexpr qint64 kDefaultMaxTotalPixels = 256LL * 1024 * 1024;

    explicit RtfPictureDecoder(qint64 maxPixels = kDefaultMaxPixels, qint64 maxTotalPixels = kDefaultMaxTotalPixels);

    RtfPicture decode(const RtfPictureProps &props, const QByteArray &data);

    /// A BMP file for a packed device-independent bitmap (header, colours, pixel rows),
    /// or an empty array when the header is not sound. The picture insertion of the editor
    /// builds exactly such bitmaps, so callers outside the reader use this too.
    static QByteArray bmpFromDib(QByteArrayView dib, QSize *pixels = nullptr);
    /// The packed bitmap inside a Windows metafile or an enhanced metafile (the largest when
    /// there are several), or an empty array when it holds none.
    static QByteArray dibFromWmf(QByteArrayView wmf);
    static QByteArray dibFromEmf(QByteArrayView emf);

private:
    bool admit(QSize pixels, RtfPicture &picture);
    static QSizeF displaySize(const RtfPictureProps &props, QSize pixels);

    qint64 m_maxPixels;
    qint64 m_maxTotalPixels;
    qint64 m_usedPixels = 0;
};
