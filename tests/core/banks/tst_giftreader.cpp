// Covers reading GIFT: every question type told apart as Moodle tells them apart, weights,
// feedback, titles, formats, escapes, comments and categories, the text's encoding, and the
// syntax errors that refuse a file with the line of the first one.
#include "banks/GiftReader.h"
#include "files/Cp1251.h"

#include <QtTest>

namespace {

// Prints a weight with up to six significant digits, so 100 prints as "100" and 0 as "0", without
// a decimal part.
QString fraction(double f) { return QString::number(f, 'g', 6); }

// One line per question: "type[ one|many] «name» text | answer=fraction; ... | sub->answer; ..."
QString describe(const bank::Question &q)
{
    // Builds the one-line form described above. Only multichoice gets one or many, the name
    // appears only when non-empty, and feedback is left out.
    QString s = q.type;
    if (q.type == u"multichoice")
        s += q.single ? u" one"_qs : u" many"_qs;
    if (!q.name.isEmpty())
        s += u" «"_qs + q.name + u'»';
    s += u' ' + q.text.text;
    QStringList answers;
    for (const bank::Answer &a : q.answers) {
        QString one = a.text.text + u'=' + fraction(a.fraction);
        // A tolerance appears only when non-zero, as in "1822=100±5". This is why the answer
        // "=1822:0" prints as plain "1822=100".
        if (a.tolerance != 0)
            one += u"±"_qs + fraction(a.tolerance);
        answers << one;
    }
    if (!answers.isEmpty())
        s += u" | "_qs + answers.join(u"; "_qs);
    QStringList pairs;
    for (const bank::Subquestion &p : q.subquestions)
        pairs << p.text.text + u"->"_qs + p.answer;
    if (!pairs.isEmpty())
        s += u" | "_qs + pairs.join(u"; "_qs);
    return s;
}

} // namespace

class TestGiftReader : public QObject
{
    Q_OBJECT
private slots:
    void questions_data();
    void questions();
    void formatsAndFeedback();
    void categoriesAndComments();
    void encodings_data();
    void encodings();
    void syntaxErrors_data();
    void syntaxErrors();
};

// Each row is one question in GIFT and its expected one-line form. The type, the single flag and
// the weights come from the reader, not from any mark in the text.
void TestGiftReader::questions_data()
{
    QTest::addColumn<QString>("gift");
    QTest::addColumn<QString>("expected");

    QTest::newRow("one-answer choice")
        << "Who's buried in Grant's tomb?{~Grant ~Jefferson =no one}"
        << "multichoice one Who's buried in Grant's tomb? | Grant=0; Jefferson=0; no one=100";
    QTest::newRow("weights, feedback, answers on lines")
        << "::Трудный::Трудный вопрос{\n ~неверно #комментарий\n ~%50%половина #за половину\n =верно #отлично}"
        << "multichoice one «Трудный» Трудный вопрос | неверно=0; половина=50; верно=100";
    // With no answer weighted 100 or marked with =, the choice allows many answers.
    QTest::newRow("many answers: no '=' at all") << "Цвета?{~%50%жёлтый ~%-100%красный ~%50%бежевый}"
                                                 << "multichoice many Цвета? | жёлтый=50; красный=-100; бежевый=50";
    QTest::newRow("T") << "Земля круглая.{T}"
                       << "truefalse Земля круглая. | true=100; false=0";
    // FALSE makes false the right answer. The two feedbacks and the general feedback after ####
    // are read but leave no trace in the line.
    QTest::newRow("FALSE with feedback") << "42 — ответ?{FALSE#Нет.#Да.####Общий отзыв}"
                                         << "truefalse 42 — ответ? | true=0; false=100";
    QTest::newRow("short answer with partial") << "Столица Франции?{=Париж =%50%Марсель}"
                                               << "shortanswer Столица Франции? | Париж=100; Марсель=50";
    QTest::newRow("short answer without '='") << "Столица?{Париж}"
                                              << "shortanswer Столица? | Париж=100";
    QTest::newRow("matching with a distractor") << "Сопоставьте.{=Канада -> Оттава =Италия -> Рим = -> Токио}"
                                                << "matching Сопоставьте. | Канада->Оттава; Италия->Рим; ->Токио";
    QTest::newRow("essay") << "::Эссе:: Как дела? {}"
                           << "essay «Эссе» Как дела?";
    QTest::newRow("numerical with tolerance") << "Год?{#1822:5}"
                                              << "numerical Год? | 1822=100±5";
    // An interval is stored as its middle with half its width as tolerance: 1..5 gives (1 + 5) / 2
    // = 3 ± (5 − 1) / 2 = 2. The ~ entry carrying only feedback does not appear as an answer.
    QTest::newRow("numerical interval and wrong answer") << "Число от 1 до 5?{#1..5 ~#Совсем не то}"
                                                         << "numerical Число от 1 до 5? | 3=100±2";
    QTest::newRow("numerical answers") << "Год?{#=1822:0 =%50%1822:2}"
                                       << "numerical Год? | 1822=100; 1822=50±2";
    // Text after the closing brace makes a missing-word question: a blank is put where the braces
    // stood.
    QTest::newRow("missing word") << "Грант {~похоронен =погребён ~живёт} в гробнице."
                                  << "multichoice one Грант _____ в гробнице. | похоронен=0; погребён=100; живёт=0";
    QTest::newRow("escapes") << "::2\\:1 \\= ok::Сколько\\{\\}\\#\\~\\\\? {=a\\=b ~c\\#d}"
                             << "multichoice one «2:1 = ok» Сколько{}#~\\? | a=b=100; c#d=0";
    QTest::newRow("line break escape") << "Строка\\nвторая{T}"
                                       << "truefalse Строка\nвторая | true=100; false=0";
    QTest::newRow("text only: a description") << "Просто текст без ответов."
                                              << "description Просто текст без ответов.";
}

