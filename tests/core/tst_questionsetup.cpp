// Covers loading a question record for the screen: every read-error rule, the key for each
// kind, the matching lists and their "must differ" flag, the answer order and the layout, and
// what a failed load leaves behind.
#include "clock/Clock.h"
#include "files/Cp1251.h"
#include "files/IniFile.h"
#include "run/QuestionSetup.h"

#include <QtTest>

namespace {

// Builds a record from bare key lines by putting them under the section "[05]", encoding them as
// CP1251 bytes and reading record 5 back from the parsed INI; the section name and the number 5
// must stay in step.
QuestionRecord record(const QString &keys)
{
    const IniFile ini = IniFile::fromBytes(cp1251::encode(u"[05]\n"_qs + keys));
    return TestFolder::readRecord(ini, 5);
}

// Puts string i at index i of list.lines and leaves the other places as they were, so the caller
// passes no more strings than list.lines has places; orig is false unless a test asks for it.
ChoiceList choices(const QStringList &lines, bool orig = false)
{
    ChoiceList list;
    for (int i = 0; i < lines.size(); ++i)
        list.lines[i] = lines[i];
    list.orig = orig;
    return list;
}

// Copies the key into a QList so QTEST can compare it with a QList<int> column and print both on a
// mismatch.
QList<int> keyOf(const QuestionState &q) { return QList<int>(q.key.begin(), q.key.end()); }

} // namespace

class TestQuestionSetup : public QObject
{
    Q_OBJECT
private slots:
    void checks_data();
    void checks();
    void keys_data();
    void keys();
    void matchingDistinctFlag_data();
    void matchingDistinctFlag();
    void matchingListKeepsInnerEmptyLines();
    void answerOrderShuffledOnlyWhenAsked();
    void layout();
    void failedLoadKeepsEarlierSteps();
};

// Each row is a record's keys, the choice lines offered with it and the expected error, kept as
// int so the enum fits a test column.
void TestQuestionSetup::checks_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("error");

    using E = QuestionSetup::Error;
    // A valid status and a description longer than two characters; most rows start from this and
    // add CNT, FLG and RES or SOOTV.
    const QString ok = u"STS=+\nVPR=Вопрос\n"_qs;
    const QStringList two{u"a"_qs, u"b"_qs};
    QTest::newRow("R valid") << ok + "CNT=3\nFLG=R\nRES=NVNNNNNN\n" << two << int(E::None);
    // Only the description differs from the valid R row, so a two-character VPR alone yields
    // Description.
    QTest::newRow("description of two characters") << "STS=+\nVPR=ab\nCNT=3\nFLG=R\nRES=VNNNNNNN\n"
                                                   << two << int(E::Description);
    QTest::newRow("reserve status") << "STS=-\nVPR=abc\nCNT=3\nFLG=R\nRES=VNNNNNNN\n" << two << int(E::Status);
    QTest::newRow("no answer count") << ok + "FLG=R\nRES=VNNNNNNN\n" << two << int(E::Count);
    QTest::newRow("nine answers") << ok + "CNT=9\nFLG=F\nRES=VNNNNNNN\n" << two << int(E::Count);
    QTest::newRow("unknown kind") << ok + "CNT=3\nFLG=-\nRES=VNNNNNNN\n" << two << int(E::Kind);
    QTest::newRow("R with one answer") << ok + "CNT=1\nFLG=R\nRES=VNNNNNNN\n" << two << int(E::TooFewAnswers);
    QTest::newRow("F with one answer") << ok + "CNT=1\nFLG=F\nRES=VNNNNNNN\n" << two << int(E::TooFewAnswers);
    // R and F need at least two answers, while a matching record with one answer is accepted.
    QTest::newRow("S with one answer is valid") << ok + "CNT=1\nFLG=S\nSOOTV=1NNNNNNN\n" << two << int(E::None);
    QTest::newRow("S with one non-empty line") << ok + "CNT=2\nFLG=S\nSOOTV=01NNNNNN\n"
                                               << QStringList{u"a"_qs} << int(E::TooFewLines);
    // A matching record takes its marks from SOOTV, so leaving it out fails like the seven-letter
    // RES below.
    QTest::newRow("S without SOOTV") << ok + "CNT=2\nFLG=S\n" << two << int(E::MarksLength);
    QTest::newRow("RES of seven letters") << ok + "CNT=2\nFLG=F\nRES=VNNNNNN\n" << two << int(E::MarksLength);
    QTest::newRow("F without a correct answer") << ok + "CNT=2\nFLG=F\nRES=NNNNNNNN\n" << two << int(E::NoCorrect);
    // R allows exactly one V mark, while the same marks under F just below load.
    QTest::newRow("R with two correct answers") << ok + "CNT=3\nFLG=R\nRES=VNVNNNNN\n" << two << int(E::SeveralCorrect);
    QTest::newRow("F with two correct answers") << ok + "CNT=3\nFLG=F\nRES=VNVNNNNN\n" << two << int(E::None);
    // Typing needs no RES and no answer count of its own.
    QTest::newRow("V with any count") << ok + "CNT=5\nFLG=V\n" << QStringList() << int(E::None);
    QTest::newRow("Z without words still loads") << ok + "CNT=1\nFLG=Z\n" << QStringList() << int(E::None);
}

