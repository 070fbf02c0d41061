// Covers book.ini: reading with its defaults, writing and erasing sections, the questions
// asked before saving and restoring, the bookmark information text, the quote data, and the
// captions of the five current bookmarks.
#include "Fixture.h"
#include "viewer/Bookmarks.h"
#include "viewer/CurrentBookmarks.h"

#include <QTemporaryDir>
#include <QtTest>

// Each slot gets its own temporary folder, made fresh by init, so the book.ini and the files
// written by one slot never reach the next.
class TestBookmarks : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void readsWithDefaults();
    void writeEraseKeepOtherSections();
    void saveQuestionWarnings_data();
    void saveQuestionWarnings();
    void restoreQuestions_data();
    void restoreQuestions();
    void infoText();
    void quote();
    void currentCaptions();

private:
    // Held through a pointer so init can replace it before every slot; resetting it destroys the
    // previous QTemporaryDir, which by default deletes its folder.
    std::unique_ptr<QTemporaryDir> m_tmp;
    QString dir() const { return m_tmp->path() + u'/'; }
    // Writes a one-character file and returns its path, so a bookmark can point at a file that
    // exists; the save question and the info text treat existing and missing files differently.
    QString file(const QString &name) const
    {
        fixture::writeCp1251(dir() + name, "x");
        return dir() + name;
    }
};

// QtTest calls init before every test slot, so each slot starts with an empty folder.
void TestBookmarks::init() { m_tmp = std::make_unique<QTemporaryDir>(); }

void TestBookmarks::readsWithDefaults()
{
    // Section 2 has a negative POS and no DATE; section 3 has a POS that is not a number and a
    // DATE. The Cyrillic path checks that the file is decoded from Windows-1251.
    fixture::writeCp1251(dir() + "book.ini", u"[2]\r\nPATH=C:\\Отчёты\\a.rtf\r\nPOS=-5\r\n"
                                             u"[3]\r\nPATH=/x.rtf\r\nPOS=abc\r\nDATE=05.03.2024 9:07:03\r\n"_qs);
    const Bookmarks b(dir());
    // There is no [1] section, so reading bookmark 1 gives an unset entry rather than failing.
    QVERIFY(!b.read(1).isSet());
    const BookmarkEntry two = b.read(2);
    QCOMPARE(two.path, u"C:\\Отчёты\\a.rtf"_qs); // Windows-1251 on disk
    QCOMPARE(two.pos, 0); // negative reads as 0
    QCOMPARE(two.date, u"No Date"_qs);
    // The position "abc" reads as 0, the same as the negative one.
    QCOMPARE(b.read(3).pos, 0);
    QCOMPARE(b.read(3).date, u"05.03.2024 9:07:03"_qs);
}

void TestBookmarks::writeEraseKeepOtherSections()
{
    const Bookmarks b(dir());
    const QDateTime when(QDate(2024, 3, 5), QTime(9, 7, 3));
    QVERIFY(b.write(1, "/r/a.rtf", 12, when));
    // Section [10] shows as the auto-bookmark in infoText, as the infoText test shows.
    QVERIFY(b.write(Bookmarks::kAuto, "/r/b.rtf", 40, when));
    QVERIFY(b.erase(1));
    QVERIFY(!b.read(1).isSet());
    // Erasing removes the [1] header along with its keys, not just the values.
    QVERIFY(!fixture::readAll(b.filePath()).contains("[1]")); // the whole section goes
    const BookmarkEntry autoMark = b.read(Bookmarks::kAuto);
    QCOMPARE(autoMark.path, u"/r/b.rtf"_qs);
    QCOMPARE(autoMark.pos, 40);
    // The date is day.month.year, with the hour unpadded and the minutes and seconds padded:
    // 9:07:03.
    QCOMPARE(autoMark.date, u"05.03.2024 9:07:03"_qs);
}

void TestBookmarks::saveQuestionWarnings_data()
{
    QTest::addColumn<QString>("stored"); // "" none, "same", "other", "gone"
    QTest::addColumn<bool>("warning");
    QTest::addColumn<bool>("sameNote");
    QTest::newRow("empty section") << "" << false << false;
    QTest::newRow("same file") << "same" << true << true;
    // The stored path differs from the current one only in letter case. On a case-sensitive disk,
    // file() makes CUR.RTF as a second file, yet the pair still counts as the same file.
    QTest::newRow("same path in other letter case") << "case" << true << true;
    QTest::newRow("another file") << "other" << true << false;
    // If the stored file no longer exists, neither the warning nor the same-file note appears,
    // even though the section is set.
    QTest::newRow("file gone: no warning at all") << "gone" << false << false;
}

