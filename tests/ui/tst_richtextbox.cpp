// The rich-text box: RTF and Windows-1251 files, rich and plain modes, fragments at the
// caret, selection attributes, undo state, find and replace, detected links and printing.

#include "Printing.h"
#include "RichTextBox.h"

#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

namespace {

// Returns an empty array when the file cannot be opened, so a missing output file makes the later
// startsWith check fail instead of stopping the test.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// If the file cannot be opened, QVERIFY marks the test failed but only returns from this helper,
// so the caller goes on with its next step.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The anchor goes at from and the caret at to. from greater than to gives a backward selection,
// and from equal to to leaves only a caret.
void select(RichTextBox &box, int from, int to)
{
    QTextCursor cursor = box.textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    box.setTextCursor(cursor);
}

// The centre of the character at a position, in viewport coordinates.
QPoint pointAt(RichTextBox &box, int position)
{
    // Takes the caret rectangles before and after the character and uses the midpoint of their x
    // positions. For example, edges at x 10 and 18 give x 14, which lands inside the glyph rather
    // than on its border.
    QTextCursor cursor = box.textCursor();
    cursor.setPosition(position);
    const QRect left = box.cursorRect(cursor);
    cursor.setPosition(position + 1);
    const QRect right = box.cursorRect(cursor);
    return QPoint((left.x() + right.x()) / 2, left.center().y());
}

// The RTF declares code page 1251, and its characters are written as byte escapes. \b and \b0 make
// the first word bold; pasteRtfFromClipboardData relies on that when it checks its first
// character. The tests expect the text to read "Да нет".
const QByteArray kRtf = "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 Arial;}}"
                        "\\pard\\f0 \\b \\'c4\\'e0\\b0  \\'ed\\'e5\\'f2\\par}";

} // namespace

// init runs before each test function. m_dir is created once for the whole object, so rows of one
// test overwrite the same "in" and "out" files.
class TestRichTextBox : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void loadAndSave_data();
    void loadAndSave();
    void loadingResetsHistory();
    void failedSaveReportsFailure();
    void plainModeDropsFormats();
    void insertRtfAtCaret();
    void pasteRtfFromClipboardData();
    void selectionAttributes();
    void undoRedoSignals();
    void findAndReplace();
    void detectedLinks();
    void printsToPdf();

private:
    QTemporaryDir m_dir;
};

// A temporary folder that could not be created fails every test here, instead of letting later
// writes fail without a clear cause.
void TestRichTextBox::init() { QVERIFY(m_dir.isValid()); }

void TestRichTextBox::loadAndSave_data()
{
    QTest::addColumn<bool>("plain");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text");
    // The "text" column is read with QTEST rather than QFETCH, so it is compared where it is used.
    QTest::addColumn<QByteArray>("saved"); // the start of what a save writes

    // A rich-mode save writes RTF that keeps the 1251 code page header.
    QTest::newRow("RTF in rich mode") << false << kRtf << "Да нет" << QByteArray("{\\rtf1\\ansi\\ansicpg1251");
    // A file that is not RTF is still loaded in rich mode. Its CRLF becomes a newline in the text,
    // and a save turns it into RTF.
    QTest::newRow("not RTF in rich mode shows the text")
        << false << QByteArray("\xc4\xe0\r\nok") << "Да\nok" << QByteArray("{\\rtf1");
    // In plain mode the Windows-1251 bytes, including CRLF, come back from a save byte for byte.
    QTest::newRow("Windows-1251 text in plain mode")
        << true << QByteArray("\xc4\xe0\r\n\xed\xe5\xf2") << "Да\nнет" << QByteArray("\xc4\xe0\r\n\xed\xe5\xf2");
    // In plain mode RTF is not parsed: its source is the text, and it is saved unchanged.
    QTest::newRow("RTF in plain mode is shown as its source")
        << true << QByteArray("{\\rtf1 x}") << "{\\rtf1 x}" << QByteArray("{\\rtf1 x}");
}

void TestRichTextBox::loadAndSave()
{
    QFETCH(bool, plain);
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, saved);
    const QString in = m_dir.filePath("in");
    const QString out = m_dir.filePath("out");
    writeAll(in, file);
    RichTextBox box;
    box.setPlainMode(plain);
    QVERIFY(box.loadFile(in));
    QTEST(box.toPlainText(), "text");
    QVERIFY(box.saveFile(out));
    // On failure the message shows the bytes that were actually written.
    QVERIFY2(readAll(out).startsWith(saved), readAll(out).constData());
    // What was saved loads back as the same text.
    RichTextBox again;
    // The reload uses the same mode, since a rich-mode save reloaded in plain mode would show RTF
    // source.
    again.setPlainMode(plain);
    QVERIFY(again.loadFile(out));
    QCOMPARE(again.toPlainText(), box.toPlainText());
}

