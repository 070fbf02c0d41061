// Covers the rules of the rich-text editor without its window: opening and entered heights, the
// matching line and its check, the description as saved, the list of changes with the typing-box
// warning, the description taken from the clipboard, the preview text and the part's file.
#include "editing/RichEditRules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace RichEditRules;

// Qt Test fixture for the editor's rules as plain functions, so they can be tested without opening
// the window.
class TestRichEditRules : public QObject
{
    Q_OBJECT
private slots:
    void openingHeight_data();
    void openingHeight();
    void enteredHeight_data();
    void enteredHeight();
    void matchingLine_data();
    void matchingLine();
    void checkMatching_data();
    void checkMatching();
    void description_data();
    void description();
    void changeList_data();
    void changeList();
    void clipboardDescription_data();
    void clipboardDescription();
    void texts();
    void partFileFoundInAnyCase();
};

// Stored heights from 12 to 500 are kept. Outside that range a question opens at 160 and an answer
// at 40. For example, 11 and 600 give 40 for an answer, and 501 gives 160 for a question.
void TestRichEditRules::openingHeight_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("height");
    QTest::newRow("answer 600 opens at 40") << 600 << 3 << 40;
    QTest::newRow("question 0 opens at 160") << 0 << 0 << 160;
    QTest::newRow("answer 11") << 11 << 1 << 40;
    QTest::newRow("answer 12 kept") << 12 << 1 << 12;
    QTest::newRow("question 500 kept") << 500 << 0 << 500;
    QTest::newRow("question 501") << 501 << 0 << 160;
}

void TestRichEditRules::openingHeight()
{
    QFETCH(int, stored);
    QFETCH(int, part);
    QFETCH(int, height);
    QCOMPARE(RichEditRules::openingHeight(stored, part), height);
}

void TestRichEditRules::enteredHeight_data()
{
    // An entry is accepted only as a whole number from 12 to 500 after blanks are trimmed.
    // Otherwise there is no value, and value_or turns that into 0.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("height"); // 0: nothing applied
    QTest::newRow("7 refused") << u"7"_qs << 0;
    QTest::newRow("501 refused") << u"501"_qs << 0;
    QTest::newRow("12") << u"12"_qs << 12;
    QTest::newRow("500") << u"500"_qs << 500;
    QTest::newRow("blanks around") << u"  75 "_qs << 75;
    QTest::newRow("not a number") << u"7x"_qs << 0;
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("negative") << u"-40"_qs << 0;
}

void TestRichEditRules::enteredHeight()
{
    QFETCH(QString, entry);
    QFETCH(int, height);
    QCOMPARE(RichEditRules::enteredHeight(entry).value_or(0), height);
}

void TestRichEditRules::matchingLine_data()
{
    QTest::addColumn<QString>("sootv");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("line");
    QTest::newRow("? is line 16") << u"NN?NNNNN"_qs << 3 << 15;
    QTest::newRow("0") << u"0NNNNNNN"_qs << 1 << 0;
    QTest::newRow(": is line 11") << u"NNNNNNN:"_qs << 8 << 10;
    // 'N', an unknown character, or k past the end of the string gives -1.
    QTest::newRow("N") << u"0NNNNNNN"_qs << 2 << -1;
    QTest::newRow("other character") << u"NNNN@NNN"_qs << 5 << -1;
    QTest::newRow("short string") << u"NN"_qs << 4 << -1;
}

void TestRichEditRules::matchingLine()
{
    QFETCH(QString, sootv);
    QFETCH(int, k);
    QFETCH(int, line);
    QCOMPARE(RichEditRules::matchingLine(sootv, k), line);
    // Writing the line back into an all-N string must yield the same character at position k - 1.
    if (line >= 0)
        QCOMPARE(withMatchingLine(u"NNNNNNNN"_qs, k, line)[k - 1], sootv[k - 1]);
}

