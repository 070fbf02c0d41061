// Covers the result report as a teacher reads it: the steps of the header, of a question
// block in full and short format with its colours, judgement, points line and analysis, of
// the read-error line and the final block; and the recorder's own rules for the steps.
#include "run/ReportComposer.h"
#include "run/ReportRecorder.h"

#include <QtTest>

namespace {

// An F question 14 at position 2 with answers 1 and 3 correct, answered with `taken`.
Judgement boxes(const QList<int> &taken, int n = 3)
{
    Judgement j;
    j.position = 2;
    j.number = 14;
    // 65 seconds appear in the note as "1 мин  5 сек".
    j.thinkSeconds = 65;
    j.kind = QuestionKind::Boxes;
    j.answerCount = n;
    j.key = {1, 0, 1, 0, 0, 0, 0, 0};
    // Taken answers are numbered from 1, so answer k sets chosen[k - 1].
    for (int k : taken)
        j.chosen[k - 1] = 1;
    // Only the first n places count: taken {1, 2} differs from the key in places 2 and 3, so it is
    // wrong.
    for (int i = 0; i < n; ++i)
        j.wrong = j.wrong || j.key[i] != j.chosen[i];
    j.judged = true;
    j.scoring = true;
    j.questionMax = 10;
    // All or nothing: ten points when right, none when wrong.
    j.questionPoints = j.wrong ? 0 : 10;
    return j;
}

// A typing question with one box; verified makes it a checked one, and only a checked one is
// judged.
Judgement typedAnswer(bool verified)
{
    Judgement j;
    j.position = 1;
    j.number = 3;
    j.thinkSeconds = 5;
    j.kind = QuestionKind::Typed;
    j.verified = verified;
    j.answerCount = 1;
    j.key.fill(9);
    j.key[0] = 1;
    // wrong stays true here; the analysis rows turn it off for the right checked answer.
    j.wrong = true;
    j.judged = verified;
    return j;
}

// Only four descriptions are set and the rest are empty; analysis entries show them as "Ответ i
// Описание i".
const std::array<QString, 8> kAnswers{u"Описание 1"_qs, u"Описание 2"_qs, u"Описание 3"_qs, u"Описание 4"_qs};

// Returns the bytes pasted for the question (0) or for answer k, so each paste step names its
// piece: 0 gives "Q", 2 gives "A2".
QByteArray box(int k) { return k == 0 ? QByteArray("Q") : "A" + QByteArray::number(k); }

} // namespace

class TestReportComposer : public QObject
{
    Q_OBJECT
private slots:
    void recorderFollowsTheStepRules();
    void header();
    void fullBlockOfAWrongChoice();
    void shortFormatWithTypedAnswer();
    void captureText_data();
    void captureText();
    void judgementLines_data();
    void judgementLines();
    void skippedQuestion();
    void analysis_data();
    void analysis();
    void readErrorAndFinalBlock_data();
    void readErrorAndFinalBlock();
};

void TestReportComposer::recorderFollowsTheStepRules()
{
    ReportRecorder r;
    r.addLine(u"один"_qs); // empty document: the line and a break
    r.write(u"два"_qs);
    r.addLine(u"три"_qs); // after text: a break and the line
    r.addLine(QString()); // one break
    r.write(u"a\r\nb"_qs);
    // "\r\n" inside written text comes out as a single "\n".
    QCOMPARE(r.text(), u"один\nдва\nтри\na\nb"_qs);

    // A format reaches back to the piece just written, but not across toEnd or a paste.
    r.write(u"цветной"_qs);
    r.setFormat(true, false, ReportColour::red);
    r.toEnd();
    r.setFormat(false, false, ReportColour::green);
    r.write(u"зелёный"_qs);
    r.pasteRtf("{\\rtf1 x}");
    r.setFormat(true, true, ReportColour::blue);
    // Red stays on "цветной" after toEnd, and the bold blue step after the paste reaches neither
    // earlier piece.
    QCOMPARE(r.formatOf(u"цветной"_qs)->colour, ReportColour::red);
    QCOMPARE(r.formatOf(u"зелёный"_qs)->colour, ReportColour::green);
    QVERIFY(!r.formatOf(u"зелёный"_qs)->bold);
    // marked shows each run with its flags and colour: text before any format step is bold black,
    // and the pasted RTF appears as its raw bytes.
    QCOMPARE(r.marked(), u"⟨b #000000⟩один\nдва\nтри\na\nb⟨b #ff0000⟩цветной⟨#008000⟩зелёный{\\rtf1 x}"_qs);
    // The last format step covered no text but is still recorded, bold and italic in blue.
    QCOMPARE(r.trace().last(), u"setFormat(bi #0000ff)"_qs);
}

