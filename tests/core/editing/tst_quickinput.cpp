// Covers quick input: how the lines of its text are counted, the refusals of "Сохранить" and its
// question, the descriptions made from lines, and the writes of the ticked answers: line i goes
// to the i-th ticked answer with its formats and pictures and no empty line at its end, the
// other answers stay as they were.
#include "editing/QuickInput.h"
#include "files/IniFile.h"
#include "files/TestFolder.h"
#include "Fixture.h"
#include "RtfReader.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

using namespace QuickInput;

namespace {

// Builds a 3×2 red PNG in memory and returns its bytes as hex digits, the form a \pict group
// carries picture data in RTF. The ticked-answers test embeds it to check that pictures survive
// the split.
QByteArray pngHex()
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return bytes.toHex();
}

// Plain text lines, "\n" between them, as one rich text.
std::unique_ptr<QTextDocument> plain(const QString &text)
{
    auto doc = std::make_unique<QTextDocument>();
    doc->setPlainText(text);
    return doc;
}

// Parses RTF bytes into a new document with the project's reader. It builds the input text and
// also reads back each answer file that apply wrote.
std::unique_ptr<QTextDocument> readRtf(const QByteArray &rtf)
{
    auto doc = std::make_unique<QTextDocument>();
    RtfReader().read(rtf, doc.get());
    return doc;
}

// Answer numbers are 1-based: {2, 5, 7} sets answers[1], answers[4] and answers[6]. By default all
// three kinds of change are ticked, and height is left at Choice's own default.
Choice ticks(const QList<int> &answers, bool heights = true, bool descriptions = true, bool texts = true)
{
    Choice c;
    for (const int k : answers)
        c.answers[k - 1] = true;
    c.heights = heights;
    c.descriptions = descriptions;
    c.texts = texts;
    return c;
}

} // namespace

class TestQuickInput : public QObject
{
    Q_OBJECT
private slots:
    void lineCount_data();
    void lineCount();
    void check_data();
    void check();
    void question_data();
    void question();
    void description_data();
    void description();
    void dropLastPar_data();
    void dropLastPar();
    void linesGoToTheTickedAnswers();
    void heightsOnly();
    void keepLines();
};

// Every row fits one rule: count the document's blocks, less a final empty block. "Москва\n\n" has
// blocks Москва, empty, empty, so 3 − 1 = 2. "\n" gives 2 − 1 = 1. Empty text is a single empty
// block, so 0. The four-answer row gives 9 − 1 = 8.
void TestQuickInput::lineCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("one line") << "Москва" << 1;
    QTest::newRow("a break after the last line") << "Москва\n" << 1;
    QTest::newRow("two lines") << "Москва\nПариж" << 2;
    QTest::newRow("an empty line between") << "Москва\n\nПариж" << 3;
    QTest::newRow("two empty lines at the end") << "Москва\n\n" << 2;
    QTest::newRow("only a break") << "\n" << 1;
    QTest::newRow("four answers, each with an empty line after it") << "1\n\n2\n\n3\n\n4\n\n" << 8;
}

void TestQuickInput::lineCount()
{
    QFETCH(QString, text);
    QTEST(QuickInput::lineCount(*plain(text)), "lines");
}

// Lines only have to match the ticks when descriptions or texts change. Three ticks with four or
// two lines are refused, and three with three pass. Heights alone accept any line count, even 0 or
// 6 against one tick.
void TestQuickInput::check_data()
{
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QString>("change"); // H heights, D descriptions, T texts
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("message");
    const QString count = u"Для смены описания и/или текста RTF: \rчисло строк должно быть равно числу "
                          "установленных флажков ответов"_qs;
    QTest::newRow("nothing to change") << QList<int>{1, 2} << "" << 2 << u"Сняты все флажки \"что изменять\""_qs;
    QTest::newRow("no answer ticked") << QList<int>{} << "HDT" << 2 << u"Не установлены флажки ответов"_qs;
    QTest::newRow("descriptions: three ticks, four lines") << QList<int>{1, 2, 3} << "D" << 4 << count;
    QTest::newRow("texts: three ticks, two lines") << QList<int>{2, 5, 7} << "T" << 2 << count;
    QTest::newRow("all: three ticks, three lines") << QList<int>{2, 5, 7} << "HDT" << 3 << QString();
    QTest::newRow("heights only: no lines at all") << QList<int>{1, 8} << "H" << 0 << QString();
    QTest::newRow("heights only: more lines than ticks") << QList<int>{4} << "H" << 6 << QString();
}

void TestQuickInput::check()
{
    QFETCH(QList<int>, answers);
    QFETCH(QString, change);
    QFETCH(int, lines);
    // Each letter present in change switches on one kind of change for a single Choice.
    const Choice c = ticks(answers, change.contains(u'H'), change.contains(u'D'), change.contains(u'T'));
    QTEST(QuickInput::check(c, lines), "message");
}

