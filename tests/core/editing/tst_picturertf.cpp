// Covers turning a picture file into the RTF fragment the rich-text editors insert: the kinds by
// extension, the bitmap's header and row order, pixel sizes kept through the fragment, the RTF
// reader and writer, transparent parts on white, and the files that insert nothing.
#include "editing/PictureRtf.h"

#include "RtfReader.h"
#include "RtfWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QtTest>

namespace {

// A picture with a distinct corner, so that flipped or shifted rows show.
QImage sample(QSize size, bool alpha = false)
{
    QImage image(size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // With alpha the background is fully transparent, so only the two corner pixels are opaque.
    image.fill(alpha ? QColor(0, 0, 0, 0) : QColor(10, 120, 200));
    image.setPixelColor(0, 0, QColor(250, 20, 30));
    image.setPixelColor(size.width() - 1, size.height() - 1, QColor(20, 200, 40));
    return image;
}

// The images of a document with their shown sizes and pixels.
struct Shown
{
    QSizeF size;
    QImage image;
};
// Walks every fragment of every block and keeps those with an image format. Each image's pixels
// come from the document resource named by the format.
QList<Shown> images(const QTextDocument &doc)
{
    QList<Shown> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat())
                continue;
            const QTextImageFormat img = f.toImageFormat();
            const QVariant r = doc.resource(QTextDocument::ImageResource, QUrl(img.name()));
            out.append({QSizeF(img.width(), img.height()), r.value<QImage>()});
        }
    return out;
}

} // namespace

class TestPictureRtf : public QObject
{
    Q_OBJECT
private slots:
    void kinds_data();
    void kinds();
    void dibLayout();
    void keepsPixelSize_data();
    void keepsPixelSize();
    void transparentPartsOnWhite();
    void refused_data();
    void refused();
};

void TestPictureRtf::kinds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    using K = PictureRtf::Kind;
    // The kind comes from the extension, matched without regard to case. A name without a dot,
    // such as "png", has no extension.
    QTest::newRow("bmp") << u"a.bmp"_qs << int(K::Bitmap);
    QTest::newRow("JPG upper case") << u"Фото.JPG"_qs << int(K::Jpeg);
    QTest::newRow("jpe") << u"a.jpe"_qs << int(K::Jpeg);
    QTest::newRow("jpeg") << u"a.jpeg"_qs << int(K::Jpeg);
    QTest::newRow("ico") << u"a.Ico"_qs << int(K::Icon);
    QTest::newRow("emf") << u"a.emf"_qs << int(K::Metafile);
    QTest::newRow("wmf") << u"a.WMF"_qs << int(K::Metafile);
    QTest::newRow("png") << u"a.png"_qs << int(K::Png);
    QTest::newRow("gif inserts nothing") << u"a.gif"_qs << int(K::Unknown);
    QTest::newRow("no extension") << u"png"_qs << int(K::Unknown);
}

void TestPictureRtf::kinds()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    QCOMPARE(int(PictureRtf::kindOf(name)), kind);
}

// A packed bitmap: 40-byte header, 24 bits, rows bottom-up and padded to four bytes.
void TestPictureRtf::dibLayout()
{
    const QImage image = sample(QSize(3, 2));
    const QByteArray dib = PictureRtf::dib(image);
    const auto *p = reinterpret_cast<const uchar *>(dib.constData());
    // Each 3-pixel row takes 9 bytes, padded to 12. Two rows after the 40-byte header give 64
    // bytes.
    QCOMPARE(dib.size(), 40 + 12 * 2);
    // Header fields: size 40, width 3, height 2 (positive, so rows run bottom-up), one plane, 24
    // bits per pixel.
    QCOMPARE(qFromLittleEndian<quint32>(p), 40u);
    QCOMPARE(qFromLittleEndian<qint32>(p + 4), 3);
    QCOMPARE(qFromLittleEndian<qint32>(p + 8), 2);
    QCOMPARE(qFromLittleEndian<quint16>(p + 12), quint16(1));
    QCOMPARE(qFromLittleEndian<quint16>(p + 14), quint16(24));
    // The top-left pixel (red) is in the last row, blue green red.
    QCOMPARE(dib.mid(40 + 12, 3), QByteArray("\x1e\x14\xfa", 3));
    // The bottom-right pixel (green) ends the first row, before its padding.
    QCOMPARE(dib.mid(40 + 6, 3), QByteArray("\x28\xc8\x14", 3));

    // The fragment writes each byte as two upper-case hex digits inside a \pict\dibitmap group.
    const QByteArray rtf = PictureRtf::fragment(QByteArray("\x00\xab\x0f", 3));
    QCOMPARE(rtf, QByteArray("{\\rtf1 {\\pict\\dibitmap 00AB0F }}"));
}

