// Covers the checks of saving a record from the editor panel (their order, messages and
// questions, the keys they produce) and the matching rules behind the "Ответов: " hint.
#include "editing/RecordChecks.h"
#include "Fixture.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace RecordChecks;

namespace {

// A '1' among the first eight characters checks that box, and any other character leaves it
// unchecked. A shorter string leaves the remaining boxes unchecked, so "1" checks box 1 only.
std::array<bool, 8> boxes(const QString &marks)
{
    std::array<bool, 8> b{};
    for (int k = 0; k < 8 && k < marks.size(); ++k)
        b[k] = marks[k] == u'1';
    return b;
}

// Copies at most 16 lines into the fixed slots and drops any beyond. orig is the switch that
// forbids repeated matching numbers.
ChoiceList listOf(const QStringList &lines, bool orig = false)
{
    ChoiceList list;
    for (int i = 0; i < lines.size() && i < 16; ++i)
        list.lines[i] = lines[i];
    list.orig = orig;
    return list;
}

// Messages shared by several rows. kStatus is asked when the status is off, and kNoPoints when
// points are 0 with points mode on.
const QString kShort = u"Короткая длина описания вопроса! Минимум 3 симв."_qs;
const QString kNoMarks = u"Ошибка! Не установлены флажки верных ответов."_qs;
const QString kMatching = u"Ошибка! Проверьте соответствия!\r\n1) Должно быть от 2 до 16 строк;\r\n2) Ответ не должен "
                          u"указывать на пустую строку соответствия"_qs;
const QString kNoPoints = u"Внимание! Баллы за данный вопрос НЕ будут начислены! Продолжить?"_qs;
const QString kStatus = u"Выключен статус вопроса! Включить?"_qs;

} // namespace

class TestRecordChecks : public QObject
{
    Q_OBJECT
private slots:
    void save_data();
    void save();
    void listAndPointsAreReadWhenNotLoaded();
    void matchingHint_data();
    void matchingHint();
    void singleMaximum_data();
    void singleMaximum();
};

