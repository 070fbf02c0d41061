// Covers how bank questions become test records: every mapped type with its marks, lists,
// points and points tables, what is skipped and why, what is warned about, and the texts:
// Russian text, formatting, HTML entities and escapes, pictures with their pixels and sizes,
// and pictures that are missing, broken or outside the bank.
#include "BankFixture.h"
#include "banks/BankImport.h"
#include "banks/QuestionImport.h"
#include "files/IniFile.h"
#include "files/TestFolder.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray xmlBank(const QString &questions)
{
    return (u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n"_qs + questions + u"\n</quiz>\n"_qs).toUtf8();
}

// One imported bank in a fresh tests folder.
struct Imported
{
    // The folder and every file written into it go away with this object.
    QTemporaryDir dir;
    ImportSummary summary;
    // This stays empty when the import made no test.
    QString folder; // the first test

    // The bank file is named by its content: text that starts with '<' after trimming is written
    // as bank.xml, anything else as bank.gift. It is then imported into a new category Testes/Кат,
    // with "t" as the third argument.
    explicit Imported(const QByteArray &bank, const QString &fileName = {})
    {
        const QString name =
            fileName.isEmpty() ? (bank.trimmed().startsWith("<") ? u"bank.xml"_qs : u"bank.gift"_qs) : fileName;
        bankfix::writeBytes(dir.filePath(name), bank);
        QDir(dir.path()).mkdir(u"Testes"_qs);
        summary = BankImport::run(dir.filePath(name), dir.filePath(u"Testes/Кат"_qs), u"t"_qs);
        if (!summary.tests.isEmpty())
            folder = summary.tests[0].folder;
    }
    QuestionRecord record(int n) const { return TestFolder::readRecord(folder, n, Reading::Editor); }
    // Part 0 is the question's text; parts 1 and up are the answers' texts.
    QString rtf(int n, int part) const
    {
        return part == 0 ? TestFolder::questionTextPath(folder, n) : TestFolder::answerTextPath(folder, n, part);
    }
};

// "+ R 3 VNNNNNNN NNNNNNNN 1": status, kind, answers, marks, matching, points.
QString keys(const QuestionRecord &r) { return QStringList{r.sts, r.flg, r.cnt, r.res, r.sootv, r.bls}.join(u' '); }

// Returns an empty string when the list has no non-empty entry. Otherwise it returns the offered
// entries joined by '|' with " case" appended when orig is set, for example "lux case".
QString list(const QString &folder, int n)
{
    const ChoiceList l = TestFolder::readChoiceList(folder, n);
    if (l.nonEmptyCount() == 0)
        return QString();
    return l.offered().join(u'|') + (l.orig ? u" case"_qs : QString());
}

// Returns something only for records whose points field is -1, that is, with a points table. It
// gives one number per answer, for example "5 10 0".
QString points(const QString &folder, const QuestionRecord &r)
{
    if (r.bls != u"-1")
        return QString();
    const PointsTable t = TestFolder::readPointsTable(folder, r.number);
    QStringList p;
    for (int k = 1; k <= r.answerCount(); ++k)
        p << QString::number(t.points[k - 1]);
    return p.join(u' ');
}

} // namespace

class TestQuestionImport : public QObject
{
    Q_OBJECT
private slots:
    void mappedRecords_data();
    void mappedRecords();
    void skippedQuestions_data();
    void skippedQuestions();
    void textsAndPictures();
    void picturesThatCannotBeTaken();
    void boxHeights_data();
    void boxHeights();
};

