#pragma once
// What the window benchmarks share: writing a fixture file, pictures that do not compress, a
// heavy question text, and the main function that runs the benchmarks in a GUI application
// on the offscreen platform.

#include "RtfWriter.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

namespace benchsamples {

// Writes `bytes` to `path`, making its folders.
inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// A picture that does not compress, as photographs do not.
inline QImage noise(int w, int h, int seed)
{
    QImage img(w, h, QImage::Format_RGB32);
    quint32 x = quint32(seed) * 2654435761u + 1;
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<quint32 *>(img.scanLine(y));
        for (int i = 0; i < w; ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            line[i] = 0xff000000u | ((x & 0x3f3f3f) + (quint32(i) << 8) + quint32(y));
        }
    }
    return img;
}

// About 560 KB of RTF: a picture that does not compress, and a paragraph of text.
inline QByteArray heavyText(int seed)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("Рассмотрите рисунок и ответьте на вопрос. ").repeated(20));
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("p")), noise(370, 290, seed));
    QTextImageFormat f;
    f.setName(QStringLiteral("p"));
    c.insertBlock();
    c.insertImage(f);
    return RtfWriter().write(&doc);
}

inline int runGuiBenchmarks(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace benchsamples
