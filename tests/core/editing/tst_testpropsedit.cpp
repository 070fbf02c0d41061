// Covers the test properties' rules: line marks of the comment, the stored comment, the labels
// of the analysis and save types, the reminder to set points, and which picture the main window
// shows for a picture type when files are missing or broken.
#include "Fixture.h"

#include "editing/TestPropsEdit.h"

#include <QTemporaryDir>
#include <QtTest>

// Checks the static rules of TestPropsEdit: cleaning and showing the comment, fixed labels, the
// save message, and the choice of picture for the main window.
class TestTestPropsEdit : public QObject
{
    Q_OBJECT
private slots:
    void comment_data();
    void comment();
    void labels();
    void saveTypeSaved_data();
    void saveTypeSaved();
    void showPicture_data();
    void showPicture();
};

// '®' marks a line break in the stored comment and is kept; only lineBreaks() turns it into CR LF
// for display.
void TestTestPropsEdit::comment_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("blanks around are trimmed")
        << u"  Не перемешивать  "_qs << u"Не перемешивать"_qs << u"Не перемешивать"_qs;
    QTest::newRow("line marks stay stored, show as breaks")
        << u"Строка 1®Строка 2®"_qs << u"Строка 1®Строка 2®"_qs << u"Строка 1\r\nСтрока 2\r\n"_qs;
    QTest::newRow("600 characters keep 510") << QString(600, u'к') << QString(510, u'к') << QString(510, u'к');
    // 505 letters, six blanks and "x" make 512 characters; cutting to 510 leaves 505 letters and
    // five blanks, which the trim then removes.
    QTest::newRow("cut first, then trimmed")
        << QString(505, u'к') + u"      x"_qs << QString(505, u'к') << QString(505, u'к');
}

void TestTestPropsEdit::comment()
{
    QFETCH(QString, entry);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    const QString kept = TestPropsEdit::cleanComment(entry);
    QCOMPARE(kept, stored);
    // The display form is derived from the stored form, so the stored '®' marks are what become
    // breaks.
    QCOMPARE(TestPropsEdit::lineBreaks(kept), shown);
}

void TestTestPropsEdit::labels()
{
    const QStringList analysis{u"Нет разбора"_qs, u"Неполный разбор"_qs, u"Полный разбор"_qs, u"Подробный разбор"_qs};
    for (int t = 0; t < 4; ++t)
        QCOMPARE(TestPropsEdit::analysisLabel(t), analysis[t]);
    // A type out of the range 0..3 falls back to the label of type 0.
    QCOMPARE(TestPropsEdit::analysisLabel(7), u"Нет разбора"_qs);
    QCOMPARE(TestPropsEdit::saveTypeCaption(5), u"Только итог"_qs);
    QCOMPARE(TestPropsEdit::saveTypeCaption(9), u"Станд, набр. баллы, итог"_qs);
    QCOMPARE(TestPropsEdit::saveTypeCaption(12), u"Ручное сохранение"_qs);
    // The question is phrased from the current state: true asks to clear the flag, false asks to
    // set it.
    QCOMPARE(TestPropsEdit::dopInfQuestion(true), u"Снять флажок дополнительной информации для данного теста?"_qs);
    QCOMPARE(TestPropsEdit::dopInfQuestion(false),
             u"Установить флажок дополнительной информации для данного теста?"_qs);
}

// The reminder to set up point counting is added only when there are no points and the save type
// is 4 or 5.
void TestTestPropsEdit::saveTypeSaved_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("reminder");
    QTest::newRow("type 5 without points") << 0 << 5 << true;
    QTest::newRow("type 4 without points") << 0 << 4 << true;
    QTest::newRow("type 3 without points") << 0 << 3 << false;
    QTest::newRow("type 9 with sums") << 2 << 9 << false;
}

void TestTestPropsEdit::saveTypeSaved()
{
    QFETCH(int, points);
    QFETCH(int, type);
    QFETCH(bool, reminder);
    // The reminder joins the confirmation with a lone CR, not CR LF.
    QCOMPARE(TestPropsEdit::saveTypeSaved(points, type),
             reminder ? u"Изменения сохранены\rУстановите подсчет баллов."_qs : u"Изменения сохранены"_qs);
}

// programFile and testFile are "jpeg" for a valid picture, "broken" for a non-image file, and
// empty for no file.
void TestTestPropsEdit::showPicture_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("programFile"); // what Image.jpg of the program folder holds
    QTest::addColumn<QString>("testFile"); // of the test folder
    QTest::addColumn<int>("shownType");
    QTest::addColumn<QString>("name");
    QTest::newRow("standard present") << 1 << u"jpeg"_qs << QString() << 1 << u"Стандартный"_qs;
    QTest::newRow("own present") << 2 << QString() << u"jpeg"_qs << 2 << u"Собственный"_qs;
    // An own type with no own file falls back to the built-in picture, even when a standard one
    // exists.
    QTest::newRow("own missing shows built-in") << 2 << u"jpeg"_qs << QString() << 0 << u"Встроенный"_qs;
    QTest::newRow("own unreadable shows built-in") << 2 << QString() << u"broken"_qs << 0 << u"Встроенный"_qs;
    // Type 3 always shows the built-in picture, even when both files are present.
    QTest::newRow("type 3 is built-in") << 3 << u"jpeg"_qs << u"jpeg"_qs << 0 << u"Встроенный"_qs;
}

void TestTestPropsEdit::showPicture()
{
    QFETCH(int, type);
    QFETCH(QString, programFile);
    QFETCH(QString, testFile);
    QFETCH(int, shownType);
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString program = dir.filePath(u"prog/"_qs);
    const QString test = dir.filePath(u"Testes/Кат/t1/"_qs);
    QDir().mkpath(program);
    QDir().mkpath(test);
    // Writes a small JPEG or a text file at the given path, or nothing when "what" is empty.
    const auto make = [](const QString &what, const QString &path) {
        if (what == u"jpeg") {
            QImage img(20, 10, QImage::Format_RGB32);
            img.fill(Qt::red);
            QVERIFY(img.save(path, "JPG"));
        } else if (what == u"broken") {
            QVERIFY(fixture::writeCp1251(path, u"не рисунок"_qs));
        }
    };
    // The file paths come from TestPropsEdit's own helpers, so the test follows whatever file
    // names they use.
    make(programFile, TestPropsEdit::standardPicturePath(program));
    make(testFile, TestPropsEdit::ownPicturePath(test));

    const TestPropsEdit::Shown shown = TestPropsEdit::showPicture(type, program, test);
    QCOMPARE(shown.type, shownType);
    QCOMPARE(shown.name, name);
    // A built-in result carries a null image; the file types carry the picture they loaded.
    QCOMPARE(shown.image.isNull(), shownType == 0);
}

// Runs the suite under a GUI application object.
QTEST_MAIN(TestTestPropsEdit)
#include "tst_testpropsedit.moc"