// replies answers the questions in the order they are asked, and a missing letter counts as No.
// pointsAfter is panel.points after the check, which may rewrite it.
void TestRecordChecks::save_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("status");
    QTest::addColumn<QString>("vpr");
    QTest::addColumn<QString>("sootv");
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<bool>("orig");
    QTest::addColumn<int>("pointsMode");
    QTest::addColumn<QList<int>>("perAnswer");
    QTest::addColumn<QString>("replies"); // Y/N for the questions, in order
    QTest::addColumn<QStringList>("asked"); // the questions asked
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("keys"); // STS|CNT|FLG|RES|SOOTV|BLS, empty when refused
    QTest::addColumn<int>("pointsAfter");

    // Kinds travel as ints so they fit a data column.
    const int F = int(AnswerKind::F), R = int(AnswerKind::R), S = int(AnswerKind::S), V = int(AnswerKind::V),
              Z = int(AnswerKind::Z), None = int(AnswerKind::None);
    const QString N8 = u"NNNNNNNN"_qs;
    const QStringList two{u"Москва"_qs, u"Париж"_qs};
    const QList<int> noPoints;

    // The status question is asked and answered No, then the short description is refused. The
    // status question therefore comes before the description check.
    QTest::newRow("new record: short description, status question asked first")
        << F << 4 << "00000000" << 0 << false << "-" << N8 << QStringList() << false << 0 << noPoints << "N"
        << QStringList{kStatus} << kShort << "" << 0;
    // The description is trimmed before the three-character minimum, so "  ab  " counts as 2.
    QTest::newRow("description of blanks around two letters is short")
        << F << 4 << "10000000" << 0 << true << "  ab  " << N8 << QStringList() << false << 0 << noPoints << ""
        << QStringList() << kShort << "" << 0;
    QTest::newRow("flags with no box checked") << F << 4 << "00000000" << 0 << true << "Вопрос" << N8 << QStringList()
                                               << false << 0 << noPoints << "" << QStringList() << kNoMarks << "" << 0;
    // Count 3 hides box 5, so RES marks only answer 1 with V. No question is asked, so the "Y"
    // goes unused.
    QTest::newRow("flags: a hidden checked box does not count")
        << F << 3 << "10001000" << 0 << true << "Вопрос" << N8 << QStringList() << false << 0 << noPoints << "Y"
        << QStringList() << ""
        << "+|3|F|VNNNNNNN|NNNNNNNN|0" << 0;
    // Radio buttons need exactly one checked box, and flags or radio buttons need at least two
    // answers.
    QTest::newRow("radio buttons with boxes 2 and 3 checked")
        << R << 4 << "01100000" << 0 << true << "Вопрос" << N8 << QStringList() << false << 0 << noPoints << ""
        << QStringList() << u"Ошибка! Для радиокнопок должен быть только один ответ."_qs << "" << 0;
    QTest::newRow("radio buttons with one answer")
        << R << 1 << "10000000" << 0 << true << "Вопрос" << N8 << QStringList() << false << 0 << noPoints << ""
        << QStringList() << u"Ошибка! Для флажков или радиокнопок должно быть минимум 2 ответа."_qs << "" << 0;
    QTest::newRow("no kind") << None << 4 << "10000000" << 0 << true << "Вопрос" << N8 << QStringList() << false << 0
                             << noPoints << "" << QStringList()
                             << u"Ошибка! Не установлен тип ответа (флажки/радиокнопки/соответствия)"_qs << "" << 0;
    // Answering No to the status question still saves, but STS stays "-". Answering Yes in the
    // next row saves "+".
    QTest::newRow("status off, answered No: saved off")
        << R << 4 << "00100000" << 5 << false << "Вопрос" << N8 << QStringList() << false << 0 << noPoints << "N"
        << QStringList{kStatus} << ""
        << "-|4|R|NNVNNNNN|NNNNNNNN|5" << 5;
    QTest::newRow("status off, answered Yes: saved on")
        << R << 4 << "00100000" << 5 << false << "Вопрос" << N8 << QStringList() << false << 0 << noPoints << "Y"
        << QStringList{kStatus} << ""
        << "+|4|R|NNVNNNNN|NNNNNNNN|5" << 5;

    // Matching: count 3, lines 1 and 2 filled.
    QTest::newRow("matching: answer 3 not chosen")
        << S << 3 << "00000000" << 0 << true << "Вопрос"
        << "01NNNNNN" << two << false << 0 << noPoints << "" << QStringList() << kMatching << "" << 0;
    QTest::newRow("matching: repeated line allowed without the switch")
        << S << 3 << "11100000" << 0 << true << "Вопрос"
        << "011NNNNN" << two << false << 0 << noPoints << "" << QStringList() << ""
        << "+|3|S|NNNNNNNN|011NNNNN|0" << 0;
    QTest::newRow("matching: repeated line refused with the switch")
        << S << 3 << "00000000" << 0 << true << "Вопрос"
        << "011NNNNN" << two << true << 0 << noPoints << "" << QStringList()
        << u"Установлен флажок неповторяемости соответствий.\r\nНайдены совпадающие номера соответствий.\r\n*Установки "
           u"видны в подсказке к надписи \"Число ответов\""_qs
        << "" << 0;
    QTest::newRow("matching: a line index pointing at an empty line")
        << S << 2 << "00000000" << 0 << true << "Вопрос"
        << "02NNNNNN" << two << false << 0 << noPoints << "" << QStringList() << kMatching << "" << 0;
    // A single filled line is below the minimum of 2. In the next row, a SOOTV of 2 characters
    // instead of 8 is refused the same way.
    QTest::newRow("matching: one line in the list") << S << 1 << "00000000" << 0 << true << "Вопрос"
                                                    << "0NNNNNNN" << QStringList{u"Одна"_qs} << false << 0 << noPoints
                                                    << "" << QStringList() << kMatching << "" << 0;
    QTest::newRow("matching: string of another length")
        << S << 2 << "00000000" << 0 << true << "Вопрос"
        << "01" << two << false << 0 << noPoints << "" << QStringList() << kMatching << "" << 0;

    // Typed text.
    QTest::newRow("checked typed text without words")
        << Z << 4 << "00000000" << 0 << true << "Вопрос" << N8 << QStringList() << false << 0 << noPoints << ""
        << QStringList() << u"Ошибка! Нет проверочных слов для ввода с клавиатуры."_qs << "" << 0;
    // Words exist because one non-empty line is enough. CNT is written as 1 although count is 4,
    // and BLS keeps 10.
    QTest::newRow("checked typed text writes CNT 1 whatever the count")
        << Z << 4 << "10000000" << 10 << true << "Вопрос" << N8 << QStringList{QString(), u"ель"_qs} << false << 0
        << noPoints << "" << QStringList() << ""
        << "+|1|Z|NNNNNNNN|NNNNNNNN|10" << 10;
    // Without a check and with points mode on, points drop from 5 to 0 and the question is asked.
    // Yes saves with BLS 0.
    QTest::newRow("typed text without check, points mode on: points 0 and the question")
        << V << 1 << "00000000" << 5 << true << "Вопрос" << N8 << QStringList() << false << 1 << noPoints << "Y"
        << QStringList{kNoPoints} << ""
        << "+|1|V|NNNNNNNN|NNNNNNNN|0" << 0;
    // The no-points question is answered No, so nothing is saved and there is no refusal text. The
    // status question is never reached even though status is off.
    QTest::newRow("points 0 with points mode on, answered No")
        << F << 2 << "11000000" << 0 << false << "Вопрос" << N8 << QStringList() << false << 2 << noPoints << "N"
        << QStringList{kNoPoints} << ""
        << "" << 0;
    QTest::newRow("points 0 without points mode: no question")
        << F << 2 << "11000000" << 0 << true << "Вопрос" << N8 << QStringList() << false << 0 << noPoints << ""
        << QStringList() << ""
        << "+|2|F|VVNNNNNN|NNNNNNNN|0" << 0;

    // Points of every answer.
    QTest::newRow("points -1 with flags")
        << F << 4 << "10000000" << -1 << true << "Вопрос" << N8 << QStringList() << false << 1 << noPoints << ""
        << QStringList() << u"Ошибка! Для баллов каждого ответа - включите \"Радиокнопки\""_qs << "" << -1;
    // Points -1 means per-answer points. Two answers tie at 50, so there is no single maximum.
    QTest::newRow("points -1: no single maximum")
        << R << 4 << "00100000" << -1 << true << "Вопрос" << N8 << QStringList() << false << 1
        << QList<int>{0, 0, 50, 50, 0, 0, 0, 0} << "" << QStringList()
        << u"Ошибка! Для баллов каждого ответа - ОДНО число должно быть максимальным"_qs << "" << -1;
    // Answer 3 holds the largest value, 70, but box 2 is checked, so the refusal names answer 3.
    QTest::newRow("points -1: the maximum is not the checked answer")
        << R << 4 << "01000000" << -1 << true << "Вопрос" << N8 << QStringList() << false << 1
        << QList<int>{0, 0, 70, 50, 0, 0, 0, 0} << "" << QStringList()
        << u"Ошибка! Для баллов каждого ответа - правильный ответ номер 3"_qs << "" << -1;
    QTest::newRow("points -1: accepted") << R << 4 << "00100000" << -1 << true << "Вопрос" << N8 << QStringList()
                                         << false << 1 << QList<int>{0, 0, 70, 50, 0, 0, 0, 0} << "" << QStringList()
                                         << ""
                                         << "+|4|R|NNVNNNNN|NNNNNNNN|-1" << -1;
    // With points mode 0, per-answer points are not checked at all.
    QTest::newRow("points -1 without points mode: not checked")
        << R << 4 << "10000000" << -1 << true << "Вопрос" << N8 << QStringList() << false << 0 << noPoints << ""
        << QStringList() << ""
        << "+|4|R|VNNNNNNN|NNNNNNNN|-1" << -1;
}

