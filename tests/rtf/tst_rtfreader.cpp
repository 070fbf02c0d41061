// Reading RTF into a QTextDocument: text of each origin, formats and their group scoping,
// code pages, paragraphs, tables, hyperlinks, every picture form, and hostile input.

#include "RtfReader.h"
#include "RtfTestPictures.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QtTest>

namespace {

// Document text without U+FFFC, the object replacement character Qt puts in place of each image,
// so picture rows compare only the words around them.
QString plainText(const QTextDocument &doc)
{
    QString text = doc.toPlainText();
    text.remove(QChar(0xFFFC));
    return text;
}

// The character format at the first occurrence of a word.
QTextCharFormat formatOf(const QTextDocument &doc, const QString &word)
{
    QTextCursor found = doc.find(word);
    // A word that is not found gives a default format, which then fails the row's checks instead
    // of crashing.
    if (found.isNull())
        return QTextCharFormat();
    // QTextCursor needs a non-const document, but this cursor only reads.
    QTextCursor at(const_cast<QTextDocument *>(&doc));
    // QTextCursor::charFormat gives the format of the character before the cursor, so the cursor
    // goes one past the word's first letter to get that letter's format.
    at.setPosition(found.selectionStart() + 1);
    return at.charFormat();
}

// One image found in the document: the decoded image taken from the document's resources, and the
// width and height set on its image format, which is the display size the reader chose.
struct Picture
{
    QImage image;
    QSizeF display;
};

QList<Picture> imagesIn(const QTextDocument &doc)
{
    QList<Picture> result;
    // The block list runs in document order and includes the blocks inside table cells, so images
    // in cells are found too.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QTextImageFormat image = format.toImageFormat();
            // The image is looked up by the format's name; a resource that is not a QImage gives a
            // null image, which pictures() rejects.
            const QVariant resource = doc.resource(QTextDocument::ImageResource, QUrl(image.name()));
            result.append({resource.value<QImage>(), QSizeF(image.width(), image.height())});
        }
    }
    return result;
}

// Turns text into RTF body bytes the way a Windows-1251 writer would. ASCII bytes stay literal,
// and each byte from 0x80 up becomes a \'hh escape with two lowercase hex digits, so the reader
// must map them back through the Cyrillic font's code page.
QByteArray cp1251(const QString &text)
{
    QByteArray out;
    QStringEncoder encoder("windows-1251");
    const QByteArray bytes = encoder.encode(text);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += b < 0x80 ? QByteArray(1, c) : "\\'" + QByteArray::number(b, 16);
    }
    return out;
}

// Shared header for the inline rows. f0 is the default font (\deff0) with a Cyrillic charset, f1 a
// Western one and f2 a Japanese one. Colour 0 is the empty auto entry, so \cf1 is red and \cf2
// green. Rows append a body and the closing brace.
const QByteArray kHead = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}"
                         "{\\f1\\froman\\fcharset0 Times New Roman;}{\\f2\\fnil\\fcharset128 MS Mincho;}}"
                         "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}";

} // namespace

class TestRtfReader : public QObject
{
    Q_OBJECT

private slots:
    void fixtures_data();
    void fixtures();
    void characterFormats_data();
    void characterFormats();
    void codePagesAndUnicode_data();
    void codePagesAndUnicode();
    void paragraphs();
    void destinations_data();
    void destinations();
    void table();
    void tableEdges_data();
    void tableEdges();
    void hyperlink();
    void pictures_data();
    void pictures();
    void picturesKeptEncoded();
    void malformed_data();
    void malformed();
    void insertAtCursor();
};

// Each row names a file under data/, the exact text expected, the number of images, and a link
// that must appear (empty for none).
void TestRtfReader::fixtures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("images");
    QTest::addColumn<QString>("link");

    QTest::newRow("Delphi rich edit, \\'hh in a Cyrillic font")
        << "richedit.rtf"
        << "Столица России - Москва.\nОтвет справа" << 0 << QString();
    QTest::newRow("WordPad with bullets and a Latin font")
        << "wordpad.rtf"
        << "Вопрос № 1: сколько будет 2+2?\n•\tтри\n•\tчетыре (four)\nзелёный" << 0 << QString();
    QTest::newRow("Word 2003 with styles, table, link, shppict") << "word2003.rtf"
                                                                 << "Вопрос 1. Сколько будет 2+2?—\nА\nБ\nСм. сайт.\n"
                                                                 << 1 << "http://www.example.ru/#top";
    QTest::newRow("LibreOffice export")
        << "libreoffice.rtf"
        << "Вопрос: жирный и курсив, красный.\nПо центру\nЯчейка 1\nЯчейка 2\nТри\nЧетыре\nСсылка: пример\n"
        << 1 << "http://example.com/test";
    QTest::newRow("pandoc, \\u only") << "pandoc.rtf"
                                      << "Заголовок\nТекст с жирным и курсивом, ссылка.\n•\tпервый\n•\tвторой" << 0
                                      << "http://example.org/";
}

