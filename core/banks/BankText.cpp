#include "banks/BankText.h"

#include "RtfPicture.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextList>
#include <QUrl>

namespace BankText {

namespace {

constexpr QLatin1StringView kPluginFile("@@PLUGINFILE@@");

const bank::File *findFile(const QList<bank::File> &files, const QString &path, const QString &name, bool byName)
{
    for (const bank::File &f : files) {
        if (f.name == name && (byName || f.path == path))
            return &f;
    }
    return nullptr;
}

// The bytes of a picture source, or an empty array with the reason in *problem.
QByteArray pictureBytes(const QString &src, const bank::Text &text, const QList<bank::File> &more, QString *problem)
{
    if (src.startsWith(u"data:", Qt::CaseInsensitive)) {
        const qsizetype comma = src.indexOf(u',');
        if (comma < 0 || !src.left(comma).contains(u";base64", Qt::CaseInsensitive)) {
            *problem = u"рисунок в адресе data: без base64 не перенесён"_qs;
            return {};
        }
        QString data = src.mid(comma + 1);
        data.remove(QRegularExpression(QStringLiteral("\\s")));
        const auto result = QByteArray::fromBase64Encoding(QUrl::fromPercentEncoding(data.toLatin1()).toLatin1(),
                                                           QByteArray::AbortOnBase64DecodingErrors);
        if (!result || result.decoded.isEmpty()) {
            *problem = u"рисунок в адресе data: с неверными данными base64 не перенесён"_qs;
            return {};
        }
        return result.decoded;
    }
    if (!src.startsWith(kPluginFile)) {
        *problem = u"рисунок «"_qs + src.left(200) + u"» лежит вне банка и не перенесён"_qs;
        return {};
    }
    const QString full = QUrl::fromPercentEncoding(src.mid(kPluginFile.size()).toUtf8());
    const qsizetype slash = full.lastIndexOf(u'/');
    const QString path = slash >= 0 ? full.left(slash + 1) : QStringLiteral("/");
    const QString name = full.mid(slash + 1);
    for (bool byName : {false, true}) {
        const bank::File *f = findFile(text.files, path.isEmpty() ? QStringLiteral("/") : path, name, byName);
        if (!f)
            f = findFile(more, path.isEmpty() ? QStringLiteral("/") : path, name, byName);
        if (f)
            return f->bytes;
    }
    *problem = u"нет файла «"_qs + name + u"», на который ссылается текст ("_qs + src.left(200)
               + u"): рисунок не перенесён"_qs;
    return {};
}

QString moodleAutoHtml(const QString &text)
{
    static const QRegularExpression tag(QStringLiteral("<[a-zA-Z/!]"));
    if (!tag.match(text).hasMatch())
        return QString();
    QString html = text;
    return html.replace(u'\n', QStringLiteral("<br>"));
}

void setContent(const bank::Text &text, QTextDocument &doc)
{
    switch (text.format) {
    case bank::TextFormat::Html:
        doc.setHtml(text.text);
        break;
    case bank::TextFormat::Plain:
        doc.setPlainText(text.text);
        break;
    case bank::TextFormat::Markdown:
        doc.setMarkdown(text.text);
        break;
    case bank::TextFormat::MoodleAuto: {
        const QString html = moodleAutoHtml(text.text);
        if (html.isEmpty())
            doc.setPlainText(text.text);
        else
            doc.setHtml(html);
        break;
    }
    }
}

// Every picture fragment of the document: its position, length and format.
struct ImageFragment
{
    int position = 0;
    int length = 0;
    QTextImageFormat format;
};

QList<ImageFragment> imageFragments(const QTextDocument &doc)
{
    QList<ImageFragment> images;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.charFormat().isImageFormat())
                images.append({f.position(), f.length(), f.charFormat().toImageFormat()});
        }
    }
    return images;
}

} // namespace

QFont defaultFont()
{
    return QFont(QStringLiteral("Arial"), 12);
}

void toDocument(const bank::Text &text, const QList<bank::File> &more, QTextDocument &doc, QStringList &problems)
{
    doc.setDefaultFont(defaultFont());
    setContent(text, doc);
    const QList<ImageFragment> images = imageFragments(doc);
    QHash<QString, QSize> sizes; // of the pictures taken; invalid: refused
    for (const ImageFragment &image : images) {
        const QString src = image.format.name();
        if (sizes.contains(src))
            continue;
        QString problem;
        const QByteArray bytes = pictureBytes(src, text, more, &problem);
        QSize size;
        if (!bytes.isEmpty()) {
            const QImage picture = QImage::fromData(bytes);
            if (picture.isNull())
                problem = u"рисунок «"_qs + src.left(200) + u"» не удалось прочитать: он не перенесён"_qs;
            else if (qint64(picture.width()) * picture.height() > RtfPictureDecoder::kDefaultMaxPixels)
                problem = u"рисунок «"_qs + src.left(200) + u"» слишком большой для тестера ("_qs
                          + QString::number(picture.width()) + u'×' + QString::number(picture.height())
                          + u" точек): он не перенесён"_qs;
            else
                size = picture.size();
        }
        if (!problem.isEmpty() && !problems.contains(problem))
            problems << problem;
        if (size.isValid())
            doc.addResource(QTextDocument::ImageResource, QUrl(src), bytes);
        sizes.insert(src, size);
    }
    // From the end, so that removing a picture leaves the places of the earlier ones.
    QTextCursor cursor(&doc);
    for (auto it = images.crbegin(); it != images.crend(); ++it) {
        const QSize size = sizes.value(it->format.name());
        cursor.setPosition(it->position);
        cursor.setPosition(it->position + it->length, QTextCursor::KeepAnchor);
        if (!size.isValid()) {
            cursor.removeSelectedText(); // a picture that is not there leaves no empty frame
            continue;
        }
        // A picture given one side only keeps its proportions.
        QTextImageFormat format = it->format;
        const double w = format.width(), h = format.height();
        if (w > 0 && h <= 0)
            format.setHeight(w * size.height() / size.width());
        else if (h > 0 && w <= 0)
            format.setWidth(h * size.width() / size.height());
        if (format != it->format)
            cursor.setCharFormat(format);
    }
}