void TestQuestionImport::mappedRecords_data()
{
    // Each row gives the bank, the expected key string from keys(), the choice list from list(),
    // the table from points(), and a warning fragment.
    QTest::addColumn<QByteArray>("bank");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("points");
    QTest::addColumn<QString>("warning"); // a part of a warning expected, or empty for none at all

    // The first answer is the right one, so the marks string has V in its first place. There are
    // three answers and one point.
    QTest::newRow("one answer") << QByteArray("::Q::Вопрос{=да ~нет ~может}") << "+ R 3 VNNNNNNN NNNNNNNN 1"
                                << ""
                                << ""
                                << "";
    // {F} makes two answers, and the second one, false, is marked V.
    QTest::newRow("true/false") << QByteArray("Земля плоская.{F}") << "+ R 2 NVNNNNNN NNNNNNNN 1"
                                << ""
                                << ""
                                << "";
    // With single false the kind is F. Both 50% answers are marked V and the -100% answer N, and
    // the grade of 3 becomes the points.
    QTest::newRow("many answers") << xmlBank(uR"(<question type="multichoice"><name><text>Много</text></name>
<questiontext><text>Какие?</text></questiontext><defaultgrade>3</defaultgrade><single>false</single>
<answer fraction="50"><text>а</text></answer><answer fraction="50"><text>б</text></answer>
<answer fraction="-100"><text>в</text></answer></question>)"_qs)
                                  << "+ F 3 VVNNNNNN NNNNNNNN 3"
                                  << ""
                                  << ""
                                  << "засчитывается, только когда выбраны все верные ответы";
    // Grade 10 times the fractions 50, 100 and 0 gives the table 5 10 0, and the points field
    // becomes -1. Only the 100% answer is marked V.
    QTest::newRow("partial credit in the points table")
        << xmlBank(uR"(<question type="multichoice"><name><text>Таблица</text></name>
<questiontext><text>Лучший?</text></questiontext><defaultgrade>10</defaultgrade><single>true</single>
<answer fraction="50"><text>неплохо</text></answer><answer fraction="100"><text>лучший</text></answer>
<answer fraction="0"><text>плохо</text></answer></question>)"_qs)
        << "+ R 3 NVNNNNNN NNNNNNNN -1"
        << ""
        << "5 10 0"
        << "";
    // Grade 3 times the fractions: 100% gives 3, 50% gives 1.5 and then 2, 10% gives 0.3 and then
    // 0. The rounding is reported.
    QTest::newRow("partial credit rounded")
        << xmlBank(uR"(<question type="multichoice"><name><text>Округление</text></name>
<questiontext><text>Лучший?</text></questiontext><defaultgrade>3</defaultgrade><single>true</single>
<answer fraction="100"><text>лучший</text></answer><answer fraction="50"><text>неплохо</text></answer>
<answer fraction="10"><text>так себе</text></answer></question>)"_qs)
        << "+ R 3 VNNNNNNN NNNNNNNN -1"
        << ""
        << "3 2 0"
        << "округлены до целых баллов";
    // At the GIFT default grade of 1 no points table is made: the record keeps 1 point and the
    // partial mark is reported as dropped.
    QTest::newRow("partial credit worth nothing in whole points")
        << QByteArray("Q{=a ~%50%b ~c}") << "+ R 3 VNNNNNNN NNNNNNNN 1"
        << ""
        << ""
        << "частичные оценки вариантов не переносятся";
    // "= -> Берлин" has no left side, so it is only a distractor. The list holds all three
    // right-hand strings, while the answers and matching fields cover the two real pairs.
    QTest::newRow("matching with a distractor")
        << QByteArray("::Пары::Сопоставьте.{=Италия -> Рим =Япония -> Токио = -> Берлин}")
        << "+ S 2 NNNNNNNN 12NNNNNN 1"
        << "Берлин|Рим|Токио"
        << ""
        << "засчитывается, только когда верны все пары";
    // Only the 100% answer reaches the list, and usecase adds " case". The 50% answer is reported,
    // and the 0% "*" leaves no entry and no warning.
    QTest::newRow("short answer, case-sensitive")
        << xmlBank(uR"(<question type="shortanswer"><name><text>Слово</text></name>
<questiontext><text>Свет?</text></questiontext><usecase>1</usecase>
<answer fraction="100"><text>lux</text></answer><answer fraction="50"><text>lumen</text></answer>
<answer fraction="0"><text>*</text></answer></question>)"_qs)
        << "+ Z 1 NNNNNNNN NNNNNNNN 1"
        << "lux case"
        << ""
        << "ответ «lumen» с частичной оценкой 50% не переносится";
    // {#5:1} means 5 ± 1, which becomes the whole numbers 4, 5 and 6.
    QTest::newRow("number with a whole range") << QByteArray("Сколько?{#5:1}") << "+ Z 1 NNNNNNNN NNNNNNNN 1"
                                               << "4|5|6"
                                               << ""
                                               << "перенесён как целые числа";
    // A decimal is matched as a word, so both the dot and the comma spellings are offered.
    QTest::newRow("decimal number") << QByteArray("Сколько?{#2.5}") << "+ Z 1 NNNNNNNN NNNNNNNN 1"
                                    << "2.5|2,5"
                                    << ""
                                    << "число проверяется как слово";
    // A grade of 0 gives 0 points, and mappedRecords then expects scoring by grade off.
    QTest::newRow("essay without grade") << xmlBank(uR"(<question type="essay"><name><text>Эссе</text></name>
<questiontext><text>Опишите</text></questiontext><defaultgrade>0</defaultgrade></question>)"_qs)
                                         << "+ V 1 NNNNNNNN NNNNNNNN 0"
                                         << ""
                                         << ""
                                         << "";
    // The marks string has eight places, so two of the nine wrong answers are dropped. The right
    // answer, "=10", lands in the eighth place.
    QTest::newRow("ten answers, two wrong ones dropped")
        << QByteArray("Q{~1 ~2 ~3 ~4 ~5 ~6 ~7 ~8 ~9 =10}") << "+ R 8 NNNNNNNV NNNNNNNN 1"
        << ""
        << ""
        << "отброшено 2 неверных";
    // The grade 2.5 becomes 3 points.
    QTest::newRow("grade that is not whole") << xmlBank(uR"(<question type="truefalse"><name><text>Дробь</text></name>
<questiontext><text>Верно?</text></questiontext><defaultgrade>2.5</defaultgrade>
<answer fraction="100"><text>true</text></answer><answer fraction="0"><text>false</text></answer></question>)"_qs)
                                             << "+ R 2 VNNNNNNN NNNNNNNN 3"
                                             << ""
                                             << ""
                                             << "оценка вопроса 2.5 перенесена как 3";
    // The hidden flag shows as the status "-" instead of "+".
    QTest::newRow("hidden question in reserve")
        << xmlBank(uR"(<question type="truefalse"><name><text>Скрыт</text></name>
<questiontext><text>Верно?</text></questiontext><hidden>1</hidden>
<answer fraction="0"><text>true</text></answer><answer fraction="100"><text>false</text></answer></question>)"_qs)
        << "- R 2 NVNNNNNN NNNNNNNN 1"
        << ""
        << ""
        << "перенесён в резерв";
}