void TestRichTextBox::loadingResetsHistory()
{
    const QString path = m_dir.filePath("a.rtf");
    writeAll(path, kRtf);
    RichTextBox box;
    // Typing before the load creates undo history, which the load must then discard.
    box.insertPlainText("typed");
    QVERIFY(box.isUndoAvailable());
    QVERIFY(box.loadFile(path));
    QVERIFY(!box.isUndoAvailable());
    QVERIFY(!box.document()->isModified());
    // Passes if the format under the caret is not bold, or if the caret sits at the start of the
    // text.
    QVERIFY(box.selectionFormat().fontWeight() < QFont::Bold || box.textCursor().position() == 0);
    // A missing file makes loadFile return false.
    QVERIFY(!box.loadFile(m_dir.filePath("missing.rtf")));
}

void TestRichTextBox::failedSaveReportsFailure()
{
    // A save that cannot write reports failure and leaves the text marked as unsaved.
    RichTextBox box;
    box.setPlainText("new");
    box.document()->setModified(true);
    // A path into a folder that does not exist cannot be written.
    QVERIFY(!box.saveFile(m_dir.filePath("no/such/folder/x.rtf")));
    QVERIFY(!box.saveFile(m_dir.path())); // a folder, not a file
    QVERIFY(box.document()->isModified());
}

// An image is appended after the RTF text. Switching to plain mode must drop both the image and
// the bold, leaving only the characters.
void TestRichTextBox::plainModeDropsFormats()
{
    RichTextBox box;
    box.setRtf(kRtf);
    QTextCursor cursor = box.textCursor();
    cursor.movePosition(QTextCursor::End);
    QTextImageFormat image;
    image.setName("x");
    cursor.insertImage(image);
    box.setPlainMode(true);
    QCOMPARE(box.toPlainText(), "Да нет");
    select(box, 0, 2);
    QVERIFY(box.selectionFormat().fontWeight() < QFont::Bold);
    QVERIFY(!box.acceptRichText());
}

void TestRichTextBox::insertRtfAtCaret()
{
    RichTextBox box;
    box.setPlainText("one TWO three");
    select(box, 4, 7);
    QCOMPARE(box.insertRtf(kRtf), RtfError::None);
    QCOMPARE(box.toPlainText(), "one Да нет three");
    // The caret ends after the inserted text: 4 plus the six characters of "Да нет" gives 10.
    QCOMPARE(box.textCursor().position(), 10);
    // The replacement of the selection and the insertion undo as one step.
    box.undo();
    QCOMPARE(box.toPlainText(), "one TWO three");

    // In plain mode the same RTF replaces "one" with its text alone.
    box.setPlainMode(true);
    select(box, 0, 3);
    box.insertRtf(kRtf);
    QCOMPARE(box.toPlainText(), "Да нет TWO three");
}

void TestRichTextBox::pasteRtfFromClipboardData()
{
    // What word processors put on the clipboard as RTF is pasted with its formats.
    // insertFromMimeData is protected; paste, drop and this call all go through it.
    struct PasteBox : RichTextBox
    {
        using RichTextBox::insertFromMimeData;
    } box;
    QMimeData data;
    data.setData("text/rtf", kRtf);
    data.setText("plain version");
    // The data carries both RTF and plain text. The expected result shows that RTF is preferred.
    box.insertFromMimeData(&data);
    QCOMPARE(box.toPlainText(), "Да нет");
    select(box, 0, 1);
    QVERIFY(box.selectionFormat().fontWeight() >= QFont::Bold);
}

void TestRichTextBox::selectionAttributes()
{
    RichTextBox box;
    box.setPlainText("first line\nsecond line");
    select(box, 0, 5);
    box.setSelectionBold(true);
    box.setSelectionItalic(true);
    box.setSelectionUnderline(true);
    box.setSelectionColor(QColor(255, 0, 0));
    QTextCharFormat format = box.selectionFormat();
    QVERIFY(format.fontWeight() >= QFont::Bold);
    QVERIFY(format.fontItalic());
    QVERIFY(format.fontUnderline());
    QCOMPARE(format.foreground().color(), QColor(255, 0, 0));
    // Positions 6 to 10 are "line" in the first paragraph; they were outside the formatted
    // selection.
    select(box, 6, 10);
    QVERIFY(box.selectionFormat().fontWeight() < QFont::Bold); // only the selection changed

    QFont font("Courier New", 15);
    font.setStrikeOut(true);
    box.setSelectionFont(font);
    QCOMPARE(box.selectionFormat().fontPointSize(), 15.0);
    QVERIFY(box.selectionFormat().fontStrikeOut());
    QCOMPARE(box.selectionFormat().fontFamilies().toStringList().value(0), "Courier New");

    // The first paragraph ends at 10 and the second starts at 11, so 3 to 15 touches both.
    select(box, 3, 15); // across both paragraphs
    box.setParagraphAlignment(Qt::AlignHCenter);
    QCOMPARE(box.document()->begin().blockFormat().alignment(), Qt::AlignHCenter);
    QCOMPARE(box.document()->lastBlock().blockFormat().alignment(), Qt::AlignHCenter);
}