void TestRtfReader::fixtures()
{
    QFETCH(QString, file);
    QFETCH(QString, text);
    QFETCH(int, images);
    QFETCH(QString, link);
    QFile in(QFINDTESTDATA("data/" + file));
    QVERIFY(in.open(QIODevice::ReadOnly));
    QTextDocument doc;
    QCOMPARE(RtfReader().read(in.readAll(), &doc), RtfError::None);
    QCOMPARE(plainText(doc), text);
    QCOMPARE(imagesIn(doc).size(), images);
    // The link is searched in every fragment of every block, because the fixture may put it
    // anywhere, including inside a table cell.
    if (!link.isEmpty()) {
        bool found = false;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                found = found || it.fragment().charFormat().anchorHref() == link;
        QVERIFY2(found, qPrintable(link));
    }
}

// Each row names a word and the format expected at its first letter. An invalid colour means no
// foreground property at all. 12 points and Arial are what the reader gives with no \fs and the
// \deff0 font.
void TestRtfReader::characterFormats_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<double>("points");
    QTest::addColumn<QString>("family");

    const QColor none;
    // Without a copy of the state on '{', the bold of the group leaks into "after".
    QTest::newRow("bold group does not leak")
        << QByteArray("{\\b inside} after") << "after" << false << false << false << none << 12.0 << "Arial";
    QTest::newRow("bold inside group") << QByteArray("{\\b inside} after") << "inside" << true << false << false << none
                                       << 12.0 << "Arial";
    QTest::newRow("toggles with 0 switch off") << QByteArray("\\b\\i\\ul x \\b0\\i0\\ulnone word") << "word" << false
                                               << false << false << none << 12.0 << "Arial";
    // \fs counts half-points, so \fs40 is 20 points; \f1 and \cf1 index kHead's font and colour
    // tables.
    QTest::newRow("colour, size and font") << QByteArray("\\f1\\fs40\\cf1 word") << "word" << false << false << false
                                           << QColor(255, 0, 0) << 20.0 << "Times New Roman";
    QTest::newRow("plain resets to the default font")
        << QByteArray("\\f1\\b\\cf2 x\\plain word") << "word" << false << false << false << none << 12.0 << "Arial";
    // "word" follows the close of the inner group, so only the outer \i is still in force.
    QTest::newRow("nested groups restore in order")
        << QByteArray("{\\i a{\\b\\cf2 b} word} c") << "word" << false << true << false << none << 12.0 << "Arial";
}

void TestRtfReader::characterFormats()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, word);
    QTextDocument doc;
    QCOMPARE(RtfReader().read(kHead + body + "}", &doc), RtfError::None);
    const QTextCharFormat format = formatOf(doc, word);
    QFETCH(bool, bold);
    // Bold is checked as a weight of at least QFont::Bold, so any heavier weight also passes.
    QCOMPARE(format.fontWeight() >= QFont::Bold, bold);
    QTEST(format.fontItalic(), "italic");
    QTEST(format.fontUnderline(), "underline");
    QFETCH(QColor, color);
    // With no colour expected, the reader must not have set a foreground brush at all, not even a
    // black one.
    if (color.isValid())
        QCOMPARE(format.foreground().color(), color);
    else
        QVERIFY(!format.hasProperty(QTextFormat::ForegroundBrush));
    QTEST(format.fontPointSize(), "points");
    QTEST(format.fontFamilies().toStringList().value(0), "family");
}

