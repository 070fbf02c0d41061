// Covers the figures of the viewer's information box for a caret in a document, the typed
// caret position, and the background tint cycle with its own colour.
#include "viewer/BackgroundTint.h"
#include "viewer/TextInfo.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

class TestTextInfo : public QObject
{
    Q_OBJECT
private slots:
    void fields_data();
    void fields();
    void emptyDocument();
    void parsePosition_data();
    void parsePosition();
    void tintCycle();
    void ownColourAndRandom();
};

void TestTextInfo::fields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pos");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<QString>("curPos");
    QTest::addColumn<QString>("numStr");
    QTest::addColumn<QString>("curPosStr");
    QTest::addColumn<QString>("sel");
    QTest::addColumn<QString>("word");
    // 24 positions: 4+1, 7+1, 6+1 and 4. In the first row the caret at 15 is column 2 of "четыре",
    // and the character shown is "е" at 14, the one before the caret.
    const QString four = u"один\nдва три\nчетыре\nпять"_qs;
    // "три" starts at 5 + 4 = 9 in line 2; line 3 starts at 13.
    QTest::newRow("line 3 of 4") << four << 15 << 15 << "15 / 24" << u"3 / 4 • 75%"_qs << u"2 / 6 • е (229)"_qs << "0"
                                 << u"четыре"_qs;
    QTest::newRow("start of a line") << four << 13 << 13 << "13 / 24" << u"3 / 4 • 75%"_qs << "0 / 6"
                                     << "0" << u"четыре"_qs;
    // Anchor 9 and caret 12 select "три". The selection length is 3. The line and position follow
    // the caret, not the anchor, and column 7 of 7 shows "и" before the caret.
    QTest::newRow("selection") << four << 12 << 9 << "12 / 24" << u"2 / 4 • 50%"_qs << u"7 / 7 • и (232)"_qs << "3"
                               << u"три"_qs;
    // One line of three is 33.3%, shown as 33, while the next row's 66.7% shows as 67, so the
    // percentage is rounded to nearest.
    QTest::newRow("one line of three: rounded") << u"a\nb\nc"_qs << 0 << 0 << "0 / 5" << u"1 / 3 • 33%"_qs << "0 / 1"
                                                << "0"
                                                << "a";
    QTest::newRow("two of three: rounded up")
        << u"a\nb\nc"_qs << 3 << 3 << "3 / 5" << u"2 / 3 • 67%"_qs << "1 / 1 • b (98)"
        << "0"
        << "b";
    // The word around the caret keeps the bullet, and its number is 149 rather than its Unicode
    // value 8226.
    QTest::newRow("bullet has its code page number")
        << u"x•"_qs << 2 << 2 << "2 / 2" << u"1 / 1 • 100%"_qs << u"2 / 2 • • (149)"_qs << "0" << u"x•"_qs;
}

void TestTextInfo::fields()
{
    QFETCH(QString, text);
    QFETCH(int, pos);
    QFETCH(int, anchor);
    QTextDocument doc;
    doc.setPlainText(text);
    QTextCursor c(&doc);
    // The anchor is placed first and the caret is then moved with KeepAnchor; in the other order
    // the second call would collapse the selection.
    c.setPosition(anchor);
    c.setPosition(pos, QTextCursor::KeepAnchor);
    const TextInfo info = TextInfo::of(c);
    QTEST(info.curPosTxtAll, "curPos");
    QTEST(info.numStr, "numStr");
    QTEST(info.curPosStr, "curPosStr");
    QTEST(info.selTxt, "sel");
    QTEST(info.wordAtCur, "word");
}

void TestTextInfo::emptyDocument()
{
    QTextDocument doc;
    const TextInfo info = TextInfo::of(QTextCursor(&doc));
    QCOMPARE(info.curPosTxtAll, u"0 / 0"_qs);
    QCOMPARE(info.numStr, u"1 / 0"_qs); // no lines: no percentage
    QCOMPARE(info.curPosStr, u"0 / 0"_qs);
    QCOMPARE(info.wordAtCur, QString());
}

void TestTextInfo::parsePosition_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("pos");
    QTest::newRow("spaces around") << "  12 " << 12;
    QTest::newRow("zero") << "0" << 0;
    // Non-numbers, an empty string and a value past the int range all give -1, while a negative
    // number comes back unchanged.
    QTest::newRow("letters") << "abc" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("negative") << "-5" << -5;
    QTest::newRow("too big for an int") << "99999999999" << -1;
}

void TestTextInfo::parsePosition()
{
    QFETCH(QString, typed);
    QTEST(TextInfo::parsePosition(typed), "pos");
}

void TestTextInfo::tintCycle()
{
    BackgroundTint t;
    const QList<QColor> expected{QColor(228, 228, 202), QColor(224, 224, 220), QColor(188, 192, 171), Qt::white,
                                 QColor(228, 228, 202)};
    // With white on screen, the clicks pass through three tints and white, and the fifth click
    // starts over.
    for (const QColor &c : expected)
        QCOMPARE(t.plainClick(Qt::white), c);
}

void TestTextInfo::ownColourAndRandom()
{
    BackgroundTint t;
    t.plainClick(Qt::white); // step 1
    const QList<int> rolls{0, 127, 5};
    int next = 0;
    // Fixed rolls, handed out in turn, replace the random source; each call must ask for a bound
    // of 128.
    auto random = [&](int n) {
        // QCOMPARE returns from its function on failure, so it sits in a void lambda called at
        // once rather than in this int-returning one.
        [&] { QCOMPARE(n, 128); }();
        return rolls.at(next++ % rolls.size());
    };
    QCOMPARE(t.shiftClick(random), QColor(202, 206, 207)); // the own colour first
    QVERIFY(t.ownActive());
    // The first shift click took no rolls, so this is 128 plus 0, 127 and 5, each channel within
    // 128..255.
    QCOMPARE(t.shiftClick(random), QColor(128, 255, 133)); // then random light colours
    // A plain click keeps the colour on screen as the own colour and returns to step 1.
    QCOMPARE(t.plainClick(QColor(128, 255, 133)), QColor(228, 228, 202));
    QCOMPARE(t.step(), 1);
    QCOMPARE(t.shiftClick(random), QColor(128, 255, 133));
}

QTEST_GUILESS_MAIN(TestTextInfo)
#include "tst_textinfo.moc"