void TestRichTextBox::undoRedoSignals()
{
    RichTextBox box;
    QSignalSpy undo(&box, &QTextEdit::undoAvailable);
    QSignalSpy redo(&box, &QTextEdit::redoAvailable);
    box.insertPlainText("x");
    QVERIFY(box.isUndoAvailable());
    // The spy records the bool each signal carried; the last emitted value must be true.
    QCOMPARE(undo.last().first().toBool(), true);
    box.undo();
    QVERIFY(box.isRedoAvailable());
    QCOMPARE(redo.last().first().toBool(), true);
    box.redo();
    QVERIFY(!box.isRedoAvailable());
}

void TestRichTextBox::findAndReplace()
{
    RichTextBox box;
    box.setPlainText("cat dog Cat dog cat");
    // The matches lie at 0, 8 ("Cat") and 16. Each findNext moves on from the current selection.
    QVERIFY(box.findText("cat"));
    QCOMPARE(box.textCursor().selectionStart(), 0);
    QVERIFY(box.findNext());
    QCOMPARE(box.textCursor().selectionStart(), 8); // case-insensitive by default
    QVERIFY(box.findNext());
    // After the third match findNext reports false, so it does not wrap to the start.
    QVERIFY(!box.findNext());

    box.moveCursor(QTextCursor::Start);
    QVERIFY(box.findText("cat", QTextDocument::FindCaseSensitively));
    // The last argument false replaces only the selected match. The next case-sensitive match, at
    // 16, is then selected, skipping "Cat" at 8.
    QCOMPARE(box.replace("cat", "cow", QTextDocument::FindCaseSensitively, false), 1);
    QCOMPARE(box.toPlainText(), "cow dog Cat dog cat");
    QCOMPARE(box.textCursor().selectionStart(), 16); // the next match is selected

    QCOMPARE(box.replace("dog", "ox", {}, true), 2);
    QCOMPARE(box.toPlainText(), "cow ox Cat ox cat");
    box.undo(); // replacing all is one step
    QCOMPARE(box.toPlainText(), "cow dog Cat dog cat");
}

void TestRichTextBox::detectedLinks()
{
    RichTextBox box;
    box.resize(400, 200);
    // setRtf below replaces this text; the RTF adds a field whose visible text is "doc link".
    box.setPlainText("see http://example.com/page. and www.site.ru");
    box.setRtf("{\\rtf1 see http://example.com/page. and {\\field{\\*\\fldinst HYPERLINK \"http://x.org/\"}"
               "{\\fldrslt doc link}}}");
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QSignalSpy clicked(&box, &RichTextBox::linkClicked);

    const int url = int(box.toPlainText().indexOf("example"));
    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, pointAt(box, url));
    QCOMPARE(clicked.size(), 0); // detection is off

    box.setAutoUrlDetect(true);
    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, pointAt(box, url));
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.last().first().toString(), "http://example.com/page"); // the full stop is not part
    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, pointAt(box, int(box.toPlainText().indexOf("link"))));
    QCOMPARE(clicked.last().first().toString(), "http://x.org/");
    // Position 1 is inside "see", which is not a link, so the count stays at 2.
    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, pointAt(box, 1));
    QCOMPARE(clicked.size(), 2); // plain words are no links
    // Detection only paints: the document is not changed by it.
    QVERIFY(!box.document()->isModified());
    QVERIFY(!box.isUndoAvailable());
    QCOMPARE(box.linkAt(pointAt(box, url)), "http://example.com/page");
}

// The box's document goes to the printing service whole: into a PDF file, and the record of what
// was printed; without a printer nothing is printed.
void TestRichTextBox::printsToPdf()
{
    RichTextBox box;
    box.setRtf(kRtf);
    // RecordingPrinting writes the document to the given PDF and keeps a job entry with its title
    // and plain text.
    RecordingPrinting printing;
    const QString pdf = m_dir.filePath("out.pdf");
    printing.setPdfFile(pdf);
    QVERIFY(printing.print(*box.document(), "Редактор Verilook"));
    QVERIFY(readAll(pdf).startsWith("%PDF"));
    QCOMPARE(printing.jobs().size(), 1);
    QCOMPARE(printing.jobs().first().title, "Редактор Verilook");
    QCOMPARE(printing.jobs().first().text, box.toPlainText());
    printing.setPrinterPresent(false);
    // With no printer, print returns false and no job is added.
    QVERIFY(!printing.print(*box.document(), "Редактор Verilook"));
    QCOMPARE(printing.jobs().size(), 1);
}

QTEST_MAIN(TestRichTextBox)
#include "tst_richtextbox.moc"
