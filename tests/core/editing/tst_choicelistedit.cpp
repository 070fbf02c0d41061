// Covers the matching list / check words rules: replacing and deleting lines with their refusals,
// the import number box, the minimum of lines, and the save that compacts the lines into STV0..
// and writes the keys after them empty.
#include "Fixture.h"

#include "editing/ChoiceListEdit.h"
#include "files/IniFile.h"
#include "files/TestFolder.h"

#include <QTemporaryDir>
#include <QtTest>

class TestChoiceListEdit : public QObject
{
    Q_OBJECT
private slots:
    void replaceLine_data();
    void replaceLine();
    void deleteLineMovesUp();
    void importNumber_data();
    void importNumber();
    void saveRefusal_data();
    void saveRefusal();
    void saveCompacts_data();
    void saveCompacts();
    void saveKeepsOtherSections();
    void importTakesStoredLinesUncut();
};

// Builds the sixteen-line list the editor works on, with every line empty except the given
// index/text pairs.
static QStringList lines16(std::initializer_list<std::pair<int, QString>> filled)
{
    QStringList lines(16);
    for (const auto &[i, text] : filled)
        lines[i] = text;
    return lines;
}

void TestChoiceListEdit::replaceLine_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("line");

    // The trimmed entry is 250 characters: 199 ж, a blank, then 50 я. Its first 200 characters end
    // with that blank, and the expected line of 199 ж shows the blank is trimmed off too.
    const QString long250 = u"  "_qs + QString(199, u'ж') + u" "_qs + QString(50, u'я');
    // Selection −1 means no line is chosen, and that refusal comes before any check of the entry.
    QTest::newRow("no line selected") << -1 << u"Париж"_qs << u"Ошибка! Выберите строку в списке"_qs << QString();
    QTest::newRow("blanks only") << 2 << u"   "_qs << u"Ошибка! Пустая строка"_qs << QString();
    QTest::newRow("same as the line after trimming")
        << 0 << u"  Москва "_qs << u"Не найдено изменений для выделенной строки"_qs << QString();
    QTest::newRow("new text trimmed") << 1 << u"  Рим  "_qs << QString() << u"Рим"_qs;
    QTest::newRow("250 characters keep the first 200, trimmed") << 1 << long250 << QString() << QString(199, u'ж');
}

void TestChoiceListEdit::replaceLine()
{
    QFETCH(int, selected);
    QFETCH(QString, entry);
    QFETCH(QString, refusal);
    QFETCH(QString, line);
    const QStringList lines = lines16({{0, u"Москва"_qs}});
    QCOMPARE(ChoiceListEdit::replaceRefusal(lines, selected, entry), refusal);
    // The cleaned line is compared only when the replacement is accepted.
    if (refusal.isEmpty())
        QCOMPARE(ChoiceListEdit::cleanEntry(entry), line);
}

void TestChoiceListEdit::deleteLineMovesUp()
{
    QStringList lines = lines16({{0, u"a"_qs}, {1, u"b"_qs}, {2, u"c"_qs}, {15, u"p"_qs}});
    ChoiceListEdit::deleteLine(lines, 1);
    QCOMPARE(lines.size(), 16);
    QCOMPARE(lines[0], u"a"_qs);
    QCOMPARE(lines[1], u"c"_qs);
    QCOMPARE(lines[14], u"p"_qs);
    QCOMPARE(lines[15], QString());
}

void TestChoiceListEdit::importNumber_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("number");
    QTest::newRow("another record") << u"7"_qs << 7;
    QTest::newRow("blanks around") << u" 12 "_qs << 12;
    // The current record's number (5 here) and anything outside 1..99 or non-numeric return 0,
    // which marks a beep.
    QTest::newRow("own number beeps") << u"5"_qs << 0;
    QTest::newRow("0 beeps") << u"0"_qs << 0;
    QTest::newRow("100 beeps") << u"100"_qs << 0;
    QTest::newRow("not a number beeps") << u"пять"_qs << 0;
}

void TestChoiceListEdit::importNumber()
{
    QFETCH(QString, entry);
    QFETCH(int, number);
    QCOMPARE(ChoiceListEdit::importNumber(entry, 5), number);
    // The prompt gives the range and excludes the current record's number.
    QCOMPARE(ChoiceListEdit::importPrompt(5), u"от 1 до 99, кроме 5"_qs);
}

void TestChoiceListEdit::saveRefusal_data()
{
    QTest::addColumn<bool>("checkWords");
    QTest::addColumn<int>("filled");
    QTest::addColumn<QString>("refusal");
    // Check words need at least one filled line; matching lists need at least two.
    QTest::newRow("one check word saves") << true << 1 << QString();
    QTest::newRow("no check word") << true << 0 << u"Ошибка! В списке должно быть не меньше 1 строки!"_qs;
    QTest::newRow("one matching line") << false << 1 << u"Ошибка! В списке должно быть не меньше 2 строк!"_qs;
    QTest::newRow("two matching lines save") << false << 2 << QString();
}

