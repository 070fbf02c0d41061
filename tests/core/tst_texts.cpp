// Covers the small text rules shared across the suite: plural endings, durations,
// folder names made from descriptions, and the date format.
#include "files/DateText.h"
#include "files/Translit.h"
#include "run/TestRun.h"

#include <QtTest>

class TestTexts : public QObject
{
    Q_OBJECT
private slots:
    void plural_data();
    void plural();
    void duration_data();
    void duration();
    void transliterate_data();
    void transliterate();
    void cleanFolderName_data();
    void cleanFolderName();
    void dates();
};

void TestTexts::plural_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("ending");
    // Rows are named after n through "%d". 1, 21, 101 and 111 take the empty ending, 2, 4 and 22
    // take "а", and 0, 5, 11, 12, 20 and 25 take "ов". So 11 and 12 break the last-digit rule,
    // while 111 follows it like 101.
    for (auto [n, e] : std::initializer_list<std::pair<int, const char16_t *>>{{0, u"ов"},
                                                                               {1, u""},
                                                                               {2, u"а"},
                                                                               {4, u"а"},
                                                                               {5, u"ов"},
                                                                               {11, u"ов"},
                                                                               {12, u"ов"},
                                                                               {20, u"ов"},
                                                                               {21, u""},
                                                                               {22, u"а"},
                                                                               {25, u"ов"},
                                                                               {101, u""},
                                                                               {111, u""}})
        QTest::addRow("%d", n) << n << QString::fromUtf16(e);
}

void TestTexts::plural()
{
    QFETCH(int, n);
    QTEST(TestRun::pluralEnding(n), "ending");
}

void TestTexts::duration_data()
{
    QTest::addColumn<int>("s");
    QTest::addColumn<QString>("text");
    QTest::newRow("seconds") << 5 << u"5 сек "_qs;
    QTest::newRow("zero") << 0 << u"0 сек "_qs;
    // Each unit is followed by one space, so units end up two spaces apart. Once a larger unit
    // appears, every smaller one is shown even when zero, as 60 gives "1 мин  0 сек ".
    QTest::newRow("minutes") << 125 << u"2 мин  5 сек "_qs;
    QTest::newRow("whole minute") << 60 << u"1 мин  0 сек "_qs;
    QTest::newRow("hours") << 3725 << u"1 час  2 мин  5 сек "_qs;
    QTest::newRow("whole hour") << 3600 << u"1 час  0 мин  0 сек "_qs;
}

void TestTexts::duration()
{
    QFETCH(int, s);
    QTEST(TestRun::durationText(s), "text");
}

void TestTexts::transliterate_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("created");
    // The proposed name is lower case, with blanks turned into underscores.
    QTest::newRow("plain") << u"Тест по физике"_qs << "test_po_fizike"
                           << "test_po_fizike";
    // The hard sign is dropped and "ё" becomes "jo", giving "objom"; the comma passes both steps.
    QTest::newRow("comma stays") << u"Объём, 7 класс"_qs << "objom,_7_klass"
                                 << "objom,_7_klass";
    // The colon is dropped while transliterating, but the point of "2.0" is only removed when the
    // folder name is cleaned.
    QTest::newRow("point removed on creation") << u"Ёлка: 2.0"_qs << "jolka_2.0"
                                               << "jolka_20";
    // The number sign becomes "-". The slash is dropped, leaving its two blanks as "__", and the
    // point after "ul" survives until cleaning.
    QTest::newRow("number sign and slash") << u"Подъезд № 5 / ул. Мира"_qs << "podezd_-_5__ul._mira"
                                           << "podezd_-_5__ul_mira";
    // Each guillemet turns into an underscore, unlike the slash above, and "Щ" becomes "shch".
    QTest::newRow("guillemets") << u"Щука «Речная»"_qs << "shchuka__rechnaja_"
                                << "shchuka__rechnaja_";
    QTest::newRow("latin capitals") << "HTML Test"
                                    << "html_test"
                                    << "html_test";
}

void TestTexts::transliterate()
{
    QFETCH(QString, description);
    QFETCH(QString, proposed);
    QCOMPARE(Translit::transliterate(description), proposed);
    // The cleaner gets the proposed name, not the description, following the path from a
    // description to the created folder.
    QTEST(Translit::cleanFolderName(proposed), "created");
}

void TestTexts::cleanFolderName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    // Outer blanks are trimmed and the point removed, while the letters and inner blanks stay.
    QTest::newRow("category with blanks and a point") << u"  Физика. 9 кл "_qs << u"Физика 9 кл"_qs;
    QTest::newRow("only forbidden characters") << " *?<>|\"/\\:. "
                                               << "";
    // The first 40 characters are 39 letters and a blank. Cutting comes before trimming, so the
    // blank is trimmed off and no "b" appears.
    QTest::newRow("cut to 40 then trimmed") << QString(39, 'a') + "  bbbbbbbbbb" << QString(39, 'a');
    QTest::newRow("50 characters") << QString(50, 'x') << QString(40, 'x');
}

void TestTexts::cleanFolderName()
{
    QFETCH(QString, typed);
    QTEST(Translit::cleanFolderName(typed), "name");
}

void TestTexts::dates()
{
    const QDateTime t(QDate(2026, 3, 5), QTime(9, 7, 2));
    // The hour has no leading zero, while day, month, minutes and seconds always have two digits;
    // the day folder puts the year first.
    QCOMPARE(DateText::dateTime(t), "05.03.2026 9:07:02");
    QCOMPARE(DateText::dayFolder(t.date()), "2026-03-05");
}

QTEST_GUILESS_MAIN(TestTexts)
#include "tst_texts.moc"
