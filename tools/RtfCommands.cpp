#include "RtfCommands.h"

#include "RtfPicture.h"
#include "RtfReader.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextStream>

#include <algorithm>

namespace {

// Reads the file into the document; returns the exit status so far (0, 1 or 3).
int load(const QString &path, QTextDocument &doc, QTextStream &err)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err << QStringLiteral("Не удалось открыть файл: ") << QDir::toNativeSeparators(path) << '\n';
        return 1;
    }
    RtfReader::Options options;
    options.decodePictures = false; // the text needs no pixels; HTML takes the encoded bytes
    RtfReader reader(options);
    const RtfError error = reader.read(file.readAll(), &doc);
    if (error == RtfError::NotRtf) {
        err << rtfErrorText(error) << QStringLiteral(": ") << QDir::toNativeSeparators(path) << '\n';
        return 1;
    }
    if (error != RtfError::None) {
        err << QStringLiteral("Предупреждение: ") << rtfErrorText(error)
            << QStringLiteral(" (байт ") << reader.errorOffset() << QStringLiteral(")\n");
        return 3;
    }
    return 0;
}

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
    QString text;
    int status = 0;
    {
        QTextDocument doc;
        status = load(path, doc, err);
        if (status == 1)
            return status;
        text = doc.toPlainText();
    } // the document goes before the text is written: it is the largest thing held
    text.remove(QChar::ObjectReplacementCharacter);
    // In pieces, so that the stream never holds a second copy of the whole text.
    constexpr qsizetype kPiece = 1 << 16;
    for (qsizetype at = 0, n = 0; at < text.size(); at += n) {
        n = std::min(kPiece, text.size() - at);
        if (text.at(at + n - 1).isHighSurrogate() && at + n < text.size())
            ++n; // a pair stays together
        out << QStringView(text).sliced(at, n);
        out.flush();
    }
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
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat())
                names.insert(format.toImageFormat().name());
        }
    }
    for (const QString &name : std::as_const(names)) {
        const QByteArray data = doc.resource(QTextDocument::ImageResource, QUrl(name)).toByteArray();
        if (data.isEmpty())
            continue;
        const QString source = QStringLiteral("data:") + mimeType(data) + QStringLiteral(";base64,")
                               + QString::fromLatin1(data.toBase64());
        html.replace(QStringLiteral("src=\"") + name + u'"', QStringLiteral("src=\"") + source + u'"');
    }
    out << html << '\n';
    out.flush();
    return status;
}