void TestRecordChecks::save()
{
    QFETCH(int, kind);
    QFETCH(int, count);
    QFETCH(QString, checked);
    QFETCH(int, points);
    QFETCH(bool, status);
    QFETCH(QString, vpr);
    QFETCH(QString, sootv);
    QFETCH(QStringList, list);
    QFETCH(bool, orig);
    QFETCH(int, pointsMode);
    QFETCH(QList<int>, perAnswer);
    QFETCH(QString, replies);
    QFETCH(QString, refusal);
    QFETCH(QString, keys);

    // panel is not const because check may rewrite its points, as pointsAfter compares.
    Panel panel{AnswerKind(kind), count, boxes(checked), points, status, vpr};
    RecordState rec;
    rec.sootv = sootv;
    rec.list = listOf(list, orig);
    // Both loaded flags are set so that check takes the list and points from rec and reads no
    // files.
    rec.listLoaded = true;
    rec.pointsLoaded = true;
    for (int k = 0; k < perAnswer.size(); ++k)
        rec.points.points[k] = perAnswer[k];
    const Context ctx{u"/t/test.ini"_qs, u"/t/"_qs, u"Тест"_qs, 7, pointsMode};
    QStringList asked;
    // The asker records each question and answers Yes only for a 'Y' at the same position in
    // replies.
    const Checked result = check(panel, rec, ctx, [&](const QString &q) {
        const bool yes = asked.size() < replies.size() && replies[asked.size()] == u'Y';
        asked << q;
        return yes;
    });

    QTEST(asked, "asked");
    QCOMPARE(result.refusal, refusal);
    // Keys exist exactly when the row expects some. A refusal, or a No to the points question,
    // leaves none.
    QCOMPARE(result.keys.has_value(), !keys.isEmpty());
    if (result.keys) {
        const QuestionRecord &r = *result.keys;
        QCOMPARE(QStringList({r.sts, r.cnt, r.flg, r.res, r.sootv, r.bls}).join(u'|'), keys);
        QCOMPARE(r.number, 7);
    }
    QTEST(panel.points, "pointsAfter");
}