void TestQuestionSetup::checks()
{
    QFETCH(QString, keys);
    QFETCH(QStringList, lines);
    // No row shuffles, so the clock only has to be there; the result of load is cast to int to
    // match the error column.
    FixedClock clock;
    QuestionState q;
    QTEST(int(QuestionSetup::load(q, record(keys), choices(lines), false, clock)), "error");
}

void TestQuestionSetup::keys_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("answerCount");
    QTest::addColumn<QList<int>>("key");

    const QString ok = u"STS=+\nVPR=Вопрос\n"_qs;
    // An F record counts a mark beyond its answers too; it can then never be answered right.
    QTest::newRow("F marks") << ok + "CNT=4\nFLG=F\nRES=VNNNNVNN\n" << 4 << QList<int>{1, 0, 0, 0, 0, 1, 0, 0};
    // Each SOOTV character stands for its code minus that of '0': ':' to '?' give 10 to 15, and
    // 'N' gives 78 − 48 = 30, the value an unset answer gets in the next row.
    QTest::newRow("S lines 10..15, 0, 1") << ok + "CNT=8\nFLG=S\nSOOTV=:;<=>?01\n"
                                          << 8 << QList<int>{10, 11, 12, 13, 14, 15, 0, 1};
    QTest::newRow("S unset answer") << ok + "CNT=2\nFLG=S\nSOOTV=1NNNNNNN\n"
                                    << 2 << QList<int>{1, 30, 30, 30, 30, 30, 30, 30};
    // Typing records keep one answer whatever CNT says and fill all eight key places with 9.
    QTest::newRow("V ignores RES") << ok + "CNT=4\nFLG=V\nRES=VVVV\n" << 1 << QList<int>(8, 9);
    QTest::newRow("Z") << ok + "CNT=1\nFLG=Z\n" << 1 << QList<int>(8, 9);
}

void TestQuestionSetup::keys()
{
    QFETCH(QString, keys);
    FixedClock clock;
    QuestionState q;
    // Two lines are enough here, since the matching rows load even when their key names lines past
    // them.
    const ChoiceList list = choices({u"a"_qs, u"b"_qs});
    QCOMPARE(QuestionSetup::load(q, record(keys), list, false, clock), QuestionSetup::Error::None);
    QTEST(q.answerCount, "answerCount");
    QTEST(keyOf(q), "key");
    // After a good load every answer is shown and has one place in the order.
    QCOMPARE(q.shown, q.answerCount);
    QCOMPARE(q.order.size(), q.answerCount);
}

