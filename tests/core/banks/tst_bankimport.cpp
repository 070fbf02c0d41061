// Covers importing whole bank files into a category: one test per category and 99 questions
// to a test with numbered folder names, names transliterated as the editor proposes them,
// banks refused with nothing written, an imported test run by the tester's run and judging
// code to the score its bank prescribes, and every real bank of the shared folder.
#include "BankFixture.h"
#include "banks/BankImport.h"
#include "clock/Clock.h"
#include "files/TestFolder.h"
#include "run/ReportComposer.h"
#include "run/ReportRecorder.h"
#include "run/TestRun.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Gives each test a fresh temporary home that holds only an empty Testes folder. The category
// Физика is not created here, so an import made through this fixture has to create it, which is
// why bankOf150MakesTwoTests expects createdCategory. The folder goes away with the object.
struct Home
{
    QTemporaryDir dir;
    Home() { QDir(dir.path()).mkdir(u"Testes"_qs); }
    QString category() const { return dir.filePath(u"Testes/Физика"_qs); }
    // Writes the bank under the given file name in the home and imports it into the Физика
    // category. An empty folderName is passed on as it is, and the test folders are then named
    // after the file, as the first row of bankOf150MakesTwoTests_data expects.
    ImportSummary import(const QString &fileName, const QByteArray &bytes, const QString &folderName = {}) const
    {
        bankfix::writeBytes(dir.filePath(fileName), bytes);
        return BankImport::run(dir.filePath(fileName), category(), folderName);
    }
    // Lists the test folders of the category sorted by name, so comparisons do not depend on the
    // order of creation. This is why categoriesMakeTests expects mekhanika__sila_ before optika
    // although Оптика was imported first.
    QStringList tests() const { return QDir(category()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name); }
};

// Builds a GIFT bank of count questions separated by blank lines. Question n is titled "Вопрос n"
// and has n + 1 as its right answer and n as its wrong one. For example, n = 150 gives the text
// "Сколько будет 150 + 1?", which bankOf150MakesTwoTests reads back from the last record.
QByteArray manyQuestions(int count)
{
    QString gift;
    for (int n = 1; n <= count; ++n)
        gift += u"::Вопрос %1::Сколько будет %1 + 1?{=%2 ~%1}\n\n"_qs.arg(n).arg(n + 1);
    return gift.toUtf8();
}

// Renders a summary as "folder «description» questions" per test, joined by "; ", for example
// "bolshoj_bank_01 «Большой банк (часть 1)» 99". Only the last path segment of the folder is kept,
// so expected strings do not depend on the temporary path.
QString names(const ImportSummary &s)
{
    QStringList out;
    for (const ImportedTest &t : s.tests)
        out << QFileInfo(t.folder).fileName() + u" «"_qs + t.description + u"» "_qs + QString::number(t.questions);
    return out.join(u"; "_qs);
}

// A bank whose score is known for every answer: 2 + 3 + 1 + 4 + 10 points, and an essay.
const QString kScoredBank = uR"(<?xml version="1.0" encoding="UTF-8"?>
<quiz>
<question type="multichoice"><name><text>Сложение</text></name><questiontext><text>2 + 2?</text></questiontext>
<defaultgrade>2</defaultgrade><single>true</single>
<answer fraction="0"><text>3</text></answer><answer fraction="100"><text>4</text></answer><answer fraction="0"><text>5</text></answer>
</question>
<question type="multichoice"><name><text>Чётные</text></name><questiontext><text>Какие чётные?</text></questiontext>
<defaultgrade>3</defaultgrade><single>false</single>
<answer fraction="50"><text>2</text></answer><answer fraction="-100"><text>3</text></answer><answer fraction="50"><text>8</text></answer>
</question>
<question type="matching"><name><text>Столицы</text></name><questiontext><text>Сопоставьте</text></questiontext>
<defaultgrade>1</defaultgrade>
<subquestion><text>Франция</text><answer><text>Париж</text></answer></subquestion>
<subquestion><text>Англия</text><answer><text>Лондон</text></answer></subquestion>
<subquestion><text></text><answer><text>Мадрид</text></answer></subquestion>
</question>
<question type="shortanswer"><name><text>Река</text></name><questiontext><text>Река в Париже?</text></questiontext>
<defaultgrade>4</defaultgrade><usecase>0</usecase><answer fraction="100"><text>Сена</text></answer>
</question>
<question type="multichoice"><name><text>Почти</text></name><questiontext><text>Лучший ответ?</text></questiontext>
<defaultgrade>10</defaultgrade><single>true</single>
<answer fraction="100"><text>лучший</text></answer><answer fraction="50"><text>половина</text></answer><answer fraction="0"><text>плохой</text></answer>
</question>
<question type="essay"><name><text>Мнение</text></name><questiontext><text>Ваше мнение?</text></questiontext></question>
</quiz>
)"_qs;