void TestRichEditRules::checkMatching_data()
{
    QTest::addColumn<int>("part");
    QTest::addColumn<bool>("panel");
    QTest::addColumn<QString>("sootv");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("selectedEmpty");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("ask");
    QTest::addColumn<QString>("sootvAfter");

    // For the question, or when the panel is absent, nothing is reported.
    QTest::newRow("question: nothing") << 0 << true << u"NN"_qs << -1 << false << false << false << u"NN"_qs;
    QTest::newRow("no panel: nothing") << 2 << false << u"NN"_qs << -1 << false << false << false << u"NN"_qs;
    QTest::newRow("line 16 kept: no change")
        << 3 << true << u"NN?NNNNN"_qs << 15 << false << false << false << u"NN?NNNNN"_qs;
    // A different line is reported as changed, but the returned string is still the input.
    QTest::newRow("other line: change") << 3 << true << u"NN?NNNNN"_qs << 1 << false << true << false << u"NN?NNNNN"_qs;
    // An empty selected line is a change and also asks the user. With no line selected (-1), it
    // only asks.
    QTest::newRow("empty line: change, ask")
        << 1 << true << u"NNNNNNNN"_qs << 4 << true << true << true << u"NNNNNNNN"_qs;
    QTest::newRow("no line: ask") << 1 << true << u"NNNNNNNN"_qs << -1 << false << false << true << u"NNNNNNNN"_qs;
    // A string shorter than eight characters is reset to eight N's and reported as changed.
    QTest::newRow("short string reset") << 2 << true << u"01"_qs << 1 << false << true << false << u"NNNNNNNN"_qs;
}

void TestRichEditRules::checkMatching()
{
    QFETCH(int, part);
    QFETCH(bool, panel);
    QFETCH(QString, sootv);
    QFETCH(int, selected);
    QFETCH(bool, selectedEmpty);
    QFETCH(bool, changed);
    QFETCH(bool, ask);
    QFETCH(QString, sootvAfter);
    const MatchingCheck c = RichEditRules::checkMatching(part, panel, sootv, selected, selectedEmpty);
    QCOMPARE(c.changed, changed);
    QCOMPARE(c.ask, ask);
    QCOMPARE(c.sootv, sootvAfter);
}

void TestRichEditRules::description_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("part");
    QTest::addColumn<QString>("saved");
    // A question needs at least three characters after trimming, while an answer needs one.
    // Anything shorter becomes the placeholder.
    const QString none = u"<НЕТ ОПИСАНИЯ>"_qs;
    QTest::newRow("empty question") << QString() << 0 << none;
    QTest::newRow("question of two characters") << u"ab"_qs << 0 << none;
    QTest::newRow("question of three") << u" abc "_qs << 0 << u"abc"_qs;
    QTest::newRow("answer of one character") << u"x"_qs << 2 << u"x"_qs;
    QTest::newRow("blank answer") << u"   "_qs << 2 << none;
}

void TestRichEditRules::description()
{
    QFETCH(QString, field);
    QFETCH(int, part);
    QFETCH(QString, saved);
    QCOMPARE(normalisedDescription(field, part), saved);
}

void TestRichEditRules::changeList_data()
{
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("description");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("text");
    QTest::addColumn<bool>("matching");
    QTest::addColumn<QString>("list");

    const QString warn = u"Внимание! Для типа \"Проверяемый ввод текста\", ПОЛЕ ВВОДА - пустое!\r\n"_qs;
    // Opened with description "Старое" and height 40.
    QTest::newRow("nothing") << 1 << int(AnswerKind::F) << u"Старое"_qs << 40 << false << false << QString();
    // Changes are listed in the fixed order description, height, text, matching, each phrase
    // ending in a blank.
    QTest::newRow("all four, in order") << 1 << int(AnswerKind::S) << u"Новое"_qs << 41 << true << true
                                        << u"Описание изменено. Высота изменена. Текст редактора изменен. "
                                           "Соответствия изменены. "_qs;
    QTest::newRow("height only") << 2 << int(AnswerKind::R) << u"Старое"_qs << 60 << false << false
                                 << u"Высота изменена. "_qs;
    // For answer 1 of a Z record, a changed text puts the typing-box warning first. With no change
    // the list stays empty, and for the question no warning appears.
    QTest::newRow("Z first answer: warning in front")
        << 1 << int(AnswerKind::Z) << u"Старое"_qs << 40 << true << false << warn + u"Текст редактора изменен. "_qs;
    QTest::newRow("Z first answer unchanged: nothing")
        << 1 << int(AnswerKind::Z) << u"Старое"_qs << 40 << false << false << QString();
    QTest::newRow("Z question: no warning")
        << 0 << int(AnswerKind::Z) << u"Старое"_qs << 40 << true << false << u"Текст редактора изменен. "_qs;
}

