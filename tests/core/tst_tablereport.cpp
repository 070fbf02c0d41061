// Covers the report of selected results-table rows: which lines a row gives by its group,
// result and grade, the CompID option, the fonts of the pieces, the text report equal to
// the rich-text report's text (also after an RTF round trip), the file name and saving.
#include "results/ResultsLog.h"
#include "RtfReader.h"
#include "RtfWriter.h"
#include "table/TableReport.h"

#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

namespace {

const QDateTime kNow(QDate(2026, 12, 14), QTime(9, 5, 31));

TableReport::Row row(const QString &group, const QString &result, const QString &grade)
{
    return TableReport::Row{u"07"_qs,
                            u"Иванов Пётр"_qs,
                            group,
                            u"Физика"_qs,
                            u"Оптика"_qs,
                            u"10/12"_qs,
                            u"7"_qs,
                            u"3"_qs,
                            u"1"_qs,
                            u"2"_qs,
                            u"05.03.2026 9:00:00/9:07:00, 7 мин"_qs,
                            result,
                            grade};
}

QString report(const TableReport::Row &r, bool withId = true)
{
    return TableReport::plainText(TableReport::compose({r}, withId, kNow));
}

} // namespace

class TestTableReport : public QObject
{
    Q_OBJECT
private slots:
    void wholeReportOfOneRow();
    void linesByRowKind_data();
    void linesByRowKind();
    void withoutCompId();
    void piecesTakeTheirFonts();
    void textReportEqualsRichText();
    void fileName();
    void savingNeverOverwrites();
};

// Pins the layout of a scored row with a group exactly, line by line.
void TestTableReport::wholeReportOfOneRow()
{
    const QString expected = u"\r\n"
                             "Идентификатор (CompID) Veritor:   07\r\n\r\n"
                             "Фамилия и имя:    Иванов Пётр\r\n"
                             "Группа (класс):    9А\r\n\r\n"
                             "Категория:    Физика\r\n"
                             "Название теста:    Оптика\r\n\r\n"
                             "Задано / всего вопросов:    10/12\r\n\r\n"
                             "Правильно:    7\r\n"
                             "Неправильно:    3 , из них пропущено:    1\r\n"
                             "Непроверяемый ввод с клавиатуры:    2\r\n\r\n"
                             "Длительность:    05.03.2026 9:00:00/9:07:00, 7 мин\r\n\r\n"
                             "Результативность (%), баллов набрано/максимум:    63%, 12/19\r\n"
                             "Оценка:    4\r\n"
                             "\r\n__________\r\n\r\n"
                             "Отчет составлен программой просмотра результатов для Veritor\r\n"
                             "Дата создания: 14.12.2026 9:05:31\r\n\r\n"_qs;
    QCOMPARE(report(row(u"9А"_qs, u"63%, 12/19"_qs, u"4"_qs)), expected);
}

// Each kind of row: what must be there, what must not, and that the blank lines standing
// in for a missing line keep every row the same height.
void TestTableReport::linesByRowKind_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("grade");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    QTest::addColumn<int>("extraLines"); // against a row scored by grade

    QTest::newRow("hand entry: blank lines in place of the group")
        << u"<ручн>"_qs << u"63%, 12/19"_qs << u"4"_qs
        << QStringList{u"Фамилия и имя:    Иванов Пётр\r\n\r\n\r\nКатегория:    Физика"_qs}
        << QStringList{u"Группа"_qs, u"<ручн>"_qs} << 0;
    QTest::newRow("unscored: no result and no grade line")
        << u"9А"_qs << u"-"_qs << u"-"_qs << QStringList{u"7 мин\r\n\r\n\r\n\r\n\r\n__________"_qs}
        << QStringList{u"Результативность"_qs, u"Оценка"_qs} << 0;
    QTest::newRow("sum of points: a result line, no grade line")
        << u"9А"_qs << u"63%, 12/19"_qs << u"-"_qs << QStringList{u"максимум:    63%, 12/19\r\n\r\n__________"_qs}
        << QStringList{u"Оценка"_qs} << -1;
}

void TestTableReport::linesByRowKind()
{
    QFETCH(QString, group);
    QFETCH(QString, result);
    QFETCH(QString, grade);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    QFETCH(int, extraLines);

    const QString text = report(row(group, result, grade));
    for (const QString &s : present)
        QVERIFY2(text.contains(s), qPrintable(s));
    for (const QString &s : absent)
        QVERIFY2(!text.contains(s), qPrintable(s));
    const QString graded = report(row(u"9А"_qs, u"63%, 12/19"_qs, u"4"_qs));
    QCOMPARE(text.count(u"\r\n"_qs), graded.count(u"\r\n"_qs) + extraLines);
}