void TestQuestionSetup::matchingDistinctFlag_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("sootv");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("strict");

    // In these rows strict holds when the first count key places name different lines, there is
    // more than one answer and no fewer lines than answers.
    QTest::newRow("distinct key keeps the check") << 3 << "012NNNNN" << 4 << true;
    // The record's own key repeats a line: repeated choices must be accepted.
    QTest::newRow("repeated line in the key") << 3 << "011NNNNN" << 4 << false;
    // With two answers only "01" is read, so the repeated 1 in the third place does not count.
    QTest::newRow("repeat beyond the answers does not matter") << 2 << "011NNNNN" << 4 << true;
    QTest::newRow("fewer lines than answers") << 4 << "0123NNNN" << 3 << false;
    QTest::newRow("one answer") << 1 << "0NNNNNNN" << 4 << false;
}

void TestQuestionSetup::matchingDistinctFlag()
{
    QFETCH(int, count);
    QFETCH(QString, sootv);
    QFETCH(int, lines);
    QStringList list;
    for (int i = 0; i < lines; ++i)
        list.append(u"строка "_qs + QString::number(i));
    FixedClock clock;
    QuestionState q;
    // Every row passes orig as true with its generated lines.
    const QString keys = QStringLiteral("STS=+\nVPR=abc\nFLG=S\nCNT=%1\nSOOTV=%2\n").arg(count).arg(sootv);
    QCOMPARE(QuestionSetup::load(q, record(keys), choices(list, true), false, clock), QuestionSetup::Error::None);
    QTEST(q.strict, "strict");
}

void TestQuestionSetup::matchingListKeepsInnerEmptyLines()
{
    // Lines 1, empty, 3: every list offers three items, the second one empty.
    FixedClock clock;
    QuestionState q;
    QCOMPARE(QuestionSetup::load(q, record(u"STS=+\nVPR=abc\nFLG=S\nCNT=2\nSOOTV=02NNNNNN\n"_qs),
                                 choices({u"один"_qs, QString(), u"три"_qs}), false, clock),
             QuestionSetup::Error::None);
    // The empty middle line keeps its place, so the third line keeps the index 2 that the key "02"
    // names.
    QCOMPARE(q.offeredLines(), (QStringList{u"один"_qs, QString(), u"три"_qs}));
    QCOMPARE(q.listsShown, 2);
}

void TestQuestionSetup::answerOrderShuffledOnlyWhenAsked()
{
    const QuestionRecord r = record(u"STS=+\nVPR=abc\nFLG=F\nCNT=4\nRES=VNNNNNNN\n"_qs);
    FixedClock clock;
    QuestionState q;
    // The numbers are queued before the unshuffled load, yet the shuffled load still gets all
    // four, so a load with shuffling off draws none.
    clock.queueRandom({3, 0, 0, 1});
    QuestionSetup::load(q, r, ChoiceList(), false, clock);
    QCOMPARE(q.order, (QList<int>{1, 2, 3, 4}));
    // i=0 with 3, i=1 with 0, i=2 with 0, i=3 with 1: 1234 -> 4231 -> 2431 -> 3421 -> 3124.
    QuestionSetup::load(q, r, ChoiceList(), true, clock);
    QCOMPARE(q.order, (QList<int>{3, 1, 2, 4}));
    // A single typing box has nothing to shuffle and draws no number.
    clock.queueRandom({1});
    QuestionSetup::load(q, record(u"STS=+\nVPR=abc\nFLG=V\nCNT=1\n"_qs), ChoiceList(), true, clock);
    QCOMPARE(q.order, QList<int>{1});
    // The 1 queued before the typing load is still the first number drawn.
    QCOMPARE(clock.random(10), 1);
}