void TestReportComposer::header()
{
    ReportRecorder r;
    // The header lines arrive with "\r\n" and go out as one addLine; the name and test title
    // follow in a single write, which the bold brown step then covers.
    ReportComposer(r).header(u"Начало теста: 05.03.2026 9:07:02\r\nCompID: 3"_qs, u"Иванов Иван"_qs, u"Химия"_qs);
    QCOMPARE(r.trace(),
             (QStringList{
                 u"addLine(\"Начало теста: 05.03.2026 9:07:02\nCompID: 3\")"_qs,
                 u"write(\"\nФамилия и имя:  Иванов Иван\nНазвание теста:  Химия\n\n__ Результаты теста __ \")"_qs,
                 u"setFormat(b #804000)"_qs,
                 u"addLine(\"\")"_qs,
             }));
    // The brown format reaches back to the name block, not to the header lines.
    QCOMPARE(r.formatOf(u"Иванов Иван"_qs)->colour, ReportColour::brown);
    QCOMPARE(r.formatOf(u"CompID"_qs)->colour, ReportColour::black);
}

void TestReportComposer::fullBlockOfAWrongChoice()
{
    // Answers 1 and 3 are correct; 1 and 2 were taken: green, red, blue.
    ReportRecorder r;
    // Full format with RAZB 1; only three answer blocks follow because answerCount is 3, though
    // four descriptions exist.
    ReportComposer(r).question(boxes({1, 2}), ReportStyle{false, 1, false}, u"Вопрос"_qs, kAnswers, box);
    // A heading is written and then given its format; each paste sits between empty addLine steps;
    // the judgement uses toEnd before and after setting red, so red covers only "Неправильно" and
    // the points line gets black again.
    QCOMPARE(r.trace(), (QStringList{
                            u"addLine(\"\")"_qs,
                            u"write(\"__________________\n\n •  Вопрос: 2\")"_qs,
                            u"setFormat(b #000000)"_qs,
                            u"toEnd()"_qs,
                            u"write(\"  [Думал: 1 мин  5 сек ;  Номер вопроса в файле теста: 14]\")"_qs,
                            u"setFormat(b #ffffff)"_qs,
                            u"addLine(\"\")"_qs,
                            u"pasteRtf(\"Q\")"_qs,
                            u"addLine(\"\")"_qs,
                            u"write(\"\n    •  Ответ: 1\")"_qs,
                            u"setFormat(b #008000)"_qs,
                            u"addLine(\"\")"_qs,
                            u"pasteRtf(\"A1\")"_qs,
                            u"addLine(\"\")"_qs,
                            u"write(\"\n    •  Ответ: 2\")"_qs,
                            u"setFormat(b #ff0000)"_qs,
                            u"addLine(\"\")"_qs,
                            u"pasteRtf(\"A2\")"_qs,
                            u"addLine(\"\")"_qs,
                            u"write(\"\n    •  Ответ: 3\")"_qs,
                            u"setFormat(b #0000ff)"_qs,
                            u"addLine(\"\")"_qs,
                            u"pasteRtf(\"A3\")"_qs,
                            u"addLine(\"\")"_qs,
                            u"write(\"#Вы выбрали ответы номер:  1;  2; \")"_qs,
                            u"setFormat(b #800000)"_qs,
                            u"addLine(\"\")"_qs,
                            u"write(\"#Верные ответы номер:  1;  3;  \")"_qs,
                            u"addLine(\"\")"_qs,
                            u"write(\"\n   Оценка вопроса:  \")"_qs,
                            u"setFormat(b #000000)"_qs,
                            u"toEnd()"_qs,
                            u"setFormat(b #ff0000)"_qs,
                            u"write(\"Неправильно\")"_qs,
                            u"toEnd()"_qs,
                            u"setFormat(b #000000)"_qs,
                            u"write(\"  Баллы не набраны. Цена вопроса 10 баллов\")"_qs,
                            u"addLine(\"\")"_qs,
                            u"setFormat(#000000)"_qs,
                            u"addLine(\"\n\n   ___ Пояснение: \n\nВы ошибочно назвали: \n\n  Ответ 2   Описание 2"
                            "\n\nВы НЕ назвали: \n\n  Ответ 3   Описание 3\")"_qs,
                        }));
    // The thinking note is white, the answers' headings carry the legend's colours.
    QCOMPARE(r.formatOf(u"[Думал"_qs)->colour, ReportColour::white);
    QCOMPARE(r.formatOf(u"Вопрос: 2"_qs)->colour, ReportColour::black);
    QCOMPARE(r.formatOf(u"#Вы выбрали"_qs)->colour, ReportColour::maroon);
    QCOMPARE(r.formatOf(u"Оценка вопроса"_qs)->colour, ReportColour::black);
    QCOMPARE(r.formatOf(u"Неправильно"_qs)->colour, ReportColour::red);
    // The analysis follows a plain black step, so it is not bold.
    QVERIFY(!r.formatOf(u"Пояснение"_qs)->bold);
}