void TestRtfReader::codePagesAndUnicode_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");

    QTest::newRow("\\'hh in a Cyrillic font") << cp1251("Привет") << "Привет";
    QTest::newRow("\\'hh in an ANSI font is Latin") << QByteArray("\\f1 caf\\'e9") << "café";
    QTest::newRow("\\u with its ANSI fallback skipped") << QByteArray("\\u1055\\'cf\\u1088\\'f0") << "Пр";
    QTest::newRow("\\uc2 skips two") << QByteArray("\\uc2\\u1055??x") << "Пx";
    QTest::newRow("\\uc0 skips nothing") << QByteArray("\\uc0\\u1055 x") << "Пx";
    QTest::newRow("negative \\u") << QByteArray("\\u-3913?") << QString(QChar(0xF0B7));
    QTest::newRow("\\uc is scoped by its group") << QByteArray("{\\uc2\\u1055??}\\u1056?") << "ПР";
    QTest::newRow("skip stops at a group end") << QByteArray("{\\uc3\\u1055 a}b") << "Пb";
    QTest::newRow("double-byte Shift-JIS") << QByteArray("\\f2 \\'93\\'fa\\'96\\'7b") << "日本";
    // -10179 + 65536 = 0xD83D and -8704 + 65536 = 0xDE00, a high and a low surrogate that join
    // into one emoji.
    QTest::newRow("surrogate pair") << QByteArray("\\u-10179?\\u-8704?") << QString::fromUtf8("😀");
    QTest::newRow("escaped specials") << QByteArray("\\\\ \\{ \\}") << "\\ { }";
    QTest::newRow("symbols") << QByteArray("a\\emdash b\\~c\\lquote d\\rquote") << QString::fromUtf8("a—b\u00A0c‘d’");
    QTest::newRow("control bytes dropped") << QByteArray("a\\'00\\'0d\\u10?b") << "ab";
}

void TestRtfReader::codePagesAndUnicode()
{
    QFETCH(QByteArray, body);
    QTextDocument doc;
    QCOMPARE(RtfReader().read(kHead + body + "}", &doc), RtfError::None);
    // A single block proves that no byte in the row started a new paragraph.
    QCOMPARE(doc.blockCount(), 1);
    QTEST(doc.begin().text(), "text"); // a block's text keeps the no-break space
}