void TestTableReport::withoutCompId()
{
    const QString text = report(row(u"9А"_qs, u"63%, 12/19"_qs, u"4"_qs), false);
    QVERIFY(!text.contains(u"CompID"_qs));
    QVERIFY(text.startsWith(u"\r\nФамилия и имя:    Иванов Пётр\r\n"_qs));
}

// Captions in font 1, values in font 2, the CompID caption and the rulers in font 3.
void TestTableReport::piecesTakeTheirFonts()
{
    std::array<ReportFont, TableOptions::kFonts> fonts{TableOptions::designFont(0), TableOptions::designFont(1),
                                                       TableOptions::designFont(2)};
    fonts[2].italic = true;
    QTextDocument doc;
    TableReport::write(&doc, TableReport::compose({row(u"9А"_qs, u"-"_qs, u"-"_qs)}, true, kNow), &fonts);

    auto formatAt = [&](const QString &text) {
        QTextCursor c = doc.find(text);
        return c.isNull() ? QTextCharFormat() : c.charFormat();
    };
    const QTextCharFormat caption = formatAt(u"Фамилия и имя:"_qs);
    QCOMPARE(caption.foreground().color(), QColor(128, 0, 0));
    QCOMPARE(caption.font().pointSize(), 10);
    QVERIFY(caption.font().bold());
    const QTextCharFormat value = formatAt(u"Иванов Пётр"_qs);
    QCOMPARE(value.foreground().color(), QColor(0, 128, 128));
    QCOMPARE(value.font().pointSize(), 12);
    const QTextCharFormat other = formatAt(u"Идентификатор"_qs);
    QCOMPARE(other.foreground().color(), QColor(0, 0, 128));
    QVERIFY(other.font().italic());
    QVERIFY(!value.font().italic());
}

// The text report of two rows holds the same text as the rich-text report, in the window
// and after the rich text has been saved as RTF and read back.
void TestTableReport::textReportEqualsRichText()
{
    const QVector<TableReport::Row> rows{row(u"<ручн>"_qs, u"-"_qs, u"-"_qs), row(u"9А"_qs, u"63%, 12/19"_qs, u"-"_qs)};
    const auto pieces = TableReport::compose(rows, true, kNow);
    const auto fonts = TableOptions().fonts;
    QTextDocument rich;
    TableReport::write(&rich, pieces, &fonts);
    QTextDocument plain;
    TableReport::write(&plain, pieces, nullptr);

    const QString text = TableReport::plainText(pieces);
    auto crlf = [](QString s) { return s.replace(u'\n', u"\r\n"_qs); };
    QCOMPARE(crlf(rich.toPlainText()), text);
    QCOMPARE(crlf(plain.toPlainText()), text);

    QTextDocument back;
    QCOMPARE(RtfReader().read(RtfWriter().write(&rich), &back), RtfError::None);
    QCOMPARE(crlf(back.toPlainText()), text);
}

void TestTableReport::fileName()
{
    QCOMPARE(TableReport::fileName(kNow, TableReport::Kind::Rtf), u"VQ2026-12-14_09-05-31.rtf"_qs);
    QCOMPARE(TableReport::fileName(QDateTime(QDate(987, 1, 2), QTime(23, 0, 7)), TableReport::Kind::Text),
             u"VQ0987-01-02_23-00-07.txt"_qs);
}

// A report saved twice within the same second: the second save leaves the first alone.
void TestTableReport::savingNeverOverwrites()
{
    QTemporaryDir home;
    const QString save = TableReport::ensureSaveFolder(home.path());
    QCOMPARE(save, home.filePath(u"Save"_qs));
    QVERIFY(QFileInfo(save).isDir());
    QCOMPARE(TableReport::ensureSaveFolder(home.path()), save);
    QVERIFY(TableReport::ensureSaveFolder(home.filePath(u"no/such"_qs)).isEmpty());

    const QString path = save + u"/"_qs + TableReport::fileName(kNow, TableReport::Kind::Text);
    QString error;
    QVERIFY(TableReport::writeNew(path, "first", &error));
    QVERIFY(!TableReport::writeNew(path, "second", &error));
    QVERIFY(error.isEmpty());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("first"));
}

QTEST_MAIN(TestTableReport)
#include "tst_tablereport.moc"
