#pragma once
// @short A picture file as the rich-text editors insert it: a bitmap in an RTF fragment.
//
// The chosen file is read by its extension, drawn on a white bitmap of its own pixel size and
// written as a device-independent bitmap into "{\rtf1 {\pict\dibitmap ...}}", which the text box
// inserts at the caret. Nothing is scaled: the picture shows and is saved at its pixel size.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace PictureRtf {

// The picture open dialog's filter: every kind the editors take, then each kind alone.
QString dialogFilter();

enum class Kind {
    Unknown,
    Bitmap,
    Jpeg,
    Icon,
    Metafile,
    Png
};
// By the file name's extension, in any letter case: .bmp; .jpg .jpe .jpeg; .ico; .wmf .emf; .png.
Kind kindOf(const QString &path);

enum class Status {
    Ok,
    Unknown,
    Unreadable,
    TooLarge,
    NoBitmap
};
struct Loaded
{
    Status status = Status::Unknown;
    QImage image; // RGB, transparent parts white
};
// Pictures of more pixels than this are refused, as the RTF reader would refuse them.
inline constexpr qint64 kMaxPixels = 32LL * 1024 * 1024;
// Reads the file as its extension says. A metafile gives the bitmap it holds (NoBitmap when it
// only draws); an unknown extension gives Unknown and nothing is read.
Loaded load(const QString &path);

// A packed device-independent bitmap: a 40-byte header and bottom-up rows of 24-bit pixels,
// each row padded to four bytes.
QByteArray dib(const QImage &image);
// "{\rtf1 {\pict\dibitmap " + every byte as two upper-case hex digits + " }}".
QByteArray fragment(const QByteArray &dib);

// The message for a picture that was not inserted; empty for Ok and Unknown (nothing is said).
QString statusMessage(Status status, const QString &path);

} // namespace PictureRtf