QString plainText(const QTextDocument &doc)
{
    QString text = doc.toPlainText();
    text.remove(QChar(QChar::ObjectReplacementCharacter));
    text.replace(QChar(QChar::LineSeparator), u'\n');
    text.replace(QChar(QChar::ParagraphSeparator), u'\n');
    text.replace(QChar(QChar::Nbsp), u' ');
    return text;
}

bool isPlain(const QTextDocument &doc)
{
    if (!doc.rootFrame()->childFrames().isEmpty())
        return false;
    QString family;
    double size = -1;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat b = block.blockFormat();
        if (block.textList() || b.indent() != 0 || b.leftMargin() != 0 || b.textIndent() != 0)
            return false;
        const Qt::Alignment align = b.alignment() & Qt::AlignHorizontal_Mask;
        if (align & (Qt::AlignHCenter | Qt::AlignRight | Qt::AlignJustify))
            return false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isImageFormat() || f.isAnchor() || f.fontWeight() >= QFont::DemiBold || f.fontItalic()
                || f.fontUnderline() || f.fontStrikeOut() || f.verticalAlignment() != QTextCharFormat::AlignNormal)
                return false;
            if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush
                && f.foreground().color().rgb() != QColor(Qt::black).rgb())
                return false;
            if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
                return false;
            const QStringList families = f.fontFamilies().toStringList();
            const QString fam = families.isEmpty() ? doc.defaultFont().family() : families.first();
            const double pt = f.fontPointSize() > 0 ? f.fontPointSize() : doc.defaultFont().pointSizeF();
            if (size < 0) {
                family = fam;
                size = pt;
            } else if (fam != family || pt != size) {
                return false;
            }
        }
    }
    return true;
}

namespace {

// The bytes of a picture of the document as PNG or JPEG, and the file extension.
QByteArray documentPicture(const QTextDocument &doc, const QString &name, QString *ext)
{
    QByteArray bytes;
    if (name.startsWith(QLatin1String(RtfPicture::NamePrefix)))
        bytes = doc.resource(RtfPicture::OriginalResource, RtfPicture::originalUrl(name)).toByteArray();
    QImage image;
    if (bytes.isEmpty()) {
        const QVariant resource = doc.resource(QTextDocument::ImageResource, QUrl(name));
        if (resource.userType() == QMetaType::QByteArray)
            bytes = resource.toByteArray();
        else if (resource.userType() == QMetaType::QImage)
            image = resource.value<QImage>();
    }
    if (bytes.startsWith("\x89PNG")) {
        *ext = QStringLiteral("png");
        return bytes;
    }
    if (bytes.startsWith("\xFF\xD8")) {
        *ext = QStringLiteral("jpg");
        return bytes;
    }
    if (image.isNull())
        image = QImage::fromData(bytes);
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    *ext = QStringLiteral("png");
    return png;
}

} // namespace

bank::Text fromDocument(const QTextDocument &doc, Pictures pictures, int *counter)
{
    bank::Text text;
    if (isPlain(doc)) {
        text.format = bank::TextFormat::Plain;
        text.text = plainText(doc);
        return text;
    }
    // The body's own style is the document's default font, which the import gives again.
    const QString html = doc.toHtml();
    qsizetype begin = html.indexOf(QStringLiteral("<body"));
    begin = begin < 0 ? 0 : html.indexOf(u'>', begin) + 1;
    qsizetype end = html.lastIndexOf(QStringLiteral("</body>"));
    if (end < begin)
        end = html.size();
    QString body = html.mid(begin, end - begin).trimmed();
    QSet<QString> done;
    for (const ImageFragment &image : imageFragments(doc)) {
        const QString name = image.format.name();
        if (done.contains(name))
            continue;
        done.insert(name);
        QString ext;
        const QByteArray bytes = documentPicture(doc, name, &ext);
        QString src;
        if (!bytes.isEmpty()) {
            if (pictures == Pictures::DataAddresses) {
                src = (ext == u"png" ? u"data:image/png;base64,"_qs : u"data:image/jpeg;base64,"_qs)
                      + QString::fromLatin1(bytes.toBase64());
            } else {
                bank::File file;
                file.name = u"image"_qs + QString::number(++*counter) + u'.' + ext;
                file.bytes = bytes;
                text.files << file;
                src = QString(kPluginFile) + u'/' + file.name;
            }
        }
        body.replace(u"src=\""_qs + name.toHtmlEscaped() + u'"', u"src=\""_qs + src + u'"');
    }
    text.text = body;
    text.format = bank::TextFormat::Html;
    return text;
}

} // namespace BankText