void TestReportComposer::shortFormatWithTypedAnswer()
{
    // Question heading, note, grey description, then the typed text without an answer heading.
    ReportRecorder r;
    // Short format with RAZB 0; the paste function answers "{typed}" only for answer 1, so the
    // trace proves only the first box's text is pasted.
    ReportComposer(r).question(typedAnswer(false), ReportStyle{true, 0, false}, u"Назовите столицу"_qs, kAnswers,
                               [](int k) { return k == 1 ? QByteArray("{typed}") : QByteArray("{wrong box}"); });
    // The unverified typing is not judged, so no judgement line follows the capture, and with RAZB
    // 0 the block ends on the plain black step.
    QCOMPARE(r.trace(), (QStringList{
                            u"addLine(\"\")"_qs,
                            u"write(\"__________________\n\n •  Вопрос: 1\")"_qs,
                            u"setFormat(b #000000)"_qs,
                            u"toEnd()"_qs,
                            u"write(\"  [Думал: 5 сек ;  Номер вопроса в файле теста: 3]\")"_qs,
                            u"setFormat(b #ffffff)"_qs,
                            u"addLine(\"\")"_qs,
                            u"write(\"Назовите столицу\n\")"_qs,
                            u"setFormat(b #808080)"_qs,
                            u"addLine(\"\")"_qs,
                            u"pasteRtf(\"{typed}\")"_qs,
                            u"addLine(\"\")"_qs,
                            u"write(\"#Непроверяемый ввод с клавиатуры.\")"_qs,
                            u"setFormat(b #800000)"_qs,
                            u"addLine(\"\")"_qs,
                            u"setFormat(#000000)"_qs,
                        }));

    // In the short format a choice question keeps only its heading and description.
    ReportRecorder choice;
    ReportComposer(choice).question(boxes({1, 3}), ReportStyle{true, 1, false}, u"Описание"_qs, kAnswers, box);
    // Neither answer headings nor any paste step appear.
    QVERIFY(!choice.text().contains(u"Ответ: "_qs));
    QVERIFY(!choice.trace().join(u'|').contains(u"pasteRtf"_qs));
}