void TestQuestionImport::mappedRecords()
{
    QFETCH(QByteArray, bank);
    QFETCH(QString, record);
    QFETCH(QString, list);
    QFETCH(QString, points);
    QFETCH(QString, warning);
    const Imported imported(bank);
    QVERIFY2(imported.summary.error.isEmpty(), qPrintable(imported.summary.error));
    const QuestionRecord r = imported.record(1);
    QCOMPARE(keys(r), record);
    QCOMPARE(::list(imported.folder, 1), list);
    QCOMPARE(::points(imported.folder, r), points);
    // Only the first note is checked, because each of these banks holds a single question.
    const QStringList warnings = imported.summary.notes.isEmpty() ? QStringList() : imported.summary.notes[0].warnings;
    if (warning.isEmpty())
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    else
        QVERIFY2(std::any_of(warnings.begin(), warnings.end(), [&](const QString &w) { return w.contains(warning); }),
                 qPrintable(warnings.join(u'\n')));
    // Scoring by grade is on as soon as a question carries points.
    QCOMPARE(TestFolder::readProperties(imported.folder).balls, r.bls == u"0" ? 0 : 1);
}

void TestQuestionImport::skippedQuestions_data()
{
    // note is the skipped question's label, ": ", then the reason. The label is «name» with its
    // location, which includes the element for XML and only the line for GIFT.
    QTest::addColumn<QByteArray>("bank");
    QTest::addColumn<QString>("note");

    const QString kept = uR"(<question type="truefalse"><name><text>Остаётся</text></name>
<questiontext><text>Верно?</text></questiontext>
<answer fraction="100"><text>true</text></answer><answer fraction="0"><text>false</text></answer></question>)"_qs;
    QTest::newRow("unknown type") << xmlBank(u"<question type=\"foo\"><name><text>Чудо</text></name></question>\n"_qs
                                             + kept)
                                  << "«Чудо» (<question type=\"foo\">, строка 3): неизвестный тип вопроса «foo»";
    QTest::newRow("cloze")
        << xmlBank(u"<question type=\"cloze\"><name><text>Пропуски</text></name></question>\n"_qs + kept)
        << "«Пропуски» (<question type=\"cloze\">, строка 3): вопрос с вложенными ответами (Cloze) не переносится";
    QTest::newRow("calculated") << xmlBank(
        u"<question type=\"calculated\"><name><text>Формула</text></name></question>\n"_qs
        + kept) << "«Формула» (<question type=\"calculated\">, строка 3): вопросы типа «calculated» не переносятся";
    // Text with no answer block is taken as a description.
    QTest::newRow("description") << QByteArray("Просто текст.\n\nОстаётся{T}")
                                 << "«Просто текст.» (строка 1): это описание, а не вопрос: в нём нет ответов";
    QTest::newRow("no right answer")
        << QByteArray("::Без верного::Q{~a ~b}\n\nОстаётся{T}")
        << "«Без верного» (строка 1): ни один вариант ответа не даёт баллов: нет верного ответа";
    QTest::newRow("only partial short answers") << QByteArray("::Почти::Q{=%50%a}\n\nОстаётся{T}")
                                                << "«Почти» (строка 1): нет ни одного ответа с полной оценкой";
    // Both right-hand strings are "1", so fewer than two distinct lines remain.
    QTest::newRow("matching with one line") << QByteArray("::Одна::Q{=а -> 1 =б -> 1}\n\nОстаётся{T}")
                                            << "«Одна» (строка 1): в списке для сопоставления меньше двух разных строк";
}