// Parts are always listed in the order heights, descriptions, texts. They are joined by ", " and
// closed by "? ", so "HT" gives "высоты, текста RTF? ".
void TestQuickInput::question_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("list");
    QTest::newRow("all three") << "HDT"
                               << "высоты, описания, текста RTF? ";
    QTest::newRow("heights") << "H"
                             << "высоты? ";
    QTest::newRow("heights and texts") << "HT"
                                       << "высоты, текста RTF? ";
    QTest::newRow("descriptions") << "D"
                                  << "описания? ";
}

void TestQuickInput::question()
{
    QFETCH(QString, change);
    QFETCH(QString, list);
    const Choice c = ticks({1}, change.contains(u'H'), change.contains(u'D'), change.contains(u'T'));
    // The question number appears in quotes after two spaces, following the parts list and a
    // warning line.
    QCOMPARE(QuickInput::question(c, 7),
             u"Сохранить изменения "_qs + list + u"\rВнимание! Редактируются ответы вопроса  \"7\""_qs);
}

// Text is trimmed first. Empty text, blanks or a lone picture character give the placeholder. Up
// to 255 characters pass whole. Longer text keeps 252 characters plus "...", so the result is 255
// characters again.
void TestQuickInput::description_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("description");
    QTest::newRow("trimmed") << "  Москва \t"
                             << "Москва";
    QTest::newRow("empty") << ""
                           << "<НЕТ ОПИСАНИЯ>";
    QTest::newRow("blanks only") << "   "
                                 << "<НЕТ ОПИСАНИЯ>";
    QTest::newRow("a picture only") << QString(QChar::ObjectReplacementCharacter) << "<НЕТ ОПИСАНИЯ>";
    QTest::newRow("255 characters stay") << QString(255, u'ж') << QString(255, u'ж');
    QTest::newRow("256 characters are cut") << QString(256, u'ж') << QString(252, u'ж') + u"..."_qs;
    QTest::newRow("300 characters are cut") << QString(300, u'ж') << QString(252, u'ж') + u"..."_qs;
}

void TestQuickInput::description()
{
    QFETCH(QString, line);
    QTEST(QuickInput::description(line), "description");
}

// Only the last \par word is dropped. \pard is a different word, so in the fourth row the earlier
// \par is the last one. In the first two rows one line break remains where \par stood, and text
// without \par comes back unchanged.
void TestQuickInput::dropLastPar_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QByteArray>("dropped");
    QTest::newRow("alone on its line") << QByteArray("{\\rtf1 text\r\n\\par\r\n}") << QByteArray("{\\rtf1 text\r\n}");
    QTest::newRow("at the end of a line") << QByteArray("{\\rtf1 text\\par\r\n}") << QByteArray("{\\rtf1 text\r\n}");
    QTest::newRow("before a control word")
        << QByteArray("{\\rtf1 a\\par b\\par\\pard}") << QByteArray("{\\rtf1 a\\par b\\pard}");
    QTest::newRow("\\pard is not \\par") << QByteArray("{\\rtf1 a\\par\r\n\\pard b}")
                                         << QByteArray("{\\rtf1 a\r\n\\pard b}");
    QTest::newRow("none") << QByteArray("{\\rtf1 text}") << QByteArray("{\\rtf1 text}");
}

void TestQuickInput::dropLastPar()
{
    QFETCH(QByteArray, rtf);
    QTEST(QuickInput::dropLastPar(rtf), "dropped");
}