void TestRtfReader::paragraphs()
{
    // Paragraph properties belong to the paragraph ended by \par, are reset by \pard, and the
    // final \par of a document opens no empty paragraph.
    const QByteArray rtf = kHead
                           + "\\pard\\qc centred\\par \\qr\\li720\\fi-360\\sb120\\sa240 right\\par"
                             "\\pard\\qj one\\line two\\tab three\\par }";
    // The final \par closes the third paragraph without opening a fourth, hence three blocks.
    QTextDocument doc;
    QCOMPARE(RtfReader().read(rtf, &doc), RtfError::None);
    QCOMPARE(doc.blockCount(), 3);
    const QTextBlock first = doc.begin();
    const QTextBlock second = first.next();
    const QTextBlock third = second.next();
    QCOMPARE(first.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // The properties after the first \par, with no \pard before them, apply to the second
    // paragraph.
    QCOMPARE(second.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // Twips convert at 15 per pixel: \li720 gives 48, \fi-360 gives -24, \sb120 gives 8 and \sa240
    // gives 16.
    QCOMPARE(second.blockFormat().leftMargin(), 48.0);
    QCOMPARE(second.blockFormat().textIndent(), -24.0);
    QCOMPARE(second.blockFormat().topMargin(), 8.0);
    QCOMPARE(second.blockFormat().bottomMargin(), 16.0);
    QCOMPARE(third.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    // The \pard before the third paragraph reset the left indent set for the second.
    QCOMPARE(third.blockFormat().leftMargin(), 0.0);
    // \line becomes U+2028 inside the block and \tab a tab character; neither starts a new block.
    QCOMPARE(third.text(), QStringView(u"one\u2028two\tthree").toString());
}

void TestRtfReader::destinations_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");

    // The \* group is skipped together with its nested groups, so neither b nor c appears.
    QTest::newRow("unknown \\* destination skipped") << QByteArray("a{\\*\\unknown b{c}}d") << "ad";
    QTest::newRow("unknown destination without \\* is read") << QByteArray("a{\\unknownword b}c") << "abc";
    QTest::newRow("info, stylesheet, header skipped")
        << QByteArray("{\\info{\\title T}}{\\stylesheet{\\s0 Normal;}}{\\header H}x") << "x";
    QTest::newRow("\\upr reads its Unicode form once") << QByteArray("{\\upr{ansi}{\\*\\ud{\\u1055?}}}") << "П";
    QTest::newRow("object shows its result") << QByteArray("{\\object{\\*\\objdata 0102}{\\result shown}}") << "shown";
    QTest::newRow("hidden text dropped") << QByteArray("a{\\v hidden}b") << "ab";
    // A field whose instruction is not HYPERLINK gives only its result text.
    QTest::newRow("field result without a link") << QByteArray("{\\field{\\*\\fldinst PAGE}{\\fldrslt 7}}") << "7";
    // \bin3 takes the three raw bytes after its delimiting space, "{}\", so they open no group,
    // and the "b" after them is read as plain text.
    QTest::newRow("\\bin bytes are not text") << QByteArray("a\\bin3 {}\\b") << "ab";
    // The "}" after "a" closes the document's outer group, so all later bytes, including the
    // appended final brace, are ignored.
    QTest::newRow("text after the document ends is ignored") << QByteArray("a}b{c") << "a";
}

void TestRtfReader::destinations()
{
    QFETCH(QByteArray, body);
    QTextDocument doc;
    // The error is not checked; these rows are about text only.
    RtfReader().read(kHead + body + "}", &doc);
    QTEST(plainText(doc), "text");
}

void TestRtfReader::table()
{
    // A 2 × 2 table in the style of a rich-text control, then a paragraph outside it.
    const QByteArray rtf = kHead
                           + "before\\par\\trowd\\trgaph108\\cellx1500\\cellx3000"
                             "\\pard\\intbl a\\cell b\\cell\\row"
                             "\\trowd\\trgaph108\\cellx1500\\cellx3000"
                             "\\pard\\intbl c\\par c2\\cell d\\cell\\row\\pard after\\par}";
    QTextDocument doc;
    QCOMPARE(RtfReader().read(rtf, &doc), RtfError::None);
    QTextCursor cursor = doc.find("a");
    QTextTable *table = cursor.currentTable();
    QVERIFY(table);
    QCOMPARE(table->rows(), 2);
    QCOMPARE(table->columns(), 2);
    // Selects from the cell's first to its last cursor position; selectedText joins the cell's
    // paragraphs with U+2029.
    auto cellText = [&](int r, int c) {
        QTextCursor cell = table->cellAt(r, c).firstCursorPosition();
        cell.setPosition(table->cellAt(r, c).lastCursorPosition().position(), QTextCursor::KeepAnchor);
        return cell.selectedText();
    };
    QCOMPARE(cellText(0, 1), "b");
    QCOMPARE(cellText(1, 0), QStringView(u"c\u2029c2").toString());
    QCOMPARE(cellText(1, 1), "d");
    // \cellx marks each cell's right edge in twips, so the second column is 3000 − 1500 = 1500
    // twips, which is 100 pixels at 15 twips per pixel.
    QCOMPARE(table->format().columnWidthConstraints().value(1).rawValue(), 100.0);
    // The paragraph after \row\pard lies outside the table.
    QVERIFY(!doc.find("after").currentTable());
    // toPlainText puts every cell paragraph on its own line, in row order.
    QCOMPARE(plainText(doc), "before\na\nb\nc\nc2\nd\nafter");
}

void TestRtfReader::tableEdges_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");

    // A \cell beyond the \cellx definitions adds a column rather than dropping text, so three
    // cells give three columns.
    QTest::newRow("more cells than \\cellx")
        << QByteArray("\\trowd\\cellx1000\\intbl a\\cell b\\cell c\\cell\\row") << 1 << 3;
    // The unfinished cell "b" still counts, giving two columns.
    QTest::newRow("document ends inside a row") << QByteArray("\\trowd\\cellx1000\\intbl a\\cell b") << 1 << 2;
    // The table gets as many columns as its widest row.
    QTest::newRow("rows grow to the widest definition")
        << QByteArray("\\trowd\\cellx1000\\intbl a\\cell\\row\\trowd\\cellx1000\\cellx2000\\intbl b\\cell c\\cell\\row")
        << 2 << 2;
}

void TestRtfReader::tableEdges()
{
    QFETCH(QByteArray, body);
    QTextDocument doc;
    RtfReader().read(kHead + body + "}", &doc);
    QTextTable *table = doc.find("a").currentTable();
    QVERIFY(table);
    QTEST(table->rows(), "rows");
    QTEST(table->columns(), "columns");
}

void TestRtfReader::hyperlink()
{
    // The link covers exactly the field result, also across \plain, and ends with the field.
    const QByteArray rtf = kHead
                           + "see {\\field{\\*\\fldinst{HYPERLINK \"http://example.com/a b\" \\\\o \"tip\"}}"
                             "{\\fldrslt{\\ul\\cf1 the\\plain  site}}} now}";
    QTextDocument doc;
    QCOMPARE(RtfReader().read(rtf, &doc), RtfError::None);
    QCOMPARE(plainText(doc), "see the site now");
    // The quoted URL keeps its space, and the \o tooltip switch does not become part of it.
    QCOMPARE(formatOf(doc, "the").anchorHref(), "http://example.com/a b");
    // \plain inside the field result resets the character format but not the link.
    QCOMPARE(formatOf(doc, "site").anchorHref(), "http://example.com/a b");
    // The link ends with the field, so the text after it and the text before it carry no anchor.
    QVERIFY(!formatOf(doc, "now").isAnchor());
    QVERIFY(!formatOf(doc, "see").isAnchor());
}

// Display sizes are in pixels. Goals in twips are divided by 15 (900 gives 60, 600 gives 40), and
// \picscalex50 and \picscaley200 then scale these to 30 and 80.
void TestRtfReader::pictures_data()
{
    using namespace RtfTestPictures;
    QTest::addColumn<QByteArray>("pict");
    QTest::addColumn<QSizeF>("display");

    const QImage image = cornerImage();
    const QByteArray png = encode(image, "png").toHex();
    QTest::newRow("png, natural size") << "\\pngblip " + png << QSizeF(3, 2);
    QTest::newRow("png, goal in twips") << "\\pngblip\\picwgoal900\\pichgoal600 " + png << QSizeF(60, 40);
    QTest::newRow("png, goal and scale") << "\\pngblip\\picwgoal900\\pichgoal600\\picscalex50\\picscaley200 " + png
                                         << QSizeF(30, 80);
    QTest::newRow("jpeg") << "\\jpegblip " + encode(image.scaled(30, 20), "jpeg").toHex() << QSizeF(30, 20);
    // The hex is spaced and uppercase, so the reader must skip whitespace between digits and
    // accept either case.
    QTest::newRow("dibitmap, as the editor inserts it")
        << "\\dibitmap " + dib(image).toHex(' ').toUpper() << QSizeF(3, 2);
    QTest::newRow("wbitmap, monochrome") << "\\wbitmap0\\picw3\\pich2\\wbmbitspixel1\\wbmplanes1\\wbmwidthbytes2 "
                                                + monochromeRows().toHex()
                                         << QSizeF(3, 2);
    // The goals decide the size here: 45 / 15 = 3 and 30 / 15 = 2.
    QTest::newRow("wmetafile8 with META_STRETCHDIB")
        << "\\wmetafile8\\picw79\\pich53\\picwgoal45\\pichgoal30 " + wmf(image).toHex() << QSizeF(3, 2);
    // With no goals, the size comes from \picw and \pich in hundredths of a millimetre: 79 × 96 /
    // 2540 ≈ 2.99 pixels at 96 dpi.
    QTest::newRow("wmetafile8 with META_DIBSTRETCHBLT, size from \\picw in 0.01 mm")
        << "\\wmetafile8\\picw79\\pich53 " + wmf(image, 0x0B41).toHex() << QSizeF(79 * 96 / 2540.0, 53 * 96 / 2540.0);
    QTest::newRow("emfblip with EMR_STRETCHDIBITS")
        << "\\emfblip\\picwgoal45\\pichgoal30 " + emf(image).toHex() << QSizeF(3, 2);
    const QByteArray raw = encode(image, "png");
    // \bin is followed by the raw byte count and one space, then the bytes themselves instead of
    // hex.
    QTest::newRow("binary png") << "\\pngblip\\bin" + QByteArray::number(raw.size()) + " " + raw << QSizeF(3, 2);
}

void TestRtfReader::pictures()
{
    QFETCH(QByteArray, pict);
    QTextDocument doc;
    // The "a" before the picture and the "b" after it show that the text on both sides survives.
    QCOMPARE(RtfReader().read(kHead + "a{\\pict" + pict + "}b}", &doc), RtfError::None);
    QCOMPARE(plainText(doc), "ab");
    const QList<Picture> found = imagesIn(doc);
    QCOMPARE(found.size(), 1);
    const QImage image = found.first().image;
    QVERIFY(!image.isNull());
    // Corners in image coordinates whatever the size: a bitmap read upside down fails here.
    auto at = [&](int x, int y) { return image.pixel(x * (image.width() - 1) / 2, y * (image.height() - 1)); };
    // A tolerance of under 48 per channel leaves room for JPEG loss and scaling.
    auto near = [](QRgb a, QRgb b) {
        return qAbs(qRed(a) - qRed(b)) < 48 && qAbs(qGreen(a) - qGreen(b)) < 48 && qAbs(qBlue(a) - qBlue(b)) < 48;
    };
    // The monochrome bitmap holds only black and white, so its two coloured corners are expected
    // black.
    const bool monochrome = QTest::currentDataTag() == QLatin1String("wbitmap, monochrome");
    QVERIFY(near(at(0, 0), monochrome ? qRgb(0, 0, 0) : qRgb(255, 0, 0)));
    QVERIFY(near(at(2, 1), monochrome ? qRgb(0, 0, 0) : qRgb(0, 0, 255)));
    QVERIFY(near(at(2, 0), qRgb(255, 255, 255)));
    QFETCH(QSizeF, display);
    // The display size must match to within 0.01 pixel; on failure the message prints the size
    // found.
    QVERIFY2(
        qAbs(found.first().display.width() - display.width()) < 0.01
            && qAbs(found.first().display.height() - display.height()) < 0.01,
        qPrintable(QStringLiteral("%1 x %2").arg(found.first().display.width()).arg(found.first().display.height())));
}

void TestRtfReader::picturesKeptEncoded()
{
    // Without decoding, the document keeps the PNG bytes and \shppict wins over \nonshppict.
    const QByteArray png = RtfTestPictures::encode(RtfTestPictures::cornerImage(), "png");
    const QByteArray rtf = kHead + "{\\*\\shppict{\\pict\\pngblip " + png.toHex()
                           + "}}"
                             "{\\nonshppict{\\pict\\wmetafile8 "
                           + RtfTestPictures::wmf(RtfTestPictures::cornerImage()).toHex() + "}}}";
    QTextDocument doc;
    RtfReader::Options options;
    options.decodePictures = false;
    QCOMPARE(RtfReader(options).read(rtf, &doc), RtfError::None);
    // The picture is the first fragment of the first block.
    const QTextImageFormat image = doc.begin().begin().fragment().charFormat().toImageFormat();
    QVERIFY(image.isValid());
    // With decodePictures off, the resource holds the encoded bytes as a QByteArray, equal to the
    // PNG that was given.
    QCOMPARE(doc.resource(QTextDocument::ImageResource, QUrl(image.name())).toByteArray(), png);
    // The two characters are the one image and the document's final paragraph separator, so the
    // \nonshppict picture added nothing.
    QCOMPARE(doc.characterCount(), 2);
}

// Each row gives the input, the error read must return and the text left in the document; a row
// with a null text skips the text check.
void TestRtfReader::malformed_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<RtfError>("error");
    QTest::addColumn<QString>("text");

    QTest::newRow("not rtf") << QByteArray("plain text") << RtfError::NotRtf << QString();
    QTest::newRow("empty") << QByteArray() << RtfError::NotRtf << QString();
    // The unclosed groups still give all their text, along with UnexpectedEnd.
    QTest::newRow("unclosed groups keep the text") << kHead + "a{\\b b{c" << RtfError::UnexpectedEnd << "abc";
    QTest::newRow("extra closing braces") << kHead + "a}}}}" << RtfError::None << "a";
    QTest::newRow("nesting 100,000 deep")
        << kHead + "a" + QByteArray(100000, '{') + "deep" + QByteArray(100000, '}') + "b}" << RtfError::TooDeep << "ab";
    QTest::newRow("nesting 100,000 deep, never closed")
        << kHead + "a" + QByteArray(100000, '{') + "x" << RtfError::TooDeep << "a";
    // A truncated or non-hex \' escape reports BadHex, and its characters stay as text.
    QTest::newRow("truncated \\'h at the end") << kHead + "a\\'4" << RtfError::BadHex << "a4";
    QTest::newRow("bad \\'hh") << kHead + "a\\'zzb}" << RtfError::BadHex << "azzb";
    // Five hex digits cannot form whole bytes, so the picture is dropped while the text around it
    // is kept.
    QTest::newRow("odd picture hex") << kHead + "a{\\pict\\pngblip 89504}b}" << RtfError::BadHex << "ab";
    QTest::newRow("lone backslash at the end") << kHead + "a\\" << RtfError::UnexpectedEnd << "a";
    QTest::newRow("\\bin longer than the input")
        << kHead + "a{\\pict\\pngblip\\bin999999999 xyz" << RtfError::UnexpectedEnd << "a";
    QTest::newRow("huge parameters") << kHead + "\\fs99999999999999\\u99999999999?\\uc-5\\cf-3 a}" << RtfError::None
                                     << QString(QChar(0xFFFD)) + "a";

    // Pictures that claim to be 100,000 × 100,000 pixels are refused from their headers.
    QByteArray png = RtfTestPictures::encode(QImage(1, 1, QImage::Format_RGB32), "png");
    // Bytes 16 to 23 of a PNG are the IHDR width and height, big-endian.
    png.replace(16, 8, QByteArray::fromHex("000186a0000186a0"));
    // The IHDR CRC at byte 29 covers the 17 bytes of chunk type and data that start at byte 12.
    png.replace(29, 4, RtfTestPictures::crc32(png.mid(12, 17))); // a valid header, so only its size is wrong
    QTest::newRow("png claiming 100000x100000")
        << kHead + "a{\\pict\\pngblip " + png.toHex() + "}b}" << RtfError::PictureTooLarge << "ab";
    QByteArray dib = RtfTestPictures::dib(QImage(1, 1, QImage::Format_RGB32));
    // Bytes 4 to 11 of the DIB header hold its width and height, little-endian.
    dib.replace(4, 8, QByteArray::fromHex("a0860100a0860100"));
    QTest::newRow("dib claiming 100000x100000")
        << kHead + "a{\\pict\\dibitmap " + dib.toHex() + "}b}" << RtfError::PictureTooLarge << "ab";
    // For a wbitmap, the size comes from \picw and \pich alone, so nothing else needs changing.
    QTest::newRow("wbitmap claiming 100000x100000")
        << kHead + "a{\\pict\\wbitmap0\\picw100000\\pich100000\\wbmbitspixel24 00}b}" << RtfError::PictureTooLarge
        << "ab";
    // A DIB with only a header and no pixel data is refused as BadPicture rather than read past
    // its end.
    QTest::newRow("dib with a header only") << kHead + "a{\\pict\\dibitmap 28000000}b}" << RtfError::BadPicture << "ab";
    // 100,000 cells in one row must end quickly and stay within the column cap checked in
    // malformed().
    QTest::newRow("million cells") << kHead + "\\trowd\\cellx100\\intbl " + QByteArray("x\\cell ").repeated(100000)
                                          + "\\row}"
                                   << RtfError::None << QString();
}

