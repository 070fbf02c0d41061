#include "banks/BankText.h"

#include "RtfPicture.h"

#include <QBuffer>
#include <QFontMetricsF>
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
#include <QTextTable>
#include <QUrl>

namespace BankText {

namespace {

// Prefix of picture sources that refer to files carried inside the bank.
constexpr QLatin1StringView kPluginFile("@@PLUGINFILE@@");

// Returns the first file with this name and, unless byName, this path too; nullptr when none
// matches.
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
    // Only base64 data addresses are accepted. Whitespace is removed and percent escapes are
    // undone before strict decoding; a decoding error or an empty result leaves a problem and no
    // bytes.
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
    // The part after the prefix is percent-decoded and split at its last slash:
    // "@@PLUGINFILE@@/a%20b/p.png" gives path "/a b/" and name "p.png", and a source with no slash
    // gets the path "/".
    const QString full = QUrl::fromPercentEncoding(src.mid(kPluginFile.size()).toUtf8());
    const qsizetype slash = full.lastIndexOf(u'/');
    const QString path = slash >= 0 ? full.left(slash + 1) : QStringLiteral("/");
    const QString name = full.mid(slash + 1);
    // The first pass needs both path and name, in the text's own files and then in `more`. The
    // second pass matches the name alone, so a file stored under another path is still found.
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

// The text counts as HTML only when it contains "<" followed by a letter, "/" or "!", so "a < b"
// stays plain. Newlines become <br> because HTML would otherwise fold them into spaces.
QString moodleAutoHtml(const QString &text)
{
    static const QRegularExpression tag(QStringLiteral("<[a-zA-Z/!]"));
    if (!tag.match(text).hasMatch())
        return QString();
    QString html = text;
    return html.replace(u'\n', QStringLiteral("<br>"));
}

// Both HTML paths go through boundNesting, which appends its notes to problems.
void setContent(const bank::Text &text, QTextDocument &doc, QStringList &problems)
{
    switch (text.format) {
    case bank::TextFormat::Html: doc.setHtml(boundNesting(text.text, problems)); break;
    case bank::TextFormat::Plain: doc.setPlainText(text.text); break;
    case bank::TextFormat::Markdown: doc.setMarkdown(text.text); break;
    case bank::TextFormat::MoodleAuto: {
        const QString html = moodleAutoHtml(text.text);
        if (html.isEmpty())
            doc.setPlainText(text.text);
        else
            doc.setHtml(boundNesting(html, problems));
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

// Collects fragments in document order; their positions are document positions, used later to
// select each picture with a cursor.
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

QFont defaultFont() { return QFont(QStringLiteral("Arial"), 12); }

// Works on the raw HTML tag by tag, without a parser. It keeps a stack of open elements to limit
// nesting, drops pictures past kMaxPictures, turns tables nested past kMaxTables into text, and
// removes comments. Each limit that was hit adds one problem line.
QString boundNesting(const QString &html, QStringList &problems)
{
    // Void elements: they never hold content, so they are never pushed on the stack.
    static const QSet<QString> empty{u"br"_qs,     u"img"_qs,   u"hr"_qs,    u"input"_qs, u"meta"_qs,
                                     u"link"_qs,   u"col"_qs,   u"area"_qs,  u"base"_qs,  u"wbr"_qs,
                                     u"source"_qs, u"param"_qs, u"embed"_qs, u"track"_qs, u"basefont"_qs};
    // Ended by the next of their kind, so never nested by a row of them.
    static const QSet<QString> selfEnding{
        u"p"_qs,     u"li"_qs,    u"dt"_qs,    u"dd"_qs,       u"tr"_qs,      u"td"_qs,   u"th"_qs,   u"option"_qs,
        u"tbody"_qs, u"thead"_qs, u"tfoot"_qs, u"colgroup"_qs, u"caption"_qs, u"html"_qs, u"head"_qs, u"body"_qs};
    // Parts of a table, removed when they sit inside a flattened table.
    static const QSet<QString> tableParts{u"tr"_qs,    u"td"_qs,      u"th"_qs,       u"tbody"_qs, u"thead"_qs,
                                          u"tfoot"_qs, u"caption"_qs, u"colgroup"_qs, u"col"_qs};
    const QStringView in(html);
    const qsizetype n = in.size();
    QString out;
    out.reserve(n);
    QStringList open; // elements kept, innermost last; never more than kMaxNesting
    QHash<QString, int> dropped; // start tags left out, whose end tags go too
    // tables is the current table depth; pictures counts every img start tag, kept or not.
    int tables = 0, pictures = 0;
    bool deep = false, flattened = false;
    qsizetype i = 0;
    while (i < n) {
        const qsizetype lt = in.indexOf(u'<', i);
        if (lt < 0) {
            out += in.mid(i);
            break;
        }
        out += in.mid(i, lt - i);
        // Comments are removed; an unclosed comment removes the rest of the text.
        if (in.mid(lt).startsWith(u"<!--")) {
            const qsizetype e = in.indexOf(u"-->", lt + 4);
            i = e < 0 ? n : e + 3;
            continue;
        }
        qsizetype p = lt + 1;
        const bool closing = p < n && in[p] == u'/';
        if (closing)
            ++p;
        const qsizetype nameStart = p;
        // The name is at most 20 ASCII letters or digits; any longer name is cut, and its rest is
        // read as attributes.
        while (p < n && p - nameStart < 20 && (in[p].isLetterOrNumber() && in[p].unicode() < 128))
            ++p;
        if (p == nameStart) {
            // "<" as text, or a declaration "<!...>", "<?...>": copied as it is.
            const bool declaration = p < n && (in[p] == u'!' || in[p] == u'?');
            const qsizetype e = declaration ? in.indexOf(u'>', p) : -1;
            const qsizetype end = declaration ? (e < 0 ? n : e + 1) : lt + 1;
            out += in.mid(lt, end - lt);
            i = end;
            continue;
        }
        const QString name = in.mid(nameStart, p - nameStart).toString().toLower();
        QChar quote;
        // A ">" inside quotes does not end the tag; a tag that is never closed runs to the end of
        // the text.
        for (; p < n; ++p) {
            const QChar c = in[p];
            if (quote.isNull() && c == u'>')
                break;
            if (quote.isNull() && (c == u'"' || c == u'\''))
                quote = c;
            else if (c == quote)
                quote = QChar();
        }
        const qsizetype end = p < n ? p + 1 : n;
        const QStringView tag = in.mid(lt, end - lt);
        i = end;

        bool keep = true;
        QStringView instead;
        // Pictures past the limit are dropped with no replacement; their count still grows, so the
        // problem line gives the full number.
        if (name == u"img" && !closing && ++pictures > kMaxPictures) {
            keep = false;
        } else if (name == u"table") {
            // An opening tag raises the depth before the test, while a closing tag tests the depth
            // before lowering it. So both the start and the end tag of each table past the limit
            // become <br>.
            const bool beyond = closing ? tables > kMaxTables : ++tables > kMaxTables;
            if (closing && tables > 0)
                --tables;
            if (beyond) {
                keep = false;
                flattened = true;
                instead = u"<br>";
            }
        } else if (tables > kMaxTables && tableParts.contains(name)) {
            keep = false;
            instead = !closing ? u"" : name == u"tr" ? u"<br>" : name == u"td" || name == u"th" ? u" " : u"";
        }
        // Only elements that are not void and not self-ending, and are not written with "/>", are
        // tracked on the stack.
        if (keep && !empty.contains(name) && !selfEnding.contains(name) && !tag.endsWith(u"/>")) {
            if (!closing) {
                // Past kMaxNesting the start tag is dropped and counted in dropped, so its end tag
                // is dropped too instead of closing an outer element of the same name.
                if (open.size() >= kMaxNesting) {
                    keep = false;
                    deep = true;
                    ++dropped[name];
                } else {
                    open << name;
                }
            } else if (dropped.value(name) > 0) {
                keep = false;
                --dropped[name];
            } else {
                // A kept end tag pops back to the innermost open element of its name, closing any
                // left open inside it; an end tag with no match changes nothing.
                for (qsizetype k = open.size() - 1; k >= 0; --k) {
                    if (open[k] == name) {
                        open.resize(k);
                        break;
                    }
                }
            }
        }
        out += keep ? tag : instead;
    }
    if (pictures > kMaxPictures)
        problems << u"рисунков в тексте "_qs + QString::number(pictures) + u", перенесены первые "_qs
                        + QString::number(kMaxPictures);
    if (flattened)
        problems << u"таблицы вложены глубже "_qs + QString::number(kMaxTables)
                        + u" уровней: внутренние таблицы перенесены как текст"_qs;
    if (deep)
        problems << u"разметка вложена глубже "_qs + QString::number(kMaxNesting)
                        + u" уровней: более глубокие уровни перенесены без своего оформления"_qs;
    return out;
}

// The default font is set before the content, so text with no font of its own lays out in Arial
// 12.
void toDocument(const bank::Text &text, const QList<bank::File> &more, QTextDocument &doc, QStringList &problems,
                PictureBudget *budget)
{
    doc.setDefaultFont(defaultFont());
    setContent(text, doc, problems);
    const QList<ImageFragment> images = imageFragments(doc);
    // Each distinct source is checked once; a valid size means the picture is taken, an invalid
    // one means it is refused.
    QHash<QString, QSize> sizes; // of the pictures taken; invalid: refused
    QHash<QString, qint64> byteCounts;
    for (const ImageFragment &image : images) {
        const QString src = image.format.name();
        if (sizes.contains(src))
            continue;
        QString problem;
        const QByteArray bytes = pictureBytes(src, text, more, &problem);
        QSize size;
        // The byte limit is tested before any decoding.
        if (bytes.size() > kMaxPictureBytes) {
            problem = u"рисунок «"_qs + src.left(200) + u"» больше "_qs + QString::number(kMaxPictureBytes >> 20)
                      + u" МБ: он не перенесён"_qs;
        } else if (!bytes.isEmpty()) {
            // The size alone first: a picture too large for the tester is never decoded.
            QBuffer buffer;
            buffer.setData(bytes);
            QImageReader reader(&buffer);
            // QImageReader reads the declared size from the header only, so a picture whose
            // declared pixels exceed the tester's limit is refused without being decoded.
            const QSize declared = reader.size();
            const QImage picture =
                declared.isValid()
                        && qint64(declared.width()) * declared.height() > RtfPictureDecoder::kDefaultMaxPixels
                    ? QImage()
                    : QImage::fromData(bytes);
            if (declared.isValid()
                && qint64(declared.width()) * declared.height() > RtfPictureDecoder::kDefaultMaxPixels)
                problem = u"рисунок «"_qs + src.left(200) + u"» слишком большой для тестера ("_qs
                          + QString::number(declared.width()) + u'×' + QString::number(declared.height())
                          + u" точек): он не перенесён"_qs;
            else if (picture.isNull())
                problem = u"рисунок «"_qs + src.left(200) + u"» не удалось прочитать: он не перенесён"_qs;
            else if (qint64(picture.width()) * picture.height() > RtfPictureDecoder::kDefaultMaxPixels)
                problem = u"рисунок «"_qs + src.left(200) + u"» слишком большой для тестера ("_qs
                          + QString::number(picture.width()) + u'×' + QString::number(picture.height())
                          + u" точек): он не перенесён"_qs;
            else
                size = picture.size();
        }
        // The same problem for another picture is reported only once.
        if (!problem.isEmpty() && !problems.contains(problem))
            problems << problem;
        if (size.isValid()) {
            // Registers the raw bytes under the source URL, so the document resolves the image
            // from them.
            doc.addResource(QTextDocument::ImageResource, QUrl(src), bytes);
            byteCounts.insert(src, bytes.size());
        }
        sizes.insert(src, size);
    }
    // A file of the bank is embedded once in the question without cost; every further copy of
    // it is paid from the import's budget, so that one small picture named ten thousand times
    // cannot make a text of gigabytes.
    QList<bool> keep(images.size(), true);
    int left = 0;
    // Only taken pictures from bank files are charged, and nothing is charged without a budget.
    // The first use of a file across the budget's whole life is free; each later use costs its
    // bytes, and once the budget cannot pay, that copy is removed. For example, a 100 KB file used
    // five times costs 400 KB.
    for (qsizetype k = 0; k < images.size(); ++k) {
        const QString src = images[k].format.name();
        if (!budget || !sizes.value(src).isValid() || !src.startsWith(kPluginFile))
            continue;
        if (!budget->embedded.contains(src)) {
            budget->embedded.insert(src);
            continue;
        }
        const qint64 cost = byteCounts.value(src);
        if (budget->repeatBytesLeft >= cost) {
            budget->repeatBytesLeft -= cost;
        } else {
            keep[k] = false;
            ++left;
        }
    }
    if (left > 0)
        problems << u"рисунки, повторённые в тексте много раз, перенесены не все: "_qs + QString::number(left)
                        + u" повторов сверх "_qs + QString::number(PictureBudget().repeatBytesLeft >> 20)
                        + u" МБ на весь банк убраны"_qs;
    // From the end, so that removing a picture leaves the places of the earlier ones.
    // One edit: the document rescans its frames once, not after every picture.
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    // Going from the end keeps the stored positions of earlier pictures valid after a removal.
    for (qsizetype k = images.size() - 1; k >= 0; --k) {
        const ImageFragment *it = &images[k];
        const QSize size = sizes.value(it->format.name());
        cursor.setPosition(it->position);
        cursor.setPosition(it->position + it->length, QTextCursor::KeepAnchor);
        if (!size.isValid() || !keep[k]) {
            cursor.removeSelectedText(); // a picture that is not there leaves no empty frame
            continue;
        }
        // A picture given one side only keeps its proportions.
        QTextImageFormat format = it->format;
        // For example, a width of 200 on a 400×300 picture gives a height of 200*300/400 = 150.
        const double w = format.width(), h = format.height();
        if (w > 0 && h <= 0)
            format.setHeight(w * size.height() / size.width());
        else if (h > 0 && w <= 0)
            format.setWidth(h * size.width() / size.height());
        // The format is set only when it changed, leaving untouched fragments as they are.
        if (format != it->format)
            cursor.setCharFormat(format);
    }
    cursor.endEditBlock();
}

// The estimate uses font metrics and picture sizes, with no layout. It stops taking blocks once
// the height passes enough, so the result may exceed enough only by the last block.
int estimatedHeight(const QTextDocument &doc, int width, int enough)
{
    // Metrics are cached by font key, since many fragments share a font.
    QHash<QString, QFontMetricsF> metrics;
    auto metricsOf = [&](const QFont &font) -> const QFontMetricsF & {
        const QString key = font.key();
        auto it = metrics.find(key);
        if (it == metrics.end())
            it = metrics.insert(key, QFontMetricsF(font));
        return *it;
    };
    QHash<QString, QSizeF> pictureSizes;
    // Uses a QImage resource's size, or reads the size from a byte resource's header; any other
    // resource gives an empty size.
    auto pictureSize = [&](const QString &name) {
        auto it = pictureSizes.find(name);
        if (it != pictureSizes.end())
            return *it;
        const QVariant data = doc.resource(QTextDocument::ImageResource, QUrl(name));
        QSize s;
        if (data.userType() == QMetaType::QImage) {
            s = data.value<QImage>().size();
        } else if (data.userType() == QMetaType::QByteArray) {
            QBuffer buffer;
            buffer.setData(data.toByteArray());
            s = QImageReader(&buffer).size();
        }
        return *pictureSizes.insert(name, QSizeF(s));
    };
    const QFont base = doc.defaultFont();
    // The starting height is two document margins.
    double height = 2 * doc.documentMargin();
    // A table's row is as tall as its tallest cell, and its cells share the width.
    QHash<QPair<const QTextTable *, int>, double> rows, cells; // cells: by row * 10000 + column
    for (QTextBlock block = doc.begin(); block.isValid() && height <= enough; block = block.next()) {
        const QTextBlockFormat bf = block.blockFormat();
        const auto *table = qobject_cast<const QTextTable *>(QTextCursor(block).currentFrame());
        const QTextTableCell cell = table ? table->cellAt(block.position()) : QTextTableCell();
        // Each cell gets an equal share of the width, and at least 8 pixels.
        const double boxWidth = cell.isValid() ? std::max(8.0, double(width) / table->columns()) : double(width);
        double line = metricsOf(base).lineSpacing();
        double textWidth = 0;
        double pictures = 0;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat cf = f.charFormat();
            if (cf.isImageFormat()) {
                const QTextImageFormat img = cf.toImageFormat();
                QSizeF size(img.width(), img.height());
                if (size.width() <= 0 || size.height() <= 0)
                    size = pictureSize(img.name());
                pictures += size.height() * f.length();
                textWidth += std::min<double>(size.width(), boxWidth) * f.length();
                continue;
            }
            QFont font = cf.font();
            // A fragment with no size of its own is measured at the default size.
            if (!cf.hasProperty(QTextFormat::FontPointSize) && !cf.hasProperty(QTextFormat::FontPixelSize))
                font.setPointSizeF(base.pointSizeF());
            const QFontMetricsF &m = metricsOf(font);
            line = std::max(line, m.lineSpacing());
            // Text width is estimated as 1.15 times the average character width for each
            // character. So 1000 pixels of text in a 400-pixel box gives ceil(2.5) = 3 lines, and
            // a block is never less than one line.
            textWidth += 1.15 * m.averageCharWidth() * f.length();
        }
        const double lines = std::max(1.0, std::ceil(textWidth / boxWidth));
        const double blockHeight = lines * line + pictures + bf.topMargin() + bf.bottomMargin();
        if (!cell.isValid()) {
            height += blockHeight;
            continue;
        }
        constexpr double kRowFrame = 6; // cell padding and borders
        // A cell's height sums its blocks. A row is as tall as its tallest cell, so the total
        // grows only by the increase over the row's height so far, plus kRowFrame once for each
        // row.
        const double cellHeight = cells[{table, cell.row() * 10000 + cell.column()}] += blockHeight;
        const auto key = qMakePair(table, cell.row());
        auto row = rows.find(key);
        if (row == rows.end()) {
            rows.insert(key, cellHeight);
            height += cellHeight + kRowFrame;
        } else if (cellHeight > *row) {
            height += cellHeight - *row;
            *row = cellHeight;
        }
    }
    return int(std::ceil(height));
}

// Picture places (object replacement characters) are removed, Unicode line and paragraph
// separators become newlines, and no-break spaces become spaces.
QString plainText(const QTextDocument &doc)
{
    QString text = doc.toPlainText();
    text.remove(QChar(QChar::ObjectReplacementCharacter));
    text.replace(QChar(QChar::LineSeparator), u'\n');
    text.replace(QChar(QChar::ParagraphSeparator), u'\n');
    text.replace(QChar(QChar::Nbsp), u' ');
    return text;
}

// Returns false at the first thing plain text would lose: a child frame such as a table, a list,
// an indent or margin, alignment other than left, a picture, a link, weight from DemiBold up,
// italic, underline, strike-out, a raised or lowered script, a non-black text color, a background,
// or a font family or size that differs from the first fragment's.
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
            // A fragment with no family or point size of its own is compared using the document's
            // default font.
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

// Text with no formatting goes out as plain text. Otherwise only the body's inner HTML is kept,
// and each picture source is replaced.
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
    // With no body tag the whole HTML is taken; otherwise the body starts after the "<body" tag's
    // ">".
    begin = begin < 0 ? 0 : html.indexOf(u'>', begin) + 1;
    qsizetype end = html.lastIndexOf(QStringLiteral("</body>"));
    if (end < begin)
        end = html.size();
    QString body = html.mid(begin, end - begin).trimmed();
    // Each picture name is handled once; replace() then rewrites all of its occurrences.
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
            // In DataAddresses mode the picture is inlined. Otherwise it becomes a bank file
            // "image<N>.<ext>" and *counter is incremented, so counter must point to a number
            // shared across texts for the names to stay unique.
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
        // The source is matched as the HTML-escaped name in double quotes; a picture without bytes
        // gets an empty src.
        body.replace(u"src=\""_qs + name.toHtmlEscaped() + u'"', u"src=\""_qs + src + u'"');
    }
    text.text = body;
    text.format = bank::TextFormat::Html;
    return text;
}

} // namespace BankText
