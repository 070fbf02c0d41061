#pragma once
// Helpers for the bank tests: bank files written by the test, pictures with distinct pixels,
// and what a test folder's RTF texts hold.

#include "Fixture.h"
#include "RtfReader.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

namespace bankfix {

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A picture whose every pixel differs from its neighbours, so any change to its pixels shows.
inline QImage picture(int width, int height, int seed = 0)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 37 + seed * 11) % 256, (y * 53 + seed) % 256, (x * y + seed * 7) % 256));
    return image;
}

inline QByteArray encode(const QImage &image, const char *format = "PNG")
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

inline QString base64Png(const QImage &image) { return QString::fromLatin1(encode(image).toBase64()); }

// One picture of an RTF text: its pixels and the size it is shown at.
struct Picture
{
    QImage image;
    QSizeF shown;
};

// The RTF file as the tester's boxes read it.
struct RtfText
{
    bool exists = false;
    QString plain;
    QList<Picture> pictures;
    QStringList boldWords; // text of the bold fragments
};

inline RtfText readRtf(const QString &path)
{
    RtfText t;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return t;
    t.exists = true;
    QTextDocument doc;
    RtfReader().read(f.readAll(), &doc);
    t.plain = doc.toPlainText().remove(QChar::ObjectReplacementCharacter).trimmed();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat cf = it.fragment().charFormat();
            if (cf.isImageFormat()) {
                const QTextImageFormat img = cf.toImageFormat();
                const QVariant r = doc.resource(QTextDocument::ImageResource, QUrl(img.name()));
                t.pictures << Picture{r.value<QImage>().convertToFormat(QImage::Format_RGB32),
                                      QSizeF(img.width(), img.height())};
            } else if (cf.fontWeight() >= QFont::Bold) {
                t.boldWords << it.fragment().text().trimmed();
            }
        }
    }
    return t;
}

} // namespace bankfix