// Each bank has the skipped question first and a kept one after it. The kept question becomes
// record 1, and no record 2 exists.
void TestQuestionImport::skippedQuestions()
{
    QFETCH(QByteArray, bank);
    QFETCH(QString, note);
    const Imported imported(bank);
    QVERIFY2(imported.summary.error.isEmpty(), qPrintable(imported.summary.error));
    QCOMPARE(imported.summary.total, 2);
    QCOMPARE(imported.summary.carried, 1);
    QCOMPARE(imported.summary.notes.size(), 1);
    QCOMPARE(imported.summary.notes[0].question + u": "_qs + imported.summary.notes[0].skipped, note);
    QVERIFY(imported.record(1).exists());
    QVERIFY(!imported.record(2).exists());
}

void TestQuestionImport::textsAndPictures()
{
    // Three distinct pictures; later checks compare each RTF picture with these pixel for pixel.
    const QImage big = bankfix::picture(40, 300, 1);
    const QImage small = bankfix::picture(30, 20, 2);
    const QImage inline_ = bankfix::picture(7, 9, 3);
    const QByteArray bank = xmlBank(uR"(<question type="multichoice">
<name><text>Картинки и текст</text></name>
<questiontext format="html"><text><![CDATA[<p><b>Жирный</b> текст &laquo;в кавычках&raquo; &amp; знаки &lt;&gt;</p><p><img src="@@PLUGINFILE@@/big.png" alt="схема"></p>]]></text>
<file name="big.png" path="/" encoding="base64">)"_qs
                                    + bankfix::base64Png(big) + uR"(</file></questiontext>
<answer fraction="100" format="html"><text><![CDATA[<img src="@@PLUGINFILE@@/small.png" width="60">]]></text>
<file name="small.png" path="/" encoding="base64">)"_qs
                                    + bankfix::base64Png(small) + uR"(</file></answer>