// readText takes a text already decoded. An error is false when there is none, and its message is
// shown otherwise.
void TestGiftReader::questions()
{
    QFETCH(QString, gift);
    QFETCH(QString, expected);
    bank::Bank bank;
    const bank::ReadError error = GiftReader().readText(gift, bank);
    QVERIFY2(!error, qPrintable(error.message));
    QCOMPARE(bank.questions.size(), 1);
    QCOMPARE(describe(bank.questions[0]), expected);
}

// A format mark in square brackets sets the format of its own text only and is removed from it. A
// text with no mark gets MoodleAuto. In the last question the mark follows the title.
void TestGiftReader::formatsAndFeedback()
{
    const QString gift = u"[html]<b>Жирный</b> вопрос{=[plain]<ответ> ~[markdown]**б**}\n\n"
                         "Без отметки{=a #отзыв}\n\n"
                         "Без отзыва{=a ~b}\n\n"
                         "::T::[markdown]*курсив*{TRUE}"_qs;
    bank::Bank bank;
    QVERIFY(!GiftReader().readText(gift, bank));
    QCOMPARE(bank.questions.size(), 4);
    const bank::Question &q = bank.questions[0];
    QCOMPARE(q.text.format, bank::TextFormat::Html);
    QCOMPARE(q.text.text, u"<b>Жирный</b> вопрос"_qs);
    QCOMPARE(q.answers[0].text.format, bank::TextFormat::Plain);
    QCOMPARE(q.answers[0].text.text, u"<ответ>"_qs);
    QCOMPARE(q.answers[1].text.format, bank::TextFormat::Markdown);
    QCOMPARE(bank.questions[1].text.format, bank::TextFormat::MoodleAuto);
    // An answer's feedback stays with the answer: the import makes it the answer's description.
    QCOMPARE(bank.questions[1].answers[0].feedback.text, u"отзыв"_qs);
    // An answer's feedback does not set hasFeedback on the question.
    QVERIFY(!bank.questions[1].hasFeedback);
    QVERIFY(bank.questions[2].answers[0].feedback.isEmpty());
    QCOMPARE(bank.questions[3].text.format, bank::TextFormat::Markdown);
    QCOMPARE(bank.questions[3].name, u"T"_qs);
}