void TestBookmarks::saveQuestionWarnings()
{
    QFETCH(QString, stored);
    QFETCH(bool, warning);
    QFETCH(bool, sameNote);
    // The current file is created first, so it exists in every row.
    const QString current = file("Cur.rtf");
    const Bookmarks b(dir());
    if (stored == u"same")
        b.write(3, current, 1, QDateTime::currentDateTime());
    else if (stored == u"case") // "совпадают" ignores case (it once compared them exactly)
        b.write(3, file("CUR.RTF"), 1, QDateTime::currentDateTime());
    else if (stored == u"other")
        b.write(3, file("other.rtf"), 1, QDateTime::currentDateTime());
    else if (stored == u"gone")
        b.write(3, dir() + "gone.rtf", 1, QDateTime::currentDateTime());

    const QString q = b.saveQuestion(3, current);
    QVERIFY(q.startsWith(u"Сохранить данный файл/позицию курсора как закладку номер 3?"_qs));
    // The warning is set off with bare carriage returns, not CRLF.
    QCOMPARE(q.contains(u"\r\rВнимание! На этой закладке уже сохранен путь к файлу:\r"_qs), warning);
    QCOMPARE(q.endsWith(u"\r<путь к файлу старой закладки и путь текущего файла - совпадают>"_qs), sameNote);
}

void TestBookmarks::restoreQuestions_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("erase");
    QTest::addColumn<bool>("missing");
    QTest::addColumn<QString>("head");
    QTest::newRow("restore") << 4 << false << false << u"Восстановить закладку номер 4"_qs;
    QTest::newRow("erase") << 4 << true << false << u"УДАЛИТЬ закладку номер 4"_qs;
    // A missing file puts "<Файл не найден>" in front of the erase head.
    QTest::newRow("erase a lost file") << 4 << true << true << u"<Файл не найден> УДАЛИТЬ закладку номер 4"_qs;
    // For bookmark 10 the erase flag is ignored and the auto-bookmark head is used.
    QTest::newRow("auto-bookmark never erases") << 10 << true << false << u"Восстановить авто-закладку"_qs;
}

void TestBookmarks::restoreQuestions()
{
    QFETCH(int, n);
    QFETCH(bool, erase);
    QFETCH(bool, missing);
    QFETCH(QString, head);
    // Aggregate order is path, position, date.
    const BookmarkEntry e{"/r/a.rtf", 7, "No Date"};
    // The head is followed by "?" and then the file, position and date lines, each after a bare
    // \r.
    QCOMPARE(Bookmarks::restoreQuestion(n, e, erase, missing),
             head + u"?\rФайл: /r/a.rtf\rПозиция: 7\rДата сохранения: No Date"_qs);
}

void TestBookmarks::infoText()
{
    const Bookmarks b(dir());
    const QString present = file("a.rtf");
    b.write(2, present, 5, QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)));
    // Raw bytes are appended to give a [10] section whose file is missing, whose POS is negative
    // and which has no DATE. It reads as position 0 and "No Date".
    QFile f(b.filePath());
    QVERIFY(f.open(QIODevice::Append));
    f.write("[10]\r\nPATH=/gone.rtf\r\nPOS=-3\r\n");
    f.close();

    // Blocks are separated by a blank CRLF line, one block for each of bookmarks 1 to 10, whether
    // set or not.
    const QStringList blocks = b.infoText().split(u"\r\n\r\n"_qs);
    QCOMPARE(blocks.size(), 10);
    QCOMPARE(blocks.at(0), u"Закладка: 1\r\nНет закладки"_qs);
    QCOMPARE(blocks.at(1), u"Закладка: 2\r\n"_qs + present + u"\r\nПозиция: 5; Дата сохранения: 05.03.2024 9:07:03"_qs);
    // In the info text the missing-file prefix is in lower case, unlike the restore question.
    QCOMPARE(blocks.at(9), u"Авто-закладка:\r\n<файл не найден> /gone.rtf\r\nПозиция: 0; Дата сохранения: No Date"_qs);
}

void TestBookmarks::quote()
{
    // The quote data is the path, then CRLF, then "Pos: n; Date: …" in the bookmark date format.
    const QString data = Bookmarks::quoteData("/r/a.rtf", 33, QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)));
    QCOMPARE(data, u"/r/a.rtf\r\nPos: 33; Date: 05.03.2024 9:07:03"_qs);
    // The first argument is the selection length shown in parentheses; the data follows after a
    // blank CRLF line.
    QCOMPARE(Bookmarks::quoteQuestion(0, data),
             u"Копировать выделенный текст (длина = 0) в буфер обмена с добавлением информации для закладки?\r\n\r\n"_qs
                 + data);
}

void TestBookmarks::currentCaptions()
{
    // Nothing is set at first, so every caption reads "<не задана>".
    CurrentBookmarks c;
    QCOMPARE(c.caption(2), u"<не задана>"_qs);
    c.set(2, 1350);
    // The caption is the number, a colon, two spaces, then "pos." and the position.
    QCOMPARE(c.caption(2), u"2:  pos. 1350"_qs);
    c.set(5, 0);
    QVERIFY(c.isSet(5)); // position 0 is a set bookmark, not an unset one
    // clear unsets every bookmark at once.
    c.clear();
    QVERIFY(!c.isSet(2) && !c.isSet(5));
}

QTEST_GUILESS_MAIN(TestBookmarks)
#include "tst_bookmarks.moc"