<answer fraction="0" format="html"><text><![CDATA[Ответ <img src="data:image/png;base64,)"_qs
                                    + bankfix::base64Png(inline_) + uR"(">]]></text></answer>
<answer fraction="0" format="plain_text"><text>Просто &lt;текст&gt;</text></answer>
</question>)"_qs);
    const Imported imported(bank);
    // No notes at all: all three pictures, including the data: URI, are taken without a warning.
    QVERIFY2(imported.summary.notes.isEmpty(), qPrintable(imported.summary.notes.value(0).warnings.join(u'\n')));
    const QuestionRecord r = imported.record(1);
    QCOMPARE(r.vpr, u"Картинки и текст"_qs);
    // In the one-line answer text the picture leaves no trace, only the words.
    QCOMPARE(r.otv[1], u"Ответ"_qs);
    QCOMPARE(r.otv[2], u"Просто <текст>"_qs);
    QCOMPARE(r.otv[0], u"<НЕТ ОПИСАНИЯ>"_qs); // a picture alone has no words
    QVERIFY2(r.hei[0] > 300, qPrintable(QString::number(r.hei[0]))); // the box fits the tall picture

    const bankfix::RtfText question = bankfix::readRtf(imported.rtf(1, 0));
    // Entities are decoded in the RTF. Only <b> gives bold words, and the picture's alt text adds
    // no words.
    QCOMPARE(question.plain, u"Жирный текст «в кавычках» & знаки <>"_qs);
    QCOMPARE(question.boldWords, QStringList{u"Жирный"_qs});
    QCOMPARE(question.pictures.size(), 1);
    QCOMPARE(question.pictures[0].image, big);
    // With no size in the img tag, the picture is shown at its own 40×300 pixels.
    QCOMPARE(question.pictures[0].shown, QSizeF(40, 300));

    // Given a width only, a picture keeps its proportions; its pixels stay as they were.
    const bankfix::RtfText first = bankfix::readRtf(imported.rtf(1, 1));
    QCOMPARE(first.pictures.size(), 1);
    QCOMPARE(first.pictures[0].image, small);
    // A width of 60 on a 30×20 picture gives a height of 20 × 60 / 30 = 40.
    QCOMPARE(first.pictures[0].shown, QSizeF(60, 40));

    const bankfix::RtfText second = bankfix::readRtf(imported.rtf(1, 2));
    QCOMPARE(second.plain, u"Ответ"_qs);
    QCOMPARE(second.pictures.size(), 1);
    QCOMPARE(second.pictures[0].image, inline_);
    // The plain_text answer's &lt;&gt;, already decoded by the XML parser, stays text in the RTF
    // and is not taken as markup.
    QCOMPARE(bankfix::readRtf(imported.rtf(1, 3)).plain, u"Просто <текст>"_qs);

    // GIFT escapes and a Russian text in Windows-1251 come out as the same words.
    const Imported gift(
        QByteArray("::Знаки \\: \\= \\#::Сколько будет \\{2\\} \\~ 3?{=пять \\= 5 ~шесть}").prepend("\xEF\xBB\xBF"));
    QCOMPARE(gift.record(1).vpr, u"Знаки : = #"_qs);
    QCOMPARE(bankfix::readRtf(gift.rtf(1, 0)).plain, u"Сколько будет {2} ~ 3?"_qs);
    QCOMPARE(bankfix::readRtf(gift.rtf(1, 1)).plain, u"пять = 5"_qs);
    // The check runs on the raw bytes of test.ini, so it tests the encoding written to the file
    // and not only the decoded value.
    QCOMPARE(
        fixture::readAll(TestFolder::filePath(gift.folder, TestFolder::kTestIni)).contains("VPR=\xC7\xED\xE0\xEA\xE8"),
        true);
}