// What the participant does with each question: answers to tick (1-based), matches by text, typing.
struct Answer
{
    // The 1-based numbers of the answers to tick. importedTestScoresAsTheBankSays turns them into
    // 0-based indices.
    QList<int> taken;
    // For each subquestion in bank order, the text of the line chosen for it. The test looks that
    // text up among the offered lines.
    QStringList matches;
    // The text typed for a short-answer or essay question.
    QString typed;
};

} // namespace

Q_DECLARE_METATYPE(QList<int>)

class TestBankImport : public QObject
{
    Q_OBJECT
private slots:
    void bankOf150MakesTwoTests_data();
    void bankOf150MakesTwoTests();
    void categoriesMakeTests();
    void categoryFolder_data();
    void categoryFolder();
    void refusedBanksWriteNothing_data();
    void refusedBanksWriteNothing();
    void importedTestScoresAsTheBankSays_data();
    void importedTestScoresAsTheBankSays();
    void everySharedBank();
};

// One 150-question bank splits into a part of 99 and a part of 51 with suffixes _01 and _02.
// Without a folder name, the name comes from the file name, transliterated. With the teacher's
// name, the colon is dropped and the Cyrillic is kept.
void TestBankImport::bankOf150MakesTwoTests_data()
{
    QTest::addColumn<QString>("folderName");
    QTest::addColumn<QString>("tests");
    QTest::newRow("named after the file")
        << QString() << "bolshoj_bank_01 «Большой банк (часть 1)» 99; bolshoj_bank_02 «Большой банк (часть 2)» 51";
    QTest::newRow("named by the teacher")
        << "Сложение: 1 класс"
        << "Сложение 1 класс_01 «Большой банк (часть 1)» 99; Сложение 1 класс_02 «Большой банк (часть 2)» 51";
}

// The second test holds questions 100 to 150, so its record 51 is question 150 (99 + 51) and
// record 52 does not exist. The description read back from the folder's properties must match the
// one in the summary.
void TestBankImport::bankOf150MakesTwoTests()
{
    QFETCH(QString, folderName);
    QFETCH(QString, tests);
    const Home home;
    const ImportSummary s = home.import(u"Большой банк.gift"_qs, manyQuestions(150), folderName);
    QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
    QCOMPARE(names(s), tests);
    QVERIFY(s.createdCategory);
    QCOMPARE(s.carried, 150);
    const QString second = s.tests[1].folder;
    QCOMPARE(TestFolder::readRecord(second, 51).vpr, u"Вопрос 150"_qs);
    QVERIFY(!TestFolder::readRecord(second, 52).exists());
    QCOMPARE(bankfix::readRtf(TestFolder::questionTextPath(second, 51)).plain, u"Сколько будет 150 + 1?"_qs);
    QCOMPARE(TestFolder::readProperties(s.tests[0].folder).desc, u"Большой банк (часть 1)"_qs);
}