void TestRtfReader::malformed()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QTextDocument doc;
    QElapsedTimer timer;
    timer.start();
    RtfReader reader;
    QTEST(reader.read(rtf, &doc), "error");
    // Every row, however hostile, must finish in under five seconds.
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    if (!text.isNull())
        QCOMPARE(plainText(doc), text);
    // Any table built, whatever its number of \cell words, has at most 64 columns.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (QTextTable *table = QTextCursor(b).currentTable())
            QVERIFY(table->columns() <= 64);
}

void TestRtfReader::insertAtCursor()
{
    // Pasting a fragment replaces the selection, leaves the caret after it and is one undo step.
    QTextDocument doc;
    doc.setPlainText("one TWO three");
    QTextCursor cursor(&doc);
    // Selects "TWO", positions 4 to 7.
    cursor.setPosition(4);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    const QByteArray dib = RtfTestPictures::dib(RtfTestPictures::cornerImage()).toHex().toUpper();
    // insert replaces the cursor's selection with the fragment instead of filling an empty
    // document.
    QCOMPARE(RtfReader().insert("{\\rtf1 {\\b 2}{\\pict\\dibitmap " + dib + " }}", cursor), RtfError::None);
    QCOMPARE(plainText(doc), "one 2 three");
    // The caret sits after the "2" and the image: 4 + 1 + 1 = 6.
    QCOMPARE(cursor.position(), 6);
    QVERIFY(formatOf(doc, "2").fontWeight() >= QFont::Bold);
    QCOMPARE(imagesIn(doc).size(), 1);
    // A single undo restores the whole original text, so the insert was one edit block.
    doc.undo();
    QCOMPARE(doc.toPlainText(), "one TWO three");
}

QTEST_MAIN(TestRtfReader)
#include "tst_rtfreader.moc"
