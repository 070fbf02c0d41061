// libFuzzer target: any bytes through the RTF reader, then through the writer and the reader
// again. Sanitizers report memory faults; the reader must also end quickly on any input.

#include "RtfReader.h"
#include "RtfWriter.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    RtfReader::Options options;
    options.decodePictures = false; // Qt's own decoders are not what this target is about
    QTextDocument doc;
    if (RtfReader(options).read(bytes, &doc) == RtfError::NotRtf)
        return 0;
    const QByteArray written = RtfWriter().write(&doc);
    QTextDocument back;
    RtfReader(options).read(written, &back);
    return 0;
}