// Each category question switches the category for the questions after it. Returning to
// $course$/top/Оптика adds Призма to the same test, giving Оптика three questions with Призма as
// record 3. The summary lists tests in the order their category first appears.
void TestBankImport::categoriesMakeTests()
{
    const QString q =
        u"<question type=\"truefalse\"><name><text>%1</text></name><questiontext><text>%1?</text></questiontext>"
        "<answer fraction=\"100\"><text>true</text></answer><answer fraction=\"0\"><text>false</text></answer></question>\n"_qs;
    // The second category name holds a colon and guillemets. The test expects them kept in the
    // description and replaced in the folder name.
    const QString xml =
        u"<quiz>\n<question type=\"category\"><category><text>$course$/top/Оптика</text></category></question>\n"_qs
        + q.arg(u"Линза"_qs) + q.arg(u"Зеркало"_qs)
        + u"<question type=\"category\"><category><text>$course$/Механика: «Сила»</text></category></question>\n"_qs
        + q.arg(u"Рычаг"_qs)
        + u"<question type=\"category\"><category><text>$course$/top/Оптика</text></category></question>\n"_qs
        + q.arg(u"Призма"_qs) + u"</quiz>"_qs;
    const Home home;
    const ImportSummary s = home.import(u"bank.xml"_qs, xml.toUtf8());
    QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
    QCOMPARE(names(s), u"optika «Оптика» 3; mekhanika__sila_ «Механика: «Сила»» 1"_qs);
    QCOMPARE(TestFolder::readRecord(s.tests[0].folder, 3).vpr, u"Призма"_qs);
    QCOMPARE(home.tests(), (QStringList{u"mekhanika__sila_"_qs, u"optika"_qs}));
}

// The result column holds either a folder path relative to Testes, ending in /bank, or an error
// text in which %1 stands for the Testes path.
void TestBankImport::categoryFolder_data()
{
    QTest::addColumn<QString>("into");
    QTest::addColumn<QString>("result"); // the test's folder, or the error

    QTest::newRow("new category") << "Химия"
                                  << "Химия/bank";
    QTest::newRow("given with a trailing slash") << "Химия/"
                                                 << "Химия/bank";
    // An existing category written in other letter case is reused, so the test lands in Физика
    // rather than in a new folder.
    QTest::newRow("existing one in other letters") << "ФИЗИКА"
                                                   << "Физика/bank";
    QTest::newRow("name the editor refuses")
        << "Химия: 9 класс"
        << "Неприемлемое имя категории «Химия: 9 класс»: в нём не должно быть символов * / \\ | ? < > \" : ., "
           "управляющих символов, пробелов по краям, и оно не может быть именем устройства Windows (CON, NUL, COM1...)";
    QTest::newRow("inside a missing folder") << "Нет/Химия"
                                             << "Папка категории не найдена и не может быть создана: %1/Нет/Химия";
}

// Creates Физика first so that rows can match it by case and so that a refusal can be checked to
// leave it alone. The bank Q{T} holds one question and is named bank, so its test folder is bank.
void TestBankImport::categoryFolder()
{
    QFETCH(QString, into);
    QFETCH(QString, result);
    const Home home;
    QDir().mkpath(home.category());
    bankfix::writeBytes(home.dir.filePath(u"bank.gift"_qs), "Q{T}");
    const QString testes = home.dir.filePath(u"Testes"_qs);
    const ImportSummary s = BankImport::run(home.dir.filePath(u"bank.gift"_qs), testes + u'/' + into, QString());
    // Rows are told apart by the /bank ending, so an error row must never end that way.
    if (result.endsWith(u"/bank"_qs)) {
        QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
        QCOMPARE(s.tests.value(0).folder, testes + u'/' + result);
    } else {
        QCOMPARE(s.error, result.contains(u"%1"_qs) ? result.arg(testes) : result);
        // After a refusal Testes still holds only Физика: neither the refused category nor, in the
        // last row, the missing Нет folder is created.
        QCOMPARE(QDir(testes).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{u"Физика"_qs});
    }
}

