// Writing a QTextDocument as RTF: the encoding a Windows rich-text control expects, and
// round trips (read, write, read) that keep text, formats, tables, links and pictures.

#include "RtfReader.h"
#include "RtfTestPictures.h"
#include "RtfWriter.h"

#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QtTest>

namespace {

// Puts the text into a fresh document as plain text and returns the writer's bytes, so each
// encoding row tests one string in default formatting.
QByteArray written(const QString &text)
{
    QTextDocument doc;
    doc.setPlainText(text);
    return RtfWriter().write(&doc);
}

// Returns the format of the first character of the first match of word. QTextCursor::charFormat
// gives the format of the character before the position, hence selectionStart() + 1. The cursor
// only moves and reads here.
QTextCharFormat formatOf(const QTextDocument &doc, const QString &word)
{
    QTextCursor found = doc.find(word);
    QTextCursor at(const_cast<QTextDocument *>(&doc));
    at.setPosition(found.selectionStart() + 1);
    return at.charFormat();
}

// Collects the image formats of every fragment in document order, table cells included, since
// begin()/next() visit every block of the document.
QList<QTextImageFormat> imagesIn(const QTextDocument &doc)
{
    QList<QTextImageFormat> result;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                result.append(it.fragment().charFormat().toImageFormat());
    return result;
}

} // namespace

class TestRtfWriter : public QObject
{
    Q_OBJECT

private slots:
    void encoding_data();
    void encoding();
    void header();
    void roundTripFormats();
    void roundTripTableLinkAndPictures();
    void roundTripFixtures_data();
    void roundTripFixtures();
    void pictureBytesKept();
};

void TestRtfWriter::encoding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("rtf");

    QTest::newRow("Cyrillic as \\'hh in Windows-1251") << "Да" << QByteArray("\\'c4\\'e0");
    QTest::newRow("euro sign is in the code page") << "€" << QByteArray("\\'88");
    QTest::newRow("other characters as \\uN with a fallback") << "中" << QByteArray("\\u20013?");
    QTest::newRow("characters above 32767 are negative") << "\uFF01" << QByteArray("\\u-255?");
    // A character outside the BMP goes out as its two UTF-16 surrogates, each made negative the
    // same way: 0xD83D is 55357, and 55357 − 65536 gives −10179.
    QTest::newRow("surrogate pair as two \\u") << QString::fromUtf8("😀") << QByteArray("\\u-10179?\\u-8704?");
    QTest::newRow("specials escaped") << "a\\b{c}" << QByteArray("a\\\\b\\{c\\}");
    QTest::newRow("tab") << "a\tb" << QByteArray("a\\tab b");
    // Only the prefix up to \fs is checked, so the size number after it is free. Each new
    // paragraph restarts with \pard \plain and font 0.
    QTest::newRow("paragraphs") << "a\nb" << QByteArray("a\\par\r\n\\pard \\plain\\f0\\fs");
}

void TestRtfWriter::encoding()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, rtf);
    const QByteArray out = written(text);
    QVERIFY2(out.contains(rtf), out.constData());
    // Whatever was written reads back as the same text.
    QTextDocument doc;
    QCOMPARE(RtfReader().read(out, &doc), RtfError::None);
    QCOMPARE(doc.toPlainText(), text);
}

void TestRtfWriter::header()
{
    const QByteArray out = written("x");
    QVERIFY(out.startsWith("{\\rtf1\\ansi\\ansicpg1251\\deff0"));
    QVERIFY(out.contains("\\fcharset204"));
    // trimmed() lets a trailing newline after the closing brace pass. The document must end with a
    // paragraph mark and then the group close.
    QVERIFY(out.trimmed().endsWith("\\par\r\n}"));
}