void TestPictureRtf::keepsPixelSize_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");
    QTest::newRow("png") << u"p.png"_qs << QByteArray("png") << QSize(37, 21);
    QTest::newRow("jpeg") << u"p.JPG"_qs << QByteArray("jpeg") << QSize(640, 480);
    // Five pixels take 15 bytes per row, which pads to 16, so padding is exercised.
    QTest::newRow("bmp, odd row length") << u"p.bmp"_qs << QByteArray("bmp") << QSize(5, 3);
    QTest::newRow("ico") << u"p.ico"_qs << QByteArray("ico") << QSize(32, 32);
}

// The fragment shows the picture at its pixel size, and writing the document as RTF and
// reading it back keeps that size and the pixels.
void TestPictureRtf::keepsPixelSize()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    // The sample is written in the named format, and the file name's extension picks how load
    // reads it.
    QVERIFY(sample(size).save(path, format.constData()));

    const PictureRtf::Loaded loaded = PictureRtf::load(path);
    QCOMPARE(int(loaded.status), int(PictureRtf::Status::Ok));
    QCOMPARE(loaded.image.size(), size);

    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText(u"До "_qs);
    // The fragment is inserted at the cursor between two texts. The image then stands as one
    // U+FFFC object character in the plain text.
    QCOMPARE(RtfReader().insert(PictureRtf::fragment(PictureRtf::dib(loaded.image)), cursor), RtfError::None);
    cursor.insertText(u" после"_qs);
    QList<Shown> shown = images(doc);
    QCOMPARE(shown.size(), 1);
    // The shown width and height equal the pixel size, not a scaled size.
    QCOMPARE(shown[0].size, QSizeF(size));
    QCOMPARE(shown[0].image.size(), size);
    QCOMPARE(doc.toPlainText(), u"До \uFFFC после"_qs);

    QTextDocument back;
    // The document is written to RTF and read into a fresh document, and the image must come back
    // at the same size.
    QCOMPARE(RtfReader().read(RtfWriter().write(&doc), &back), RtfError::None);
    shown = images(back);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].size, QSizeF(size));
    QCOMPARE(shown[0].image.size(), size);
    // JPEG is lossy, so exact corner colours are compared only for the other formats.
    if (format != "jpeg") {
        QCOMPARE(shown[0].image.pixelColor(0, 0), QColor(250, 20, 30));
        QCOMPARE(shown[0].image.pixelColor(size.width() - 1, size.height() - 1), QColor(20, 200, 40));
    }
}

void TestPictureRtf::transparentPartsOnWhite()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"t.png"_qs);
    QVERIFY(sample(QSize(4, 4), true).save(path, "png"));
    const PictureRtf::Loaded loaded = PictureRtf::load(path);
    // The transparent interior comes out white, while the opaque red corner keeps its colour.
    QCOMPARE(loaded.image.pixelColor(1, 1), QColor(Qt::white));
    QCOMPARE(loaded.image.pixelColor(0, 0), QColor(250, 20, 30));
}

void TestPictureRtf::refused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    using S = PictureRtf::Status;
    // An unknown kind returns no image and no message at all.
    QTest::newRow("gif: nothing, no message") << u"a.gif"_qs << QByteArray("GIF89a") << int(S::Unknown) << QString();
    // A PNG signature followed by junk cannot be decoded.
    QTest::newRow("broken png") << u"a.png"_qs << QByteArray("\x89PNG\r\n\x1a\nxx") << int(S::Unreadable)
                                << u"Не удалось прочитать рисунок:\r\n"_qs;
    QTest::newRow("missing file") << u"none.jpg"_qs << QByteArray() << int(S::Unreadable)
                                  << u"Не удалось прочитать рисунок:\r\n"_qs;
    // These bytes, in a file with a metafile extension, yield no bitmap.
    QTest::newRow("metafile that only draws") << u"a.wmf"_qs << QByteArray(64, '\x01') << int(S::NoBitmap)
                                              << u"Метафайл без растрового рисунка не может быть вставлен:\r\n"_qs;
}

void TestPictureRtf::refused()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    // Empty bytes leave the file uncreated, giving the missing-file case.
    if (!bytes.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    const PictureRtf::Loaded loaded = PictureRtf::load(path);
    QCOMPARE(int(loaded.status), status);
    // Every refused load returns a null image.
    QVERIFY(loaded.image.isNull());
    // The message is the row's prefix followed by the path, or an empty string when the prefix is
    // empty.
    QCOMPARE(PictureRtf::statusMessage(loaded.status, path), message.isEmpty() ? QString() : message + path);
}

// Unlike the other tests, this one starts a GUI application object, since it builds text documents
// with images.
QTEST_MAIN(TestPictureRtf)
#include "tst_picturertf.moc"