void TestReportComposer::captureText_data()
{
    // which picks a case built in captureText from the right F answer {1, 3}; the expected texts
    // keep "\r\n", since captureText returns the text before it reaches a recorder.
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("text");

    QTest::newRow("F taken answers") << 0 << "#Вы выбрали ответы номер:  1;  3; ";
    QTest::newRow("skipped") << 1 << "#Нажата кнопка \"Пропустить\"";
    QTest::newRow("Z") << 2 << "#Проверяемый ввод с клавиатуры.";
    QTest::newRow("Z case-sensitive") << 3 << "#Проверяемый ввод с клавиатуры. <чувствительность к регистру>";
    QTest::newRow("V") << 4 << "#Непроверяемый ввод с клавиатуры.";
    // The second list left empty gives "2) " with nothing after it.
    QTest::newRow("S with one list left empty") << 5 << "#Ваши ответы: \r\n  -> 1) Москва\r\n  -> 2) ";
}

void TestReportComposer::captureText()
{
    QFETCH(int, which);
    // Row 0 uses this judgement unchanged; the others modify or replace it.
    Judgement j = boxes({1, 3});
    switch (which) {
    case 1: j.skipped = true; break;
    case 2: j = typedAnswer(true); break;
    case 3:
        j = typedAnswer(true);
        j.caseSensitive = true;
        break;
    case 4:
        j = typedAnswer(false);
        // The unchecked typing gets no case note even with caseSensitive set.
        j.caseSensitive = true;
        break;
    case 5:
        j.kind = QuestionKind::Matching;
        j.answerCount = 2;
        j.matches = QStringList{u"Москва"_qs, QString()};
        break;
    }
    QTEST(ReportComposer::captureText(j), "text");
}

void TestReportComposer::judgementLines_data()
{
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("scoring");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QColor>("colour");

    // Each row sets max, points and scoring of a right F answer; line and colour are what follows
    // "Правильно".
    QTest::newRow("full points") << 10 << 10 << true << "  Баллы за ответ. Начислено: 10.  Максимум: 10"
                                 << ReportColour::black;
    // Points below the maximum still give the "Начислено" line.
    QTest::newRow("part of a points table")
        << 10 << 5 << true << "  Баллы за ответ. Начислено: 5.  Максимум: 10" << ReportColour::black;
    // The price takes the Russian plural: 1 балл, 3 балла, and 10 баллов in the full block.
    QTest::newRow("nothing of 1") << 1 << 0 << true << "  Баллы не набраны. Цена вопроса 1 балл" << ReportColour::black;
    QTest::newRow("nothing of 3") << 3 << 0 << true << "  Баллы не набраны. Цена вопроса 3 балла"
                                  << ReportColour::black;
    // A maximum of 0, or one above 100, gives a grey warning instead of points.
    QTest::newRow("question without points")
        << 0 << 0 << true << " [ВНИМАНИЕ! НЕТ НАЧИСЛЕНИЯ БАЛЛОВ ЗА ОТВЕТ] " << ReportColour::grey;
    QTest::newRow("points table above 100")
        << 101 << 101 << true << " [ВНИМАНИЕ! НЕТ НАЧИСЛЕНИЯ БАЛЛОВ ЗА ОТВЕТ] " << ReportColour::grey;
    // With scoring off no line is written, and the empty QColor is never compared.
    QTest::newRow("scoring off") << 10 << 10 << false << QString() << QColor();
}

void TestReportComposer::judgementLines()
{
    QFETCH(int, max);
    QFETCH(int, points);
    QFETCH(bool, scoring);
    QFETCH(QString, line);
    Judgement j = boxes({1, 3});
    j.questionMax = max;
    j.questionPoints = points;
    j.scoring = scoring;
    ReportRecorder r;
    // RAZB 0 writes no analysis, so the text must end with the points line and its newline.
    ReportComposer(r).question(j, ReportStyle{false, 0, false}, QString(), kAnswers, box);

    QVERIFY(r.text().endsWith(u"\n   Оценка вопроса:  Правильно"_qs + line + u'\n'));
    QCOMPARE(r.formatOf(u"Правильно"_qs)->colour, ReportColour::green);
    if (!line.isEmpty())
        QTEST(r.formatOf(line)->colour, "colour");
}