void TestQuestionImport::picturesThatCannotBeTaken()
{
    // A picture named by a path of this computer must never be read from it into a test.
    QTemporaryDir outside;
    // The file exists and holds a valid picture, so a missing picture can only come from the
    // import refusing it.
    const QString secret = outside.filePath(u"secret.png"_qs);
    bankfix::writeBytes(secret, bankfix::encode(bankfix::picture(8, 8)));
    const QByteArray bank = xmlBank(uR"(<question type="truefalse">
<name><text>Без рисунков</text></name>
<questiontext format="html"><text><![CDATA[Текст <img src="@@PLUGINFILE@@/missing.png"> <img src="file://)"_qs
                                    + secret + uR"("> <img src=")"_qs + secret + uR"(">]]></text>
<file name="broken.png" path="/" encoding="base64">QUJD=!!</file></questiontext>
<answer fraction="100"><text>true</text></answer><answer fraction="0"><text>false</text></answer>
</question>)"_qs);
    const Imported imported(bank);
    QCOMPARE(imported.summary.notes.size(), 1);
    const QStringList w = imported.summary.notes[0].warnings;
    QCOMPARE(w.size(), 4);
    QCOMPARE(w[0], u"текст вопроса: нет файла «missing.png», на который ссылается текст (@@PLUGINFILE@@/missing.png): "
                   "рисунок не перенесён"_qs);
    QCOMPARE(w[1], u"текст вопроса: рисунок «file://"_qs + secret + u"» лежит вне банка и не перенесён"_qs);
    QCOMPARE(w[2], u"текст вопроса: рисунок «"_qs + secret + u"» лежит вне банка и не перенесён"_qs);
    QCOMPARE(w[3], u"файл «broken.png» (<file>, строка 6): неверные данные base64, файл не перенесён"_qs);
    const bankfix::RtfText question = bankfix::readRtf(imported.rtf(1, 0));
    QCOMPARE(question.pictures.size(), 0);
    // All four pictures are dropped, and no space from between them is left after the words.
    QCOMPARE(question.plain, u"Текст"_qs);
}

void TestQuestionImport::boxHeights_data()
{
    // The box height is estimated first and laid out only when the estimate fits the tallest
    // box (500): an ordinary text gets its laid-out height, a long one the tallest box.
    QTest::addColumn<QString>("html");
    // low and high are inclusive bounds on the first box height; 0 to 0 is what the short text's
    // "default box" row expects.
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QString rows, paragraphs;
    for (int i = 0; i < 10; ++i)
        rows += u"<tr><td>Ячейка %1</td><td>Вторая</td><td>Третья</td></tr>"_qs.arg(i);
    for (int i = 0; i < 40; ++i)
        paragraphs += u"<p>Абзац %1 текста вопроса.</p>"_qs.arg(i);
    QTest::newRow("short text: the default box") << u"<p>Вопрос?</p>"_qs << 0 << 0;
    QTest::newRow("a table of ten rows: laid out") << u"<table border=1>"_qs + rows + u"</table>"_qs << 200 << 400;
    QTest::newRow("forty paragraphs: the tallest box") << paragraphs << 500 << 500;
    // 1 << 20 is 1,048,576 characters with no break in them.
    QTest::newRow("one long word: the tallest box") << QString(1 << 20, u'w') << 500 << 500;
}

// The question is built in memory and mapped directly, with no bank file or folder, so only the
// height logic of QuestionImport::map is tested.
void TestQuestionImport::boxHeights()
{
    QFETCH(QString, html);
    QFETCH(int, low);
    QFETCH(int, high);
    bank::Question q;
    q.type = u"multichoice"_qs;
    q.name = u"Высота"_qs;
    q.text = bank::Text{html, bank::TextFormat::Html, {}};
    bank::Answer yes, no;
    yes.text = bank::Text{u"да"_qs, bank::TextFormat::Plain, {}};
    yes.fraction = 100;
    no.text = bank::Text{u"нет"_qs, bank::TextFormat::Plain, {}};
    q.answers << yes << no;
    const ImportedQuestion m = QuestionImport::map(q);
    QVERIFY(!m.skipped);
    // The bounds are inclusive at both ends, and the measured height is printed when they fail.
    QVERIFY2(m.record.hei[0] >= low && m.record.hei[0] <= high, qPrintable(QString::number(m.record.hei[0])));
}

QTEST_MAIN(TestQuestionImport)
#include "tst_questionimport.moc"