void TestGiftReader::categoriesAndComments()
{
    // Comments anywhere, even inside a question, are dropped; lines keep their numbers.
    const QString gift = u"// шапка файла\n"
                         "$CATEGORY: $course$/Физика\n"
                         "\n"
                         "// question: 1\n"
                         "::A::Первый{\n"
                         "// комментарий внутри\n"
                         "=да ~нет}\n"
                         "\n"
                         "$CATEGORY: $course$/Химия\n"
                         "::B::Второй сразу под категорией{T}\n"
                         "\n"
                         "::C::Адрес http://example.org в тексте{T}\n"_qs;
    bank::Bank bank;
    QVERIFY(!GiftReader().readText(gift, bank));
    QCOMPARE(bank.questions.size(), 3);
    QCOMPARE(bank.questions[0].category, u"$course$/Физика"_qs);
    QCOMPARE(bank.questions[0].location, u"строка 5"_qs);
    QCOMPARE(describe(bank.questions[0]), u"multichoice one «A» Первый | да=100; нет=0"_qs);
    QCOMPARE(bank.questions[1].category, u"$course$/Химия"_qs);
    QCOMPARE(bank.questions[1].location, u"строка 10"_qs);
    QCOMPARE(bank.questions[2].text.text, u"Адрес http://example.org в тексте"_qs);
    // categoryName keeps the last path segment, turns an escaped // into /, and gives an empty
    // name for a Default for segment.
    QCOMPARE(bank::categoryName(bank.questions[1].category), u"Химия"_qs);
    QCOMPARE(bank::categoryName(u"$course$/top/Default for Курс"_qs), QString());
    QCOMPARE(bank::categoryName(u"$course$/Дроби 1//2"_qs), u"Дроби 1/2"_qs);
}

// Each row encodes the same question differently. read, unlike readText, takes raw bytes and must
// decode every row to the same result, with the mark, the Windows-1251 letters and the CR LF ends
// all handled.
void TestGiftReader::encodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QString text = u"Ёлка?{=да ~нет}"_qs;
    QTest::newRow("UTF-8") << text.toUtf8();
    QTest::newRow("UTF-8 with byte order mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    QTest::newRow("Windows-1251") << cp1251::encode(text);
    QTest::newRow("CR LF line ends") << (u"// c\r\n"_qs + text + u"\r\n\r\n"_qs).toUtf8();
}

void TestGiftReader::encodings()
{
    QFETCH(QByteArray, bytes);
    bank::Bank bank;
    QVERIFY(!GiftReader().read(bytes, bank));
    QCOMPARE(bank.questions.size(), 1);
    QCOMPARE(describe(bank.questions[0]), u"multichoice one Ёлка? | да=100; нет=0"_qs);
}

void TestGiftReader::syntaxErrors_data()
{
    QTest::addColumn<QString>("gift");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");

    QTest::newRow("unclosed {") << "::A::Первый{T}\n\n::B::Второй{\n=да\n~нет\n"
                                << 3 << "строка 3: не закрыт блок ответов: нет «}» после «{»";
    QTest::newRow("} without {") << "Вопрос}{T}" << 1 << "строка 1: «}» без открывающей «{»";
    QTest::newRow("unclosed title") << "\n\n::Без конца{T}" << 3
                                    << "строка 3: не закрыто название вопроса: нет второго «::»";
    QTest::newRow("weight not a number") << "Вопрос{\n=да\n~%пол%нет}" << 3
                                         << "строка 3: вес ответа «%пол%» — не число";
    QTest::newRow("weight out of range") << "Вопрос{=да ~%150%нет}" << 1
                                         << "строка 1: вес ответа «%150%» вне пределов от −100% до 100%";
    QTest::newRow("pair without ->") << "Пары{\n=а -> 1\n=б\n}" << 3 << "строка 3: в паре сопоставления нет «->»";
    QTest::newRow("number that is not one") << "Год?{#тысяча}" << 1 << "строка 1: неверное число в ответе «тысяча»";
}

// Both the message and the separate line number are compared, so they must agree.
void TestGiftReader::syntaxErrors()
{
    QFETCH(QString, gift);
    QFETCH(int, line);
    QFETCH(QString, message);
    bank::Bank bank;
    const bank::ReadError error = GiftReader().readText(gift, bank);
    QCOMPARE(error.message, message);
    QCOMPARE(error.line, line);
}

QTEST_GUILESS_MAIN(TestGiftReader)
#include "tst_giftreader.moc"