void TestRecordChecks::listAndPointsAreReadWhenNotLoaded()
{
    // The checks read the check words and the per-answer points of the record from the test
    // folder when the working state does not hold them yet, and keep them loaded.
    QTemporaryDir dir;
    // The trailing slash matters because file paths are built by plain concatenation with folder.
    const QString folder = dir.path() + u'/';
    QVERIFY(fixture::writeCp1251(folder + u"app.ini"_qs, u"[07]\r\nSTV0=\r\nSTV1=ёлка\r\nSTVORIG=1\r\n"_qs));
    // The BLSTBL2 key becomes points[1], so keys count answers from 1.
    QVERIFY(fixture::writeCp1251(folder + u"Ballstab.ini"_qs, u"[07]\r\nBLSTBL2=40\r\n"_qs));
    const Context ctx{folder + u"test.ini"_qs, folder, u"Тест"_qs, 7, 1};
    auto yes = [](const QString &) { return true; };

    RecordState words;
    // A typed panel with the check on needs words. They come from app.ini, and STVORIG=1 sets
    // orig.
    Panel typed{AnswerKind::Z, 1, {}, 3, true, u"Вопрос"_qs};
    QVERIFY(check(typed, words, ctx, yes).keys);
    QVERIFY(words.listLoaded);
    QCOMPARE(words.list.lines[1], u"ёлка"_qs);
    QVERIFY(words.list.orig);

    RecordState points;
    // Box 2 is checked and answer 2 holds the single maximum of 40 read from Ballstab.ini, so the
    // per-answer check passes.
    Panel radio{AnswerKind::R, 3, boxes(u"01000000"_qs), -1, true, u"Вопрос"_qs};
    QVERIFY(check(radio, points, ctx, yes).keys);
    QVERIFY(points.pointsLoaded);
    QCOMPARE(points.points.points[1], 40);
    QCOMPARE(points.points.points[0], 0); // the editor reads a missing key as 0

    // Without a test or a record the checks stop at once.
    Panel any{AnswerKind::F, 2, boxes(u"1"_qs), 1, true, u"Вопрос"_qs};
    // An empty test file name or an empty description stops the check before anything else. Number
    // 0 falls outside 1..99.
    QCOMPARE(check(any, points, Context{QString(), folder, u"Тест"_qs, 7, 0}, yes).refusal,
             u"Ошибка! Отсутствует описание или название файла!"_qs);
    QCOMPARE(check(any, points, Context{ctx.testFile, folder, QString(), 7, 0}, yes).refusal,
             u"Ошибка! Отсутствует описание или название файла!"_qs);
    QCOMPARE(check(any, points, Context{ctx.testFile, folder, u"Тест"_qs, 0, 0}, yes).refusal,
             u"Ошибка строчки в таблице! Должна быть от 1 до 99! :-)"_qs);
}