void TestReportComposer::skippedQuestion()
{
    // A skipped question: no list of right answers, "Неправильно", no analysis even with RAZB 2.
    Judgement j = boxes({});
    j.skipped = true;
    ReportRecorder r;
    ReportComposer(r).question(j, ReportStyle{false, 2, false}, QString(), kAnswers, box);
    const QString text = r.text();
    QVERIFY(text.contains(u"#Нажата кнопка \"Пропустить\"\n\n   Оценка вопроса:  Неправильно"_qs));
    QVERIFY(!text.contains(u"Верные ответы"_qs));
    QVERIFY(!text.contains(u"Пояснение"_qs));

    // A skipped unverified typing is not judged at all.
    Judgement v = typedAnswer(false);
    v.skipped = true;
    ReportRecorder rv;
    ReportComposer(rv).question(v, ReportStyle{false, 2, false}, QString(), kAnswers, box);
    QVERIFY(!rv.text().contains(u"Оценка вопроса"_qs));
    // The block ends right after the skip line, with nothing judged.
    QVERIFY(rv.text().endsWith(u"#Нажата кнопка \"Пропустить\"\n"_qs));
}

void TestReportComposer::analysis_data()
{
    QTest::addColumn<int>("razb");
    QTest::addColumn<bool>("blockRazb");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("text");

    // The analysis is a heading, then up to three groups of entries e(i); each group after the
    // first is set off by one more "\r\n".
    const QString head = u"\r\n\r\n   ___ Пояснение: \r\n"_qs;
    const QString right = u"\r\nВы правильно назвали: \r\n"_qs;
    const QString wrong = u"\r\nВы ошибочно назвали: \r\n"_qs;
    const QString missed = u"\r\nВы НЕ назвали: \r\n"_qs;
    const auto e = [](int i) {
        return u"\r\n  Ответ "_qs + QString::number(i) + u"   Описание "_qs + QString::number(i);
    };

    // RAZB 1 explains only a wrong answer: the wrongly named answers, then the missed ones.
    QTest::newRow("RAZB 1, right: none") << 1 << false << "1 3" << QString();
    QTest::newRow("RAZB 1, wrong and missed")
        << 1 << false << "1 2" << head + wrong + e(2) + u"\r\n"_qs + missed + e(3);
    QTest::newRow("RAZB 1, only missed") << 1 << false << "1" << head + missed + e(3);
    QTest::newRow("RAZB 1, two wrong") << 1 << false << "1 2 3 4" << head + wrong + e(2) + e(4);
    // RAZB 3 also lists the right answers that were named, for a right answer too.
    QTest::newRow("RAZB 3, right: what was named") << 3 << false << "1 3" << head + right + e(1) + e(3);
    QTest::newRow("RAZB 3, wrong: all three groups")
        << 3 << false << "1 2" << head + right + e(1) + u"\r\n"_qs + wrong + e(2) + u"\r\n"_qs + missed + e(3);
    // RAZB 2 lists every answer for a right one, all four here, without group headings.
    QTest::newRow("RAZB 2, right: every answer") << 2 << false << "1 3" << head + e(1) + e(2) + e(3) + e(4);
    QTest::newRow("RAZB 0") << 0 << false << "1 2" << QString();
    // blockRazb turns the analysis off whatever RAZB says.
    QTest::newRow("blocked by the settings") << 2 << true << "1 2" << QString();
    // The typing question has one answer, so "every answer" is e(1) alone.
    QTest::newRow("V: every answer even with RAZB 1") << 1 << false << "typed" << head + e(1);
    QTest::newRow("Z right with RAZB 1: none") << 1 << false << "word" << QString();
}