void TestChoiceListEdit::saveRefusal()
{
    QFETCH(bool, checkWords);
    QFETCH(int, filled);
    QFETCH(QString, refusal);
    QStringList lines(16);
    for (int i = 0; i < filled; ++i)
        lines[i * 3] = u"строка"_qs;
    lines[1] = u"   "_qs; // blanks are no line: they are not written either
    QCOMPARE(ChoiceListEdit::saveRefusal(lines, checkWords), refusal);
}

void TestChoiceListEdit::saveCompacts_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("stored"); // STV0..STV15 after saving
    QTest::newRow("lines 1, 3 and 5") << lines16({{0, u"один"_qs}, {2, u"три"_qs}, {4, u"пять"_qs}})
                                      << lines16({{0, u"один"_qs}, {1, u"три"_qs}, {2, u"пять"_qs}});
    QTest::newRow("last line only") << lines16({{15, u"последняя"_qs}}) << lines16({{0, u"последняя"_qs}});
    QTest::newRow("all sixteen") << QStringList(16, u"x"_qs) << QStringList(16, u"x"_qs);
}

void TestChoiceListEdit::saveCompacts()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, stored);
    QTemporaryDir dir;
    const QString app = TestFolder::filePath(dir.path(), TestFolder::kAppIni);
    // Old lines everywhere: the save must overwrite every one of the sixteen keys.
    QString old = u"[04]\r\n"_qs;
    // Every STV key starts with an old value, so any key the save skips would still show "старая".
    for (int i = 0; i < 16; ++i)
        old += u"STV%1=старая %1\r\n"_qs.arg(i);
    QVERIFY(fixture::writeCp1251(app, old + u"STVORIG=0\r\n"_qs));

    // The boolean passed to save comes out as STVORIG: true writes 1 here, while false writes 0 in
    // the next test.
    QVERIFY(ChoiceListEdit::save(dir.path(), 4, lines, true));

    const IniFile ini(app);
    // Seventeen keys means STV0..STV15 plus STVORIG, each once. The save rewrites the old keys
    // rather than adding copies.
    QCOMPARE(ini.keys(u"04").size(), 17);
    for (int i = 0; i < 16; ++i) {
        // hasKey proves the trailing empty keys are written out as empty values, not removed.
        QVERIFY(ini.hasKey(u"04", u"STV"_qs + QString::number(i)));
        QCOMPARE(ini.readString(u"04", u"STV"_qs + QString::number(i)), stored[i]);
    }
    QCOMPARE(ini.readString(u"04", u"STVORIG"), u"1"_qs);
}

void TestChoiceListEdit::saveKeepsOtherSections()
{
    QTemporaryDir dir;
    const QString app = TestFolder::filePath(dir.path(), TestFolder::kAppIni);
    // These sections come before the record being saved and must survive byte for byte.
    const QString other = u"[DESC]\r\nDS1=Плохо\r\n[03]\r\nSTV0=Да\r\n"_qs;
    QVERIFY(fixture::writeCp1251(app, other));
    QVERIFY(ChoiceListEdit::save(dir.path(), 4, lines16({{0, u"Ёж"_qs}}), false));
    const QByteArray bytes = fixture::readAll(app);
    // Record 04 did not exist, so its section is added after the existing text, which stays the
    // file's prefix.
    QVERIFY(bytes.startsWith(cp1251::encode(other)));
    QVERIFY(bytes.contains(cp1251::encode(u"[04]\r\nSTV0=Ёж\r\nSTV1=\r\n"_qs)));
    // The new section ends with the empty STV15 followed by STVORIG.
    QVERIFY(bytes.endsWith("STV15=\r\nSTVORIG=0\r\n"));
}

void TestChoiceListEdit::importTakesStoredLinesUncut()
{
    QTemporaryDir dir;
    const QString long300 = QString(300, u'ф');
    QVERIFY(fixture::writeCp1251(TestFolder::filePath(dir.path(), TestFolder::kAppIni),
                                 u"[09]\r\nSTV0=  Лес\r\nSTV2="_qs + long300 + u"\r\nSTVORIG=1\r\n"_qs));
    const QStringList lines = ChoiceListEdit::importLines(dir.path(), 9);
    QCOMPARE(lines.size(), 16);
    QCOMPARE(lines[0], u"Лес"_qs); // profile values lose their blanks
    QCOMPARE(lines[1], QString());
    // Import keeps all 300 characters: the 200-character cut applies to typed entries, not to
    // stored lines.
    QCOMPARE(lines[2], long300);
    // The record number in the message is written with two digits.
    QCOMPARE(ChoiceListEdit::importedMessage(9), u"Импортированы соответствия из вопроса номер 09"_qs);
}

QTEST_GUILESS_MAIN(TestChoiceListEdit)
#include "tst_choicelistedit.moc"