// Answers 2, 5 and 7 ticked, three lines: line 1 to answer 2, line 2 to answer 5, line 3 to
// answer 7, each with its own formats; answer 1's text and keys stay.
void TestQuickInput::linesGoToTheTickedAnswers()
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    // Answer 1 of question 03 already has a description, height 70 and an RTF file. The test's end
    // checks that all three stay as they were.
    QVERIFY(
        fixture::writeCp1251(folder + u"/test.ini"_qs,
                             u"[AAA]\r\nDESC=Тест\r\n[03]\r\nSTS=+\r\nVPR=Столицы\r\nOTV1=Старое\r\nHEI1=70\r\n"_qs));
    QVERIFY(fixture::writeCp1251(TestFolder::answerTextPath(folder, 3, 1), u"{\\rtf1 old}"_qs));
    // Four paragraphs: a cp1251-escaped word, a bold "Bold line", an empty centred paragraph after
    // \pard\qc, and a picture followed by " Centre".
    const QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0 "
                           "\\'cc\\'ee\\'f1\\'ea\\'e2\\'e0\\par {\\b Bold line}\\par\\pard\\qc\\par "
                           "{\\pict\\pngblip\\picw3\\pich2 "
                           + pngHex() + "} Centre\\par}";
    auto text = readRtf(rtf);
    QCOMPARE(QuickInput::lineCount(*text), 4); // the third line is empty
    // Four ticks against four lines pass check. The empty third line therefore goes to answer 6,
    // the third ticked answer.
    const Choice c = ticks({2, 5, 6, 7});
    QCOMPARE(QuickInput::check(c, QuickInput::lineCount(*text)), QString());

    // r.written holds one entry per ticked answer, in tick order, with the answer number and its
    // description.
    const Result r = apply(folder, 3, *text, c);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.written.size(), 4);

    const IniFile ini(folder + u"/test.ini"_qs);
    const QStringList expected{u"Москва"_qs, u"Bold line"_qs, u"<НЕТ ОПИСАНИЯ>"_qs, u"Centre"_qs};
    const QList<int> answers{2, 5, 6, 7};
    // Line i goes to the i-th ticked answer. Every HEI key is 40 because ticks never sets
    // c.height.
    for (int i = 0; i < 4; ++i) {
        const int k = answers[i];
        QCOMPARE(ini.readString(u"03", u"OTV"_qs + QString::number(k)), expected[i]);
        QCOMPARE(ini.readString(u"03", u"HEI"_qs + QString::number(k)), u"40"_qs);
        QCOMPARE(r.written[i].answer, k);
        QCOMPARE(r.written[i].description, expected[i]);
        const QByteArray bytes = fixture::readAll(TestFolder::answerTextPath(folder, 3, k));
        QVERIFY(bytes.startsWith("{\\rtf1"));
        auto back = readRtf(bytes);
        // One paragraph: no empty line at the end of the answer.
        QCOMPARE(back->blockCount(), 1);
        // The picture character is removed and the text trimmed before comparing. Answer 6's text
        // is empty, while its description is the placeholder.
        QCOMPARE(back->toPlainText().remove(QChar::ObjectReplacementCharacter).trimmed(),
                 i == 2 ? QString() : expected[i]);
        // Answer 5's first fragment must keep the bold from the source line.
        if (k == 5)
            QVERIFY(back->firstBlock().begin().fragment().charFormat().font().bold());
        // Answer 7 keeps the centring, the picture in the document, and the PNG group in its raw
        // bytes.
        if (k == 7) {
            QCOMPARE(back->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
            QVERIFY(back->toPlainText().contains(QChar::ObjectReplacementCharacter));
            QVERIFY(bytes.contains("\\pngblip"));
        }
    }
    // Answer 1 was not ticked.
    QCOMPARE(ini.readString(u"03", u"OTV1"), u"Старое"_qs);
    QCOMPARE(ini.readString(u"03", u"HEI1"), u"70"_qs);
    QCOMPARE(fixture::readAll(TestFolder::answerTextPath(folder, 3, 1)), QByteArray("{\\rtf1 old}"));
    // Answer 3 was not ticked, so no text file is created for it.
    QVERIFY(!QFile::exists(TestFolder::answerTextPath(folder, 3, 3)));
}

// Only "Высоту": the HEI keys of the ticked answers, nothing else, whatever the text holds.
void TestQuickInput::heightsOnly()
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QString before = u"[AAA]\r\nDESC=Тест\r\n[12]\r\nVPR=Вопрос\r\nOTV2=Два\r\n"_qs;
    QVERIFY(fixture::writeCp1251(folder + u"/test.ini"_qs, before));
    // With heights only, the text is empty and has no lines, yet apply still succeeds.
    Choice c = ticks({2, 8}, true, false, false);
    c.height = 120;
    const Result r = apply(folder, 12, *plain(QString()), c);
    QVERIFY(r.ok);
    // The file stays byte for byte as it was, apart from HEI2 and HEI8 appended at the end of
    // section [12] in tick order, encoded in cp1251.
    QCOMPARE(fixture::readAll(folder + u"/test.ini"_qs), cp1251::encode(before + u"HEI2=120\r\nHEI8=120\r\n"_qs));
    // No answer text file is written when texts are not ticked.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{u"test.ini"_qs});
}

// After applying, the text keeps the lines that were applied.
void TestQuickInput::keepLines()
{
    auto text = plain(u"один\nдва\nтри\nчетыре"_qs);
    // Lines after the first n are removed. Asking for 5 of 2 lines changes nothing.
    QuickInput::keepLines(*text, 2);
    QCOMPARE(text->toPlainText(), u"один\nдва"_qs);
    QuickInput::keepLines(*text, 5);
    QCOMPARE(text->toPlainText(), u"один\nдва"_qs);
}

// Unlike the other tests, this one starts a GUI-capable application for its text documents and
// images.
QTEST_MAIN(TestQuickInput)
#include "tst_quickinput.moc"
