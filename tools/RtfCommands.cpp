/*
 * Implements the veritool rtf2txt and rtf2html commands, and both read the file with an RtfReader
 * whose pictures stay undecoded. rtfToText streams the text through an RtfTextSink as the reader
 * goes and never builds a document. rtfToHtml builds a QTextDocument through load, exports it with
 * toHtml, then puts a data: address carrying the stored bytes into each picture's src. Both turn
 * the reader's error into the exit status through report. Status 1 stops before any output; status
 * 3 warns on err and still prints what was read.
 */
#include "RtfCommands.h"

#include "RtfDocumentBuilder.h"
#include "RtfPicture.h"
#include "RtfReader.h"
#include "RtfTextSink.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextStream>

#include <algorithm>

namespace {

// The reader's error as the commands report it; returns the exit status so far (0, 1 or 3).
int report(RtfError error, const RtfReader &reader, const QString &path, QTextStream &err)
{
    // NotRtf is the only reader error that ends the command; any other error becomes a warning
    // with the byte offset where reading stopped.
    if (error == RtfError::NotRtf) {
        err << rtfErrorText(error) << QStringLiteral(": ") << QDir::toNativeSeparators(path) << '\n';
        return 1;
    }
    if (error != RtfError::None) {
        err << QStringLiteral("Предупреждение: ") << rtfErrorText(error) << QStringLiteral(" (байт ")
            << reader.errorOffset() << QStringLiteral(")\n");
        return 3;
    }
    return 0;
}

// Reads the file into the document; returns the exit status so far (0, 1 or 3).
int load(const QString &path, QTextDocument &doc, QTextStream &err)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err << QStringLiteral("Не удалось открыть файл: ") << QDir::toNativeSeparators(path) << '\n';
        return 1;
    }
    RtfReader::Options options;
    options.decodePictures = false; // HTML takes the encoded bytes
    RtfReader reader(options);
    const RtfError error = reader.read(file.readAll(), &doc);
    return report(error, reader, path, err);
}

// Takes the type from the picture's leading bytes: the PNG signature, the JPEG start marker, and
// BMP for anything else.
QString mimeType(const QByteArray &data)
{
    if (data.startsWith("\x89PNG"))
        return QStringLiteral("image/png");
    if (data.startsWith("\xFF\xD8"))
        return QStringLiteral("image/jpeg");
    return QStringLiteral("image/bmp");
}

} // namespace

int rtfToText(const QString &path, QTextStream &out, QTextStream &err)
{
    // The text goes out as it is read, with no document built; the file is mapped, not
    // copied, so that nothing but its text passes through memory of ours.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err << QStringLiteral("Не удалось открыть файл: ") << QDir::toNativeSeparators(path) << '\n';
        return 1;
    }
    // An empty file is not mapped, and a failed mapping also falls back to readAll. The mapped
    // bytes stay valid while file is open, which lasts to the end of this function.
    const uchar *mapped = file.size() > 0 ? file.map(0, file.size()) : nullptr;
    const QByteArray data =
        mapped ? QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), file.size()) : file.readAll();
    RtfReader::Options options;
    options.decodePictures = false;
    RtfReader reader(options);
    RtfTables tables;
    RtfTextSink sink(tables, [&out](QStringView text) { out << text; });
    const RtfError error = reader.read(data, tables, sink);
    const int status = report(error, reader, path, err);
    // On status 1 nothing has been printed, so no line end is added; after a warning the partial
    // text still gets its newline.
    if (status == 1)
        return status;
    out << '\n';
    out.flush();
    return status;
}

int rtfToHtml(const QString &path, QTextStream &out, QTextStream &err)
{
    QTextDocument doc;
    const int status = load(path, doc, err);
    if (status == 1)
        return status;
    QString html = doc.toHtml();
    QSet<QString> names;
    // Collects the names of all image fragments. The set means a picture used several times is
    // replaced once, which covers every occurrence.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat())
                names.insert(format.toImageFormat().name());
        }
    }
    for (const QString &name : std::as_const(names)) {
        const QByteArray data = doc.resource(QTextDocument::ImageResource, QUrl(name)).toByteArray();
        // A picture with no stored bytes keeps its plain name as its src.
        if (data.isEmpty())
            continue;
        const QString source = QStringLiteral("data:") + mimeType(data) + QStringLiteral(";base64,")
                               + QString::fromLatin1(data.toBase64());
        // Matches the src attribute exactly as toHtml writes it, quotes included, so text that
        // only contains the name is left alone.
        html.replace(QStringLiteral("src=\"") + name + u'"', QStringLiteral("src=\"") + source + u'"');
    }
    out << html << '\n';
    out.flush();
    return status;
}