// In the error column, %1 stands for the path of the refused test folder, category + "/bank".
void TestBankImport::refusedBanksWriteNothing_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");

    QTest::newRow("unclosed {")
        << "bank.gift" << QByteArray("::A::Первый{T}\n\n::B::Второй{\n=да\n~нет\n")
        << "Ошибка в файле bank.gift (GIFT), строка 3: не закрыт блок ответов: нет «}» после «{»";
    QTest::newRow("broken XML")
        << "bank.xml"
        << QByteArray("<?xml version=\"1.0\"?>\n<quiz>\n<question type=\"essay\">\n<name><text>x</name>\n")
        << "Ошибка в файле bank.xml (Moodle XML), строка 4, элемент <text>: разметка XML нарушена "
           "(Opening and ending tag mismatch.)";
    QTest::newRow("broken number") << "bank.gift" << QByteArray("::Только::описание\n\n::Числа::Q{#abc:1..}")
                                   << "Ошибка в файле bank.gift (GIFT), строка 3: неверное число в ответе «abc:1..»";
    // Text without answers reads as description questions, which are not carried. The message
    // therefore differs from the empty-file row, whose only line is a comment and which yields no
    // question at all.
    QTest::newRow("only descriptions") << "bank.gift" << QByteArray("Один текст.\n\nДругой текст.")
                                       << "В файле bank.gift нет ни одного вопроса, который можно перенести";
    QTest::newRow("empty file") << "bank.gift" << QByteArray("// пусто\n") << "В файле bank.gift нет ни одного вопроса";
    // The bank itself is valid here, but the folder bank collides with the BANK folder made by the
    // test, the names being compared without regard to letter case.
    QTest::newRow("test folder exists") << "bank.gift" << QByteArray("Q{T}")
                                        << "Ошибка! Такая папка существует: %1"
                                           "\nУкажите другое имя папки теста.";
}

void TestBankImport::refusedBanksWriteNothing()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    const Home home;
    QDir().mkpath(home.category() + u"/BANK"_qs); // the name taken, in other letters
    const ImportSummary s = home.import(fileName, bytes);
    QCOMPARE(s.error, error.contains(u"%1"_qs) ? error.arg(home.category() + u"/bank"_qs) : error);
    QVERIFY(s.tests.isEmpty());
    // The category holds only the BANK folder made by the test, so no refusal wrote a test folder,
    // even a partial one.
    QCOMPARE(home.tests(), QStringList{u"BANK"_qs});
}

// Each row gives one Answer per question of kScoredBank, six in all, in bank order, and the points
// expected out of 20.
void TestBankImport::importedTestScoresAsTheBankSays_data()
{
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<int>("gained");

    // 2 + 3 × (50% + 50%) + 1 + 4 + 10 = 20. The lower-case сена is accepted because the bank's
    // usecase is 0. The essay answer adds to neither the gained points nor the maximum.
    QTest::newRow("all right")
        << QList<Answer>{{{2}, {}, {}},        {{1, 3}, {}, {}}, {{}, {u"Париж"_qs, u"Лондон"_qs}, {}},
                         {{}, {}, u"сена"_qs}, {{1}, {}, {}},    {{}, {}, u"Не знаю"_qs}}
        << 20;
    // 0 for a wrong sum, 3 × (50% + 50%), 1 for both pairs, 4 for the word in capitals, 10 × 50%.
    QTest::newRow("wrong, partial and typed in capitals")
        << QList<Answer>{{{1}, {}, {}},        {{1, 3}, {}, {}}, {{}, {u"Париж"_qs, u"Лондон"_qs}, {}},
                         {{}, {}, u"СЕНА"_qs}, {{2}, {}, {}},    {{}, {}, u"Не знаю"_qs}}
        << 13;
    // A wrong tick among the right ones gives 3 × (50% + 50% − 100%) = 0, and a wrong pair 0.
    QTest::newRow("wrong tick and wrong pair")
        << QList<Answer>{{{2}, {}, {}},         {{1, 2, 3}, {}, {}}, {{}, {u"Лондон"_qs, u"Париж"_qs}, {}},
                         {{}, {}, u"Темза"_qs}, {{3}, {}, {}},       {{}, {}, u"Не знаю"_qs}}
        << 2;
}