void TestRecordChecks::matchingHint_data()
{
    QTest::addColumn<QString>("sootv");
    QTest::addColumn<QString>("hint");
    QTest::newRow("lines and unset answers")
        << "0?NNNNNN"
        << "Подсказка соответствий:\r\n1  ->  1\r\n2  ->  16\r\n3  ->  Не установлено\r\n4  ->  Не установлено\r\n5  "
           "->  "
           "Не установлено\r\n6  ->  Не установлено\r\n7  ->  Не установлено\r\n8  ->  Не установлено";
    QTest::newRow("a character out of range") << "0@NNNNNN"
                                              << "Подсказка соответствий:\r\nНет соответствий";
    QTest::newRow("short string") << "N"
                                  << "Подсказка соответствий:\r\nНет соответствий";
}

void TestRecordChecks::matchingHint()
{
    QFETCH(QString, sootv);
    QTEST(RecordChecks::matchingHint(sootv), "hint");
    // With an empty argument, the message holds only the note that the hint applies to matching.
    QCOMPARE(matchingHintMessage(QString()),
             u"Надпись \"Число ответов\":\r\n<Подсказка только для типа \"Соответствия\">"_qs);
}

// The result is the 1-based answer holding the single largest value, or 0 when the largest is
// shared. All zeros and all −1 are shared maxima, so both give 0.
void TestRecordChecks::singleMaximum_data()
{
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<int>("answer");
    QTest::newRow("all zero") << QList<int>{0, 0, 0, 0, 0, 0, 0, 0} << 0;
    QTest::newRow("shared maximum") << QList<int>{30, 30, 10, 0, 0, 0, 0, 0} << 0;
    QTest::newRow("answer 4") << QList<int>{0, 0, 0, 5, 0, 0, 0, 0} << 4;
    QTest::newRow("last answer") << QList<int>{1, 2, 3, 4, 5, 6, 7, 100} << 8;
    QTest::newRow("negatives only") << QList<int>{-1, -1, -1, -1, -1, -1, -1, -1} << 0;
}

void TestRecordChecks::singleMaximum()
{
    QFETCH(QList<int>, values);
    std::array<int, 8> a{};
    // Every row has exactly eight values, which fill the array.
    std::copy(values.begin(), values.end(), a.begin());
    QTEST(RecordChecks::singleMaximum(a), "answer");
}

QTEST_GUILESS_MAIN(TestRecordChecks)
#include "tst_recordchecks.moc"