void TestRichEditRules::changeList()
{
    QFETCH(int, part);
    QFETCH(int, kind);
    QFETCH(QString, description);
    QFETCH(int, height);
    QFETCH(bool, text);
    QFETCH(bool, matching);
    QFETCH(QString, list);
    ChangeInput in;
    in.part = part;
    in.kind = AnswerKind(kind);
    in.description = description;
    in.initialDescription = u"Старое"_qs;
    in.height = height;
    // The stored description "Старое" and height 40 are the baseline. Only values that differ from
    // them are listed as changes.
    in.storedHeight = 40;
    in.textChanged = text;
    in.matchingChanged = matching;
    QCOMPARE(RichEditRules::changeList(in), list);
}

void TestRichEditRules::clipboardDescription_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("proposed");
    const QString a300(300, u'а');
    // Text longer than 255 characters is cut to 252 plus "...", which is 255 in all. Exactly 255
    // is kept.
    QTest::newRow("300 characters: 252 and dots") << a300 << QString(252, u'а') + u"..."_qs;
    QTest::newRow("256 characters: cut") << QString(256, u'б') << QString(252, u'б') + u"..."_qs;
    QTest::newRow("255 characters: kept") << QString(255, u'в') << QString(255, u'в');
    // Trimming comes first, so the surrounding blanks and CR LF do not count toward the 255.
    QTest::newRow("trimmed before counting") << u"  "_qs + QString(255, u'г') + u"\r\n"_qs << QString(255, u'г');
    // CR and LF each become a blank, so one line break gives two blanks, and a tab gives one.
    QTest::newRow("line breaks and tabs become blanks") << u"раз\r\nдва\tтри"_qs << u"раз  два три"_qs;
}

void TestRichEditRules::clipboardDescription()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, proposed);
    QCOMPARE(RichEditRules::clipboardDescription(clipboard), proposed);
}

void TestRichEditRules::texts()
{
    // A question shows a two-digit number. An answer shows its part and the record number.
    QCOMPARE(statText(7, 0), u"Вопрос: 07"_qs);
    QCOMPARE(statText(12, 3), u"Ответ: 3 (вопр.12)"_qs);
    QCOMPARE(windowCaption(u"/t/01_Vopr.rtf"_qs), u"Редактор файла: /t/01_Vopr.rtf"_qs);
    // The hint separates the phrase from the path with a lone CR.
    QCOMPARE(saveHint(u"/t/01_Vopr.rtf"_qs), u"Сохранить изменения описания, высоты и в файле:\r/t/01_Vopr.rtf"_qs);
    // The preview trims the text and turns each ® into CR LF.
    QCOMPARE(previewText(u"  Первая®Вторая  "_qs), u"Первая\r\nВторая"_qs);
    QCOMPARE(favouriteHint(75, false), u"Избранная высота = 75\r\n• Запомнить текущую высоту: Shift + клик"_qs);
    // A lone "-" means no description, while "- x" is kept as written.
    QCOMPARE(descriptionFromPanel(u"-"_qs), QString());
    QCOMPARE(descriptionFromPanel(u"- x"_qs), u"- x"_qs);
}

// A folder copied from Windows may name the files in other letter case: the editor must load
// and overwrite that file rather than write a second one beside it.
void TestRichEditRules::partFileFoundInAnyCase()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    // With no file present, the name is built in its usual case.
    QCOMPARE(partTextPath(folder, 1, 0), folder + u"01_Vopr.rtf"_qs);
    QFile f(folder + u"01_OTV2.RTF"_qs);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    // An existing file is found whatever its case, and its real name is returned.
    QCOMPARE(partTextPath(folder, 1, 2), folder + u"01_OTV2.RTF"_qs);
    // An absent answer 3 again gets the usual case.
    QCOMPARE(partTextPath(folder, 1, 3), folder + u"01_Otv3.rtf"_qs);
}

QTEST_GUILESS_MAIN(TestRichEditRules)
#include "tst_richeditrules.moc"