// Imports kScoredBank and runs the resulting test from start to end with the tester's classes,
// answering each question as its row says. The test then checks the grade scoring, the maximum of
// 20 and the points gained.
void TestBankImport::importedTestScoresAsTheBankSays()
{
    QFETCH(QList<Answer>, answers);
    QFETCH(int, gained);
    const Home home;
    const ImportSummary s = home.import(u"scored.xml"_qs, kScoredBank.toUtf8());
    QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
    const QString folder = s.tests[0].folder;

    FixedClock clock;
    ReportRecorder report;
    ReportComposer composer{report};
    TestRun run;
    RunOptions options;
    const TestProperties test = TestFolder::readProperties(folder);
    QCOMPARE(test.balls, 1);
    // prepare must report all six questions, the essay included.
    QCOMPARE(run.prepare(folder, test, 1, options, clock), 6);
    run.start(clock.now());
    // The loop runs once per Answer, so a row with fewer or more than six entries makes one of the
    // checks on advance fail.
    for (int i = 0; i < answers.size(); ++i) {
        QCOMPARE(run.advance(composer, clock), TestRun::Next::Question);
        const QuestionState &q = run.question();
        Capture c;
        for (int k : answers[i].taken)
            c.taken[k - 1] = true;
        for (int k = 0; k < answers[i].matches.size(); ++k)
            c.selected[k] = int(q.offeredLines().indexOf(answers[i].matches[k]));
        c.typed = answers[i].typed;
        // Every answer must pass the check before it is recorded, since the row describes answers
        // a participant could submit.
        QCOMPARE(Judge::checkAnswer(q, c), Judge::AnswerCheck::Accepted);
        run.recordAnswer(c, composer, [](int) { return QByteArray(); });
    }
    // After the sixth answer, advancing ends the run instead of offering another question.
    QCOMPARE(run.advance(composer, clock), TestRun::Next::Ended);
    run.finish(clock.now());
    QCOMPARE(run.score().scoring, Scoring::Grade);
    QCOMPARE(run.score().maxPoints, 20);
    QCOMPARE(run.score().gained, gained);
}

// Checks each listed bank of the shared folder for its question counts, test count and picture
// count. The whole test is skipped when the folder is absent, and a listed file that is missing is
// passed over.
void TestBankImport::everySharedBank()
{
    // Banks written by others: every one is read and imported without a crash, as Moodle reads it.
    const QString shared = qEnvironmentVariable("VERITOR_SHARED_DIR") + u"/banks"_qs;
    if (!QFileInfo::exists(shared))
        QSKIP("the shared banks are not on this machine");
    struct Expected
    {
        const char16_t *file;
        int total;
        int carried;
        int tests;
        int pictures;
    };
    // total is the number of questions read and carried the number that became test questions. In
    // the last bank they differ, 2 against 1. pictures is summed over the question texts of every
    // test made.
    const Expected expected[] = {
        {u"gift-format-php-examples.gift", 10, 10, 1, 0},
        {u"moodle-gift-questions.gift.txt", 9, 9, 1, 0},
        {u"moodle-xml-nested_categories_with_questions.xml", 5, 5, 4, 0},
        {u"moodle-xml-sample_questions_with_old_image_tag.xml", 2, 1, 1, 1},
    };
    for (const Expected &e : expected) {
        const QString file = shared + u'/' + QString::fromUtf16(e.file);
        if (!QFileInfo::exists(file))
            continue;
        // Each bank goes into its own fresh home, and the import creates the Банки category there.
        QTemporaryDir dir;
        QDir(dir.path()).mkdir(u"Testes"_qs);
        const ImportSummary s = BankImport::run(file, dir.filePath(u"Testes/Банки"_qs), QString());
        QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
        QCOMPARE(s.total, e.total);
        QCOMPARE(s.carried, e.carried);
        QCOMPARE(s.tests.size(), e.tests);
        int pictures = 0;
        for (const ImportedTest &t : s.tests)
            for (int n = 1; n <= t.questions; ++n)
                pictures += int(bankfix::readRtf(TestFolder::questionTextPath(t.folder, n)).pictures.size());
        QCOMPARE(pictures, e.pictures);
    }
}

QTEST_MAIN(TestBankImport)
#include "tst_bankimport.moc"