void TestReportComposer::analysis()
{
    QFETCH(int, razb);
    QFETCH(bool, blockRazb);
    QFETCH(QString, answer);
    Judgement j;
    // The answer column is "typed", "word" or the taken answer numbers separated by spaces.
    if (answer == u"typed") {
        j = typedAnswer(false);
    } else if (answer == u"word") {
        // A checked typing answered right, so RAZB 1 writes nothing for it.
        j = typedAnswer(true);
        j.chosen[0] = 1;
        j.wrong = false;
    } else {
        QList<int> taken;
        for (const QString &k : answer.split(u' '))
            taken.append(k.toInt());
        // Four answers, so "1 2 3 4" takes the two wrong ones, 2 and 4, as well.
        j = boxes(taken, 4);
    }
    QTEST(ReportComposer::analysisText(j, ReportStyle{false, razb, blockRazb}, kAnswers), "text");
}

void TestReportComposer::readErrorAndFinalBlock_data()
{
    // endState picks the heading: 1 all answered, 2 time limit, 0 stopped; an empty points or
    // result string adds nothing.
    QTest::addColumn<int>("endState");
    QTest::addColumn<QString>("points");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("tail");

    const QString counts = u"\nПравильных ответов: 1\nНеправильных ответов: 1\nНепроверяемый ввод с клавиатуры: 0"_qs;
    // The points line follows the counts after an empty line, and the result comes on the next
    // line.
    QTest::newRow("all answered, points and result")
        << 1 << "Вы набрали 5 баллов  [max=10]"
        << "Хорошо"
        << u"ТЕСТ ЗАВЕРШЕН <Получены ответы на все вопросы> \n__________________\n"_qs
               + u"\nФамилия и имя:  Петров\nНазвание теста:  Химия\n\nИтог\n"_qs + counts
               + u"\n\nВы набрали 5 баллов  [max=10]\nХорошо\n"_qs;
    QTest::newRow("time ran out, no scoring")
        << 2 << ""
        << ""
        << u"ТЕСТ ОСТАНОВЛЕН! <Закончен лимит времени теста>\n__________________\n"_qs
               + u"\nФамилия и имя:  Петров\nНазвание теста:  Химия\n\nИтог\n"_qs + counts + u"\n"_qs;
    // A result that starts with its own "\r\n" is set off from the counts by one empty line, with
    // no points line before it.
    QTest::newRow("stopped, result without points")
        << 0 << ""
        << "\r\nИтог теста:  Плохо"
        << u"ТЕСТ ПРЕРВАН! <Принудительное завершение теста - закрыто окно теста, ошибка программы и т.д.>\n"_qs
               + u"__________________\n\nФамилия и имя:  Петров\nНазвание теста:  Химия\n\nИтог\n"_qs + counts
               + u"\n\nИтог теста:  Плохо\n"_qs;
}

void TestReportComposer::readErrorAndFinalBlock()
{
    QFETCH(int, endState);
    QFETCH(QString, points);
    QFETCH(QString, result);
    ReportRecorder r;
    ReportComposer c(r);
    // The read error is written before the final block, so its line comes first in the text.
    c.readError(4);
    // The title, counts, points and result texts; the counts keep "\r\n", which the text shows as
    // "\n".
    const EndTexts texts{u"Итог"_qs,
                         u"\r\nПравильных ответов: 1\r\nНеправильных ответов: 1"
                         "\r\nНепроверяемый ввод с клавиатуры: 0"_qs,
                         points, result};
    c.finalBlock(endState, u"Петров"_qs, u"Химия"_qs, texts);
    QFETCH(QString, tail);
    // The read error is a line of its own; the final block starts after an empty line.
    QCOMPARE(r.text(), u"\n---------\n Ошибка чтения вопроса 4\n\n__________________\n\n"_qs + tail);
    // The name line of the final block is brown, while the error line stays black.
    QCOMPARE(r.formatOf(u"Фамилия и имя:  Петров"_qs)->colour, ReportColour::brown);
    QCOMPARE(r.formatOf(u"Ошибка чтения"_qs)->colour, ReportColour::black);
}

QTEST_GUILESS_MAIN(TestReportComposer)
#include "tst_reportcomposer.moc"