void TestRtfWriter::roundTripFormats()
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    // Each run gets a format built from scratch with one property, so any other property found on
    // it after the round trip leaked from a neighbour.
    auto insert = [&](const QString &text, auto &&change) {
        QTextCharFormat format;
        change(format);
        cursor.insertText(text, format);
    };
    insert("bold ", [](QTextCharFormat &f) { f.setFontWeight(QFont::Bold); });
    insert("italic ", [](QTextCharFormat &f) { f.setFontItalic(true); });
    insert("under ", [](QTextCharFormat &f) { f.setFontUnderline(true); });
    insert("strike ", [](QTextCharFormat &f) { f.setFontStrikeOut(true); });
    insert("red ", [](QTextCharFormat &f) { f.setForeground(QColor(255, 0, 0)); });
    insert("marked ", [](QTextCharFormat &f) { f.setBackground(QColor(255, 255, 0)); });
    insert("courier ", [](QTextCharFormat &f) {
        f.setFontFamilies({"Courier New"});
        f.setFontPointSize(14);
    });
    insert("high", [](QTextCharFormat &f) { f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); });
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setLeftMargin(20);
    // A negative first-line indent under a left margin makes a hanging first line, and the check
    // below proves the sign survives.
    centred.setTextIndent(-10);
    cursor.insertBlock(centred);
    cursor.insertText("Центр");
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    cursor.insertBlock(right);
    cursor.insertText("right");

    QTextDocument back;
    QCOMPARE(RtfReader().read(RtfWriter().write(&doc), &back), RtfError::None);
    QCOMPARE(back.toPlainText(), doc.toPlainText());
    QVERIFY(formatOf(back, "bold").fontWeight() >= QFont::Bold);
    // Italic written right after bold must come back not bold, which shows the writer resets
    // character properties between runs.
    QVERIFY(formatOf(back, "italic").fontWeight() < QFont::Bold);
    QVERIFY(formatOf(back, "italic").fontItalic());
    QVERIFY(formatOf(back, "under").fontUnderline());
    QVERIFY(formatOf(back, "strike").fontStrikeOut());
    QCOMPARE(formatOf(back, "red").foreground().color(), QColor(255, 0, 0));
    QCOMPARE(formatOf(back, "marked").background().color(), QColor(255, 255, 0));
    QCOMPARE(formatOf(back, "courier").fontFamilies().toStringList().value(0), "Courier New");
    QCOMPARE(formatOf(back, "courier").fontPointSize(), 14.0);
    QCOMPARE(formatOf(back, "high").verticalAlignment(), QTextCharFormat::AlignSuperScript);
    // The first run must have no foreground brush at all, so no colour is put on uncoloured text.
    QVERIFY(!formatOf(back, "bold").hasProperty(QTextFormat::ForegroundBrush));
    const QTextBlock second = back.begin().next();
    // Only the horizontal bits are compared, which keeps any vertical flags the reader sets out of
    // the check.
    QCOMPARE(second.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(second.blockFormat().leftMargin(), 20.0);
    QCOMPARE(second.blockFormat().textIndent(), -10.0);
    QCOMPARE(second.next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // Three blocks: all the inline runs share the first, then the centred and the right-aligned
    // block follow.
    QCOMPARE(back.blockCount(), 3);
}

void TestRtfWriter::roundTripTableLinkAndPictures()
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText("before");
    cursor.insertBlock();
    // A 2 × 3 table in which only two corner cells get text, so the empty cells must still be
    // written for the reader to rebuild all six.
    QTextTable *table = cursor.insertTable(2, 3);
    table->cellAt(1, 2).firstCursorPosition().insertText("last");
    table->cellAt(0, 0).firstCursorPosition().insertText("first");
    cursor = table->lastCursorPosition();
    // Moves from the table's last cell to the block after the table, so the link and the picture
    // follow it instead of landing in a cell.
    cursor.movePosition(QTextCursor::NextBlock);
    QTextCharFormat link;
    link.setAnchor(true);
    // The href holds &, { and }, and the braces are group delimiters in RTF.
    link.setAnchorHref("http://example.com/?a=1&b={2}");
    cursor.insertText("site", link);
    // A space in an empty format ends the link run before the picture.
    cursor.insertText(" ", QTextCharFormat());
    doc.addResource(QTextDocument::ImageResource, QUrl("picture"), RtfTestPictures::cornerImage());
    QTextImageFormat image;
    image.setName("picture");
    image.setWidth(30);
    image.setHeight(20);
    cursor.insertImage(image);

    QTextDocument back;
    QCOMPARE(RtfReader().read(RtfWriter().write(&doc), &back), RtfError::None);
    QCOMPARE(back.toPlainText(), doc.toPlainText());
    QTextTable *backTable = back.find("first").currentTable();
    QVERIFY(backTable);
    QCOMPARE(backTable->rows(), 2);
    QCOMPARE(backTable->columns(), 3);
    QCOMPARE(back.find("last").currentTable(), backTable);
    // Checks that "last" landed in cell (1,2), not merely somewhere in the table.
    QCOMPARE(back.find("last").block(), backTable->cellAt(1, 2).firstCursorPosition().block());
    QCOMPARE(formatOf(back, "site").anchorHref(), "http://example.com/?a=1&b={2}");
    const QList<QTextImageFormat> images = imagesIn(back);
    QCOMPARE(images.size(), 1);
    QCOMPARE(images.first().width(), 30.0);
    QCOMPARE(images.first().height(), 20.0);
    // The reader stores the picture under a name of its own, so the resource is looked up through
    // the image format's name.
    const QImage decoded = back.resource(QTextDocument::ImageResource, QUrl(images.first().name())).value<QImage>();
    // Both images are compared in RGB32, so a different stored pixel format doesn't fail when the
    // pixels match.
    QCOMPARE(decoded.convertToFormat(QImage::Format_RGB32), RtfTestPictures::cornerImage());
}

