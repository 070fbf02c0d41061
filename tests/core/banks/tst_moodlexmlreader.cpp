// Covers reading Moodle XML: the elements of every question type, categories, pictures from
// <file> and <image_base64>, HTML entities and Russian text, broken base64 kept as a problem
// of its question with element and line, and files that are refused with the element and
// line of their first error.
#include "BankFixture.h"
#include "banks/MoodleXmlReader.h"

#include <QtTest>

// Qt Test runs each private slot as one test case; refusedFiles runs once for each row that
// refusedFiles_data adds, and none of the cases share state.
class TestMoodleXmlReader : public QObject
{
    Q_OBJECT
private slots:
    void everyElement();
    void picturesAndProblems();
    // QtTest calls this before refusedFiles and feeds each row's columns to it through QFETCH.
    void refusedFiles_data();
    void refusedFiles();
};

// A single bank holds a category, then five questions of different types; each question takes the
// category that was set before it.
void TestMoodleXmlReader::everyElement()
{
    const QByteArray xml = uR"(<?xml version="1.0" encoding="UTF-8"?>
<quiz>
  <question type="category"><category><text>$course$/Физика/Оптика</text></category></question>
  <question type="multichoice">
    <name><text>Линза &amp; свет</text></name>
    <questiontext format="html"><text><![CDATA[<p>Какая линза &laquo;собирает&raquo;&nbsp;лучи?</p>]]></text></questiontext>
    <generalfeedback format="html"><text></text></generalfeedback>
    <defaultgrade>2.0000000</defaultgrade>
    <hidden>1</hidden>
    <single>false</single>
    <answer fraction="50" format="html"><text>Выпуклая</text><feedback format="html"><text></text></feedback></answer>
    <answer fraction="50" format="html"><text>Двояковыпуклая</text></answer>
    <answer fraction="-100" format="html"><text>Вогнутая</text><feedback><text>Нет!</text></feedback></answer>
  </question>
  <question type="matching">
    <name><text>Столицы</text></name>
    <questiontext format="plain_text"><text>Сопоставьте &lt;страны&gt;</text></questiontext>
    <subquestion format="html"><text>Италия</text><answer><text>Рим</text></answer></subquestion>
    <subquestion format="html"><text></text><answer><text>Токио</text></answer></subquestion>
  </question>
  <question type="shortanswer">
    <name><text>Слово</text></name>
    <questiontext><text>Как по-латыни «свет»?</text></questiontext>
    <usecase>1</usecase>
    <answer fraction="100"><text>lux</text></answer>
  </question>
  <question type="numerical">
    <name><text>Число</text></name>
    <questiontext format="markdown"><text>**Сколько?**</text></questiontext>
    <answer fraction="100"><text>3.5</text><tolerance>0.5</tolerance></answer>
  </question>
  <question type="essay">
    <name><text>Эссе</text></name>
    <questiontext format="html"><text>Опишите опыт</text></questiontext>
    <responsetemplate format="html"><text><![CDATA[<p>Я наблюдал...</p>]]></text></responsetemplate>
  </question>
</quiz>
)"_qs.toUtf8();
    bank::Bank bank;
    // The reader fills the bank in place, and the returned ReadError tests false when nothing went
    // wrong.
    const bank::ReadError error = MoodleXmlReader().read(xml, bank);
    QVERIFY2(!error, qPrintable(error.message));
    // There are five and not six questions because the category element only sets the category for
    // the questions after it.
    QCOMPARE(bank.questions.size(), 5);

    const bank::Question &mc = bank.questions[0];
    QCOMPARE(mc.type, u"multichoice"_qs);
    // The &amp; outside CDATA is decoded by the XML parser. Entities inside CDATA, as checked just
    // below, stay as written for the later HTML handling.
    QCOMPARE(mc.name, u"Линза & свет"_qs);
    QCOMPARE(mc.category, u"$course$/Физика/Оптика"_qs);
    // The category name is the last segment of the $course$ path.
    QCOMPARE(bank::categoryName(mc.category), u"Оптика"_qs);
    QCOMPARE(mc.text.format, bank::TextFormat::Html);
    QCOMPARE(mc.text.text, u"<p>Какая линза &laquo;собирает&raquo;&nbsp;лучи?</p>"_qs);
    QCOMPARE(mc.defaultGrade, 2.0);
    QVERIFY(mc.hidden);
    QVERIFY(!mc.single);
    QCOMPARE(mc.answers.size(), 3);
    // A negative fraction is kept as given, not clamped to zero.
    QCOMPARE(mc.answers[2].fraction, -100.0);
    QCOMPARE(mc.answers[1].text.text, u"Двояковыпуклая"_qs);
    QCOMPARE(mc.answers[2].feedback.text, u"Нет!"_qs); // kept with its answer, not a question's feedback
    // An empty generalfeedback and the feedback kept inside an answer do not count as question
    // feedback.
    QVERIFY(!mc.hasFeedback);
    // The location joins the opening tag with its line, which is 4 by the count given at the
    // literal.
    QCOMPARE(mc.location, u"<question type=\"multichoice\">, строка 4"_qs);

    const bank::Question &match = bank.questions[1];
    // plain_text maps to Plain, and the parser has already turned &lt; and &gt; into the
    // characters themselves.
    QCOMPARE(match.text.format, bank::TextFormat::Plain);
    QCOMPARE(match.text.text, u"Сопоставьте <страны>"_qs);
    QCOMPARE(match.subquestions.size(), 2);
    QCOMPARE(match.subquestions[0].answer, u"Рим"_qs);
    // The subquestion with an empty text is kept as an entry, so there are still two.
    QVERIFY(match.subquestions[1].text.isEmpty());
    QVERIFY(!match.hasFeedback);
    // A question without defaultgrade gets a grade of 1.
    QCOMPARE(match.defaultGrade, 1.0);

    QVERIFY(bank.questions[2].useCase);
    // A questiontext with no format attribute maps to MoodleAuto.
    QCOMPARE(bank.questions[2].text.format, bank::TextFormat::MoodleAuto);
    QCOMPARE(bank.questions[3].answers[0].tolerance, 0.5);
    QCOMPARE(bank.questions[3].text.format, bank::TextFormat::Markdown);
    QCOMPARE(bank.questions[4].responseTemplate.text, u"<p>Я наблюдал...</p>"_qs);
}