void TestQuestionSetup::layout()
{
    FixedClock clock;
    QuestionState q;
    QuestionSetup::load(q, record(u"STS=+\nVPR=abc\nFLG=S\nCNT=2\nSOOTV=01NNNNNN\nHEI0=600\nHEI1=60\nHEI2=5\n"_qs),
                        choices({u"a"_qs, u"b"_qs}), false, clock);
    int bevel = 0;
    // bevel receives the bottom edge of the answer group.
    const auto places = q.layout(21, &bevel);
    QCOMPARE(places.size(), 2);
    // Answer 1: 60 high, the box above its list (21 + 1); answer 2 falls back to 40.
    QCOMPARE(places[0].top, 8);
    QCOMPARE(places[0].boxHeight, 38);
    QCOMPARE(places[0].listTop, 46);
    // Matching answers are 6 apart, so the second starts at 8 + 60 + 6 = 74, and its box is 40 −
    // 22 = 18 high since HEI2 5 is not used.
    QCOMPARE(places[1].top, 8 + 60 + 6);
    QCOMPARE(places[1].boxHeight, 18);
    QCOMPARE(bevel, 74 + 40 + 6 - 2);
    // HEI0 600 puts the group out of bounds: 160 plus the frame.
    QCOMPARE(q.questionHeight(20), 180);

    QuestionSetup::load(q, record(u"STS=+\nVPR=abc\nFLG=R\nCNT=2\nRES=VNNNNNNN\nHEI0=100\nHEI2=500\n"_qs), ChoiceList(),
                        false, clock);
    const auto radio = q.layout(21, &bevel);
    // Radio answers are 2 apart and the first keeps the default 40, so the second starts at 50.
    QCOMPARE(radio[1].top, 8 + 40 + 2);
    // Without a list the whole height of 500 is the box, and listTop is -1.
    QCOMPARE(radio[1].boxHeight, 500);
    QCOMPARE(radio[1].listTop, -1);
    // The second answer ends at 50 + 500; the bevel lies 2 + 2 below it: 554.
    QCOMPARE(bevel, 50 + 502 + 2);
    // HEI0 100 is in bounds and is used as it stands: 100 + 20.
    QCOMPARE(q.questionHeight(20), 120);
}

void TestQuestionSetup::failedLoadKeepsEarlierSteps()
{
    // A broken record is still judged by the window with whatever the load had set, so the
    // steps before the failed check must have happened and the later ones must not.
    FixedClock clock;
    QuestionState q;
    QuestionSetup::load(q, record(u"STS=+\nVPR=Первый\nFLG=F\nCNT=3\nRES=VNNNNNNN\n"_qs), ChoiceList(), false, clock);

    q.key.fill(0); // the window clears the key before every load
    const auto error = QuestionSetup::load(q, record(u"STS=+\nVPR=Второй\nFLG=R\nCNT=1\nRES=VNNNNNNN\n"_qs),
                                           ChoiceList(), false, clock);
    // The R record with one answer fails after its description and kind are stored but before its
    // answer count and key are.
    QCOMPARE(error, QuestionSetup::Error::TooFewAnswers);
    QCOMPARE(q.description, u"Второй"_qs);
    QCOMPARE(q.kind, QuestionKind::Radio);
    QCOMPARE(q.answerCount, 3); // the count of the question before
    // The key stays as the window cleared it: eight zeros.
    QCOMPARE(keyOf(q), QList<int>(8, 0));

    // A reserve status fails earlier still: the description is stored, but the kind of the record
    // before stays Radio.
    QCOMPARE(QuestionSetup::load(q, record(u"STS=-\nVPR=Третий\nFLG=S\nCNT=2\n"_qs), ChoiceList(), false, clock),
             QuestionSetup::Error::Status);
    QCOMPARE(q.kind, QuestionKind::Radio);
    QCOMPARE(q.description, u"Третий"_qs);
}

QTEST_GUILESS_MAIN(TestQuestionSetup)
#include "tst_questionsetup.moc"