void TestRtfWriter::roundTripFixtures_data()
{
    QTest::addColumn<QString>("file");
    for (const char *file : {"richedit.rtf", "wordpad.rtf", "word2003.rtf", "libreoffice.rtf", "pandoc.rtf"})
        QTest::newRow(file) << QString::fromLatin1(file);
}

void TestRtfWriter::roundTripFixtures()
{
    // Real documents of every origin survive our writer: same text, pictures, links and
    // paragraph alignment.
    QFETCH(QString, file);
    QFile in(QFINDTESTDATA("data/" + file));
    QVERIFY(in.open(QIODevice::ReadOnly));
    QTextDocument first;
    // The first read's status is not checked because it only sets up the reference document. The
    // writer's output must read back with no error.
    RtfReader().read(in.readAll(), &first);
    QTextDocument second;
    QCOMPARE(RtfReader().read(RtfWriter().write(&first), &second), RtfError::None);
    QCOMPARE(second.toPlainText(), first.toPlainText());
    QCOMPARE(imagesIn(second).size(), imagesIn(first).size());
    QCOMPARE(second.blockCount(), first.blockCount());
    // Walks both documents block by block in step, relying on the equal block counts checked just
    // above.
    for (QTextBlock a = first.begin(), b = second.begin(); a.isValid(); a = a.next(), b = b.next()) {
        QCOMPARE(b.blockFormat().alignment(), a.blockFormat().alignment());
        // Fragments must split at the same places. fb running out early fails before any
        // comparison is made on an invalid fragment.
        for (auto fa = a.begin(), fb = b.begin(); !fa.atEnd(); ++fa, ++fb) {
            QVERIFY(!fb.atEnd());
            QCOMPARE(fb.fragment().text(), fa.fragment().text());
            QCOMPARE(fb.fragment().charFormat().anchorHref(), fa.fragment().charFormat().anchorHref());
            QCOMPARE(fb.fragment().charFormat().fontWeight(), fa.fragment().charFormat().fontWeight());
            QCOMPARE(fb.fragment().charFormat().foreground(), fa.fragment().charFormat().foreground());
        }
    }
}

void TestRtfWriter::pictureBytesKept()
{
    // A JPEG that was read is written back byte for byte, not re-encoded.
    const QByteArray jpeg = RtfTestPictures::encode(RtfTestPictures::cornerImage().scaled(40, 30), "jpeg");
    QTextDocument doc;
    // A minimal RTF with one \jpegblip picture whose data is the JPEG in hex.
    RtfReader().read("{\\rtf1 {\\pict\\jpegblip " + jpeg.toHex() + "}}", &doc);
    const QByteArray out = RtfWriter().write(&doc);
    QVERIFY(out.contains("\\jpegblip"));
    // The written hex is taken from the line after \jpegblip up to the next }. QByteArray::fromHex
    // skips non-hex characters, so line breaks inside the data don't matter.
    QByteArray hex = out.mid(out.indexOf("\\jpegblip"));
    hex = hex.mid(hex.indexOf("\r\n") + 2);
    hex.truncate(hex.indexOf('}'));
    QCOMPARE(QByteArray::fromHex(hex), jpeg);
}

QTEST_MAIN(TestRtfWriter)
#include "tst_rtfwriter.moc"