void TestMoodleXmlReader::picturesAndProblems()
{
    const QByteArray png = bankfix::encode(bankfix::picture(5, 4));
    const QString b64 = QString::fromLatin1(png.toBase64());
    // Base64 in lines with blanks, as Moodle writes it, must still decode.
    const QString wrapped = u"\n   "_qs + b64.left(20) + u"\n   "_qs + b64.mid(20) + u"\n"_qs;
    const QByteArray xml = (uR"(<quiz>
<question type="multichoice">
  <name><text>С рисунками</text></name>
  <questiontext format="html">
    <text><![CDATA[<p><img src="@@PLUGINFILE@@/a%20b.png"></p>]]></text>
    <file name="a b.png" path="/" encoding="base64">)"_qs
                            + wrapped + uR"(</file>
  </questiontext>
  <answer fraction="100"><text><![CDATA[<img src="@@PLUGINFILE@@/c.png">]]></text>
    <file name="c.png" path="/" encoding="base64">)"_qs
                            + b64 + uR"(</file></answer>
  <answer fraction="0"><text>нет</text>
    <file name="d.png" path="/" encoding="base64">!!это не base64!!</file></answer>
</question>
<question type="multichoice">
  <name><text>Старый рисунок</text></name>
  <questiontext><text>Текст</text></questiontext>
  <image>pics/old.png</image>
  <image_base64>)"_qs + b64 + uR"(</image_base64>
</question>
</quiz>)"_qs)
                               .toUtf8();
    bank::Bank bank;
    // Broken base64 does not refuse the file; reading still succeeds.
    QVERIFY(!MoodleXmlReader().read(xml, bank));
    QCOMPARE(bank.questions.size(), 2);
    const bank::Question &q = bank.questions[0];
    QCOMPARE(q.text.files.size(), 1);
    QCOMPARE(q.text.files[0].name, u"a b.png"_qs);
    QCOMPARE(q.text.files[0].bytes, png);
    QCOMPARE(q.answers[0].text.files.size(), 1);
    // The undecodable d.png is dropped from its answer and reported once, in the question's
    // problems.
    QCOMPARE(q.answers[1].text.files.size(), 0);
    QCOMPARE(q.problems,
             QStringList{u"файл «d.png» (<file>, строка 14): неверные данные base64, файл не перенесён"_qs});

    // The old <image>/<image_base64> pair gives one file named after the last path segment of
    // <image>, and an img tag for it is added at the end of the text.
    const bank::Question &old = bank.questions[1];
    QCOMPARE(old.text.files.size(), 1);
    QCOMPARE(old.text.files[0].name, u"old.png"_qs);
    QCOMPARE(old.text.format, bank::TextFormat::MoodleAuto); // its line breaks stay line breaks
    QVERIFY(old.text.text.endsWith(u"<img src=\"@@PLUGINFILE@@/old.png\">"_qs));
}

void TestMoodleXmlReader::refusedFiles_data()
{
    // In each row, line is the line the error must report, and message must match word for word,
    // including the parser's own text in parentheses.
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");

    QTest::newRow("tags that do not match")
        << QByteArray("<quiz>\n<question type=\"essay\">\n<name><text>x</name>\n</question>\n</quiz>") << 3
        << "строка 3, элемент <text>: разметка XML нарушена (Opening and ending tag mismatch.)";
    QTest::newRow("cut short")
        << QByteArray("<quiz>\n<question type=\"essay\">\n<name>") << 3
        << "строка 3, элемент <name>: файл обрывается, не все элементы закрыты (Premature end of document.)";
    // A well-formed document is refused as well when its root is not <quiz>. The line given is the
    // line of the root element.
    QTest::newRow("not Moodle XML") << QByteArray("<?xml version=\"1.0\"?>\n<html><body/></html>") << 2
                                    << "корневой элемент <html>, строка 2: это не банк Moodle XML (нужен <quiz>)";
    // &nbsp; is undeclared in plain XML. In everyElement it passes only because it sits inside
    // CDATA.
    QTest::newRow("unknown entity outside CDATA")
        << QByteArray("<quiz>\n<question "
                      "type=\"essay\">\n<questiontext><text>a&nbsp;b</text></questiontext>\n</question></quiz>")
        << 3 << "строка 3, элемент <text>: разметка XML нарушена (Entity 'nbsp' not declared.)";
}

void TestMoodleXmlReader::refusedFiles()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, line);
    QFETCH(QString, message);
    bank::Bank bank;
    const bank::ReadError error = MoodleXmlReader().read(xml, bank);
    QCOMPARE(error.message, message);
    QCOMPARE(error.line, line);
}

// The reader is tested without a GUI application object.
QTEST_GUILESS_MAIN(TestMoodleXmlReader)
#include "tst_moodlexmlreader.moc"
