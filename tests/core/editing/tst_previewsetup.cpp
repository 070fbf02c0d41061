// Covers what the preview takes from the editor panel: the answer count it opens with, the
// question state it lays out (stored order, heights outside 12..500 laid out as 40, matching
// lists with all their lines), its caption and hints, and the descriptions it shows.
#include "editing/PreviewSetup.h"

#include <QtTest>

class TestPreviewSetup : public QObject
{
    Q_OBJECT
private slots:
    void count_data();
    void count();
    void state();
    void caption_data();
    void caption();
    void descriptions();
};

void TestPreviewSetup::count_data()
{
    QTest::addColumn<QChar>("kind");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("shown");
    QTest::newRow("F 1 becomes 2") << QChar(u'F') << 1 << 2;
    QTest::newRow("R 1 becomes 2") << QChar(u'R') << 1 << 2;
    QTest::newRow("S 1 stays") << QChar(u'S') << 1 << 1;
    QTest::newRow("F 9 becomes 8") << QChar(u'F') << 9 << 8;
    QTest::newRow("S 0 becomes 1") << QChar(u'S') << 0 << 1;
    QTest::newRow("V is 1") << QChar(u'V') << 5 << 1;
    QTest::newRow("Z is 1") << QChar(u'Z') << 8 << 1;
}

void TestPreviewSetup::count()
{
    QFETCH(QChar, kind);
    QFETCH(int, count);
    QTEST(PreviewSetup::count(answerKindFromFlag(QString(kind)), count), "shown");
}

void TestPreviewSetup::state()
{
    PreviewInput in;
    in.number = 12;
    in.kind = AnswerKind::S;
    in.count = 3;
    in.heights = {600, 11, 600, 70, 501, 40, 40, 40, 40};
    in.lines = QStringList{u"Москва"_qs, QString(), u"Берлин"_qs};
    const QuestionState q = PreviewSetup::state(in);
    QCOMPARE(q.number, 12);
    QCOMPARE(q.kind, QuestionKind::Matching);
    QCOMPARE(q.shown, 3);
    QCOMPARE(q.listsShown, 3);
    QCOMPARE(q.order, (QList<int>{1, 2, 3}));
    QCOMPARE(q.heights[0], 600); // the question group's rule is the tester's (questionHeight)
    QCOMPARE(q.questionHeight(20), 180);
    QCOMPARE(q.heights[1], 40);
    QCOMPARE(q.heights[2], 40);
    QCOMPARE(q.heights[3], 70);
    QCOMPARE(q.heights[4], 40);
    QCOMPARE(q.choices.lines.size(), 16);
    // Laid out as the tester lays out S: 40 high with the list under the text, next one 46 lower.
    const QList<QuestionState::Place> places = q.layout(24);
    QCOMPARE(places[0].top, 8);
    QCOMPARE(places[0].boxHeight, 15);
    QCOMPARE(places[0].listTop, 23);
    QCOMPARE(places[1].top, 54);

    in.kind = AnswerKind::Z;
    in.count = 1;
    const QuestionState z = PreviewSetup::state(in);
    QVERIFY(z.typed());
    QVERIFY(z.verified);
    QCOMPARE(z.listsShown, 0);
    QCOMPARE(z.answerGroupCaption(), u"Введите ответ с клавиатуры:"_qs);
}

void TestPreviewSetup::caption_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("caption");
    QTest::newRow("points 5") << 5 << "Вопрос  7  из  99.  Баллов за ответ: 5";
    QTest::newRow("points 0") << 0 << "Вопрос  7  из  99";
    QTest::newRow("points -1") << -1 << "Вопрос  7  из  99";
}

void TestPreviewSetup::caption()
{
    QFETCH(int, points);
    QTEST(PreviewSetup::caption(7, points), "caption");
}

void TestPreviewSetup::descriptions()
{
    PreviewInput in;
    in.count = 2;
    in.descriptions = {u"Столицы\xAEЕвропы"_qs, u"Москва"_qs, u"Париж"_qs, u"Лишний"_qs};
    QCOMPARE(PreviewSetup::description(in, 0), u"Столицы\r\nЕвропы"_qs);
    QCOMPARE(PreviewSetup::allDescriptions(in),
             u"Вопрос:\r\nСтолицы\r\nЕвропы\r\n\r\nОтвет 1:\r\nМосква\r\n\r\nОтвет 2:\r\nПариж\r\n\r\n"_qs);
    QCOMPARE(PreviewSetup::descriptionCaption(0), u"Информация к текущему вопросу"_qs);
    QCOMPARE(PreviewSetup::descriptionCaption(3), u"Просмотр описания. Ответ 3"_qs);
    QCOMPARE(PreviewSetup::answerHint(2, 600), u"Ответ 2. Высота = 600"_qs);
    QCOMPARE(PreviewSetup::questionHint(140, 160), u"Высота вопроса: \rТекущая = 140\rВ настройках = 160"_qs);
}

QTEST_GUILESS_MAIN(TestPreviewSetup)
#include "tst_previewsetup.moc"
