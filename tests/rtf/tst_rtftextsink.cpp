// The plain text the RTF reader writes out as it reads (RtfTextSink, used by veritool
// rtf2txt) against the text of the document the reader builds from the same bytes: the
// same, on the corpus of real and hostile files and on what moves the document's cursor
// (tables of uneven rows, paragraph ends before tables and at the end, pictures, breaks).

#include "RtfCorpus.h"
#include "RtfDocumentBuilder.h"
#include "RtfReader.h"
#include "RtfTestPictures.h"
#include "RtfTextSink.h"

#include <QTextDocument>
#include <QtTest>

namespace {

// Outcome of one read by either path: the text, the error and its byte offset, and, for the sink,
// how many pieces the callback received.
struct Read
{
    QString text;
    RtfError error = RtfError::None;
    qsizetype offset = 0;
    int pieces = 0;
};

RtfReader::Options textOptions()
{
    RtfReader::Options options;
    options.decodePictures = false;
    return options;
}

// Builds a full document and drops object replacement characters, because pictures add no
// character to the sink's text.
Read viaDocument(const QByteArray &data)
{
    RtfReader reader(textOptions());
    QTextDocument doc;
    Read r;
    r.error = reader.read(data, &doc);
    r.offset = reader.errorOffset();
    r.text = doc.toPlainText().remove(QChar::ObjectReplacementCharacter);
    return r;
}

// The reader fills tables as it goes and drives the sink, and the callback joins the pieces and
// counts them. Pictures are left undecoded on both paths.
Read viaSink(const QByteArray &data)
{
    RtfReader reader(textOptions());
    RtfTables tables;
    Read r;
    // r is captured by reference, which holds because read() returns before r goes out of scope.
    RtfTextSink sink(tables, [&r](QStringView piece) {
        r.text += piece;
        ++r.pieces;
    });
    r.error = reader.read(data, tables, sink);
    r.offset = reader.errorOffset();
    return r;
}

} // namespace

class TestRtfTextSink : public QObject
{
    Q_OBJECT

private slots:
    void sameTextAsTheDocument_data();
    void sameTextAsTheDocument();
    void corpus_data();
    void corpus();
};

void TestRtfTextSink::sameTextAsTheDocument_data()
{
    QTest::addColumn<QByteArray>("rtf");
    const QByteArray png = RtfTestPictures::encode(RtfTestPictures::cornerImage(), "PNG").toHex();
    const QByteArray pict = "{\\pict\\pngblip\\picw4\\pich4 " + png + "}";
    const QByteArray row2 = "\\trowd\\cellx1000\\cellx2000 ";
    const QByteArray row3 = "\\trowd\\cellx1000\\cellx2000\\cellx3000 ";
    auto add = [](const char *tag, const QByteArray &body) { QTest::newRow(tag) << ("{\\rtf1\\ansi " + body + "}"); };
    add("empty", "");
    add("paragraphs, the last \\par taken back", "one\\par two\\par\\par");
    add("line break, tab, no-break space", "a\\line b\\tab c\\~d");
    add("CR LF, lone CR and LF as hex bytes", "a\\'0d\\'0ab\\'0dc\\'0ad");
    add("paragraph and frame marks as \\u", "a\\u8233?b\\u8232?c\\u-560?d\\u-559?e");
    add("surrogate pair", "a\\u-10179?\\u-8704?b\\par");
    add("table after a paragraph", "before\\par " + row2 + "\\intbl a\\cell b\\cell\\row\\pard after");
    add("table at the start, nothing after", row2 + "\\intbl a\\cell b\\cell\\row");
    add("table after an empty line", "x\\par\\par " + row2 + "\\intbl a\\cell b\\cell\\row\\pard y\\par");
    add("a longer second row widens the first",
        row2 + "\\intbl a\\cell b\\cell\\row " + row3 + "\\intbl c\\cell d\\cell e\\cell\\row\\pard end");
    add("more cells than defined", row2 + "\\intbl a\\cell b\\cell c\\cell d\\cell\\row\\pard end");
    add("paragraphs inside a cell", row2 + "\\intbl a\\par b\\cell c\\cell\\row\\pard end\\par");
    add("\\cell without \\intbl", "x\\par a\\cell b\\cell\\row\\pard y");
    add("two tables in a row",
        row2 + "\\intbl a\\cell b\\cell\\row\\pard\\par " + row2 + "\\intbl c\\cell d\\cell\\row\\pard");
    add("table ended by the document", "x\\par " + row2 + "\\intbl a\\cell b");
    add("picture between the paragraph and the table", "x\\par " + pict + row2 + "\\intbl a\\cell\\row\\pard");
    add("picture in a cell, text around it", row2 + "\\intbl a" + pict + "b\\cell\\row\\pard " + pict + "\\par");
    QByteArray wide = "\\trowd\\cellx100 \\intbl ";
    for (int i = 0; i < 70; ++i)
        wide += QByteArray::number(i) + "\\cell ";
    // 70 cells against a single \cellx; since tables hold at most 64 columns, cells after the 64th
    // go into the last column, and both paths must agree on that text.
    add("cells beyond the 64th go into the last", wide + "\\row\\pard end");
    // Long enough to go out in pieces, with CR LF and surrogate pairs at every offset.
    QByteArray longText;
    // When i is not a multiple of 3, the step adds a surrogate pair. For multiples of 3, an odd i
    // (3, 9, …) adds "ab" with a hex CR LF, and an even i (0, 6, …) adds a \par.
    for (int i = 0; i < 100000; ++i)
        longText += i % 3 ? "\\u-10179?\\u-8704?" : i % 2 ? "ab\\'0d\\'0a" : "\\par ";
    add("long text in pieces", longText);
}

void TestRtfTextSink::sameTextAsTheDocument()
{
    QFETCH(QByteArray, rtf);
    const Read document = viaDocument(rtf);
    const Read sink = viaSink(rtf);
    // The sink must report the same error as the document path, not only the same text.
    QCOMPARE(sink.error, document.error);
    QCOMPARE(sink.text, document.text);
    // Only the long row must arrive in more than two pieces, showing that the sink hands out text
    // while it reads.
    if (QByteArray(QTest::currentDataTag()).startsWith("long"))
        QVERIFY2(sink.pieces > 2, "the text went out at once");
}

void TestRtfTextSink::corpus_data() { RtfCorpus::addRows(); }

void TestRtfTextSink::corpus()
{
    if (!RtfCorpus::present())
        QSKIP(RtfCorpus::kMissing);
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    const Read document = viaDocument(data);
    const Read sink = viaSink(data);
    QCOMPARE(sink.error, document.error);
    // On the corpus, the byte offset of any error must also match between the two paths.
    QCOMPARE(sink.offset, document.offset);
    QCOMPARE(sink.text, document.text);
}

QTEST_MAIN(TestRtfTextSink)
#include "tst_rtftextsink.moc"
