// Covers creating categories and tests: the proposed folder name, the cleaning of typed names,
// every refusal with its message, and the first test.ini.
#include "editing/EditorCatalogue.h"
#include "editing/TestCreation.h"
#include "files/IniFile.h"
#include "Fixture.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace TestCreation;

// Exercises TestCreation's folder naming, cleaning, refusals and first test.ini, plus
// EditorCatalogue's scan of the tests tree.
class TestTestCreation : public QObject
{
    Q_OBJECT
private slots:
    void folderNames_data();
    void folderNames();
    void category_data();
    void category();
    void test_data();
    void test();
    void newTestIniHoldsFiveKeysInOrder();
    void descriptionEntry_data();
    void descriptionEntry();
    void chooserListsCategoriesAndFolders();
};

// "proposed" is what proposedFolderName() suggests from the description, and "created" is the
// folder createTest() actually makes after cleaning that suggestion; for example "Ёлка: 2.0"
// proposes "jolka_2.0", and cleaning then drops the point to give "jolka_20".
void TestTestCreation::folderNames_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("created");
    QTest::newRow("physics") << "Тест по физике"
                             << "test_po_fizike"
                             << "test_po_fizike";
    QTest::newRow("comma stays") << "Объём, 7 класс"
                                 << "objom,_7_klass"
                                 << "objom,_7_klass";
    QTest::newRow("point removed by cleaning") << "Ёлка: 2.0"
                                               << "jolka_2.0"
                                               << "jolka_20";
    // The number sign becomes '-', the slash disappears, and each blank becomes an underscore, so
    // " / " leaves two underscores.
    QTest::newRow("number sign and slash") << "Подъезд № 5 / ул. Мира"
                                           << "podezd_-_5__ul._mira"
                                           << "podezd_-_5__ul_mira";
    QTest::newRow("guillemets become underscores") << "Щука «Речная»"
                                                   << "shchuka__rechnaja_"
                                                   << "shchuka__rechnaja_";
    QTest::newRow("Latin capitals become small") << "HTML и CSS"
                                                 << "html_i_css"
                                                 << "html_i_css";
}

// The proposal is passed to createTest() as the typed folder entry, so this checks both the
// proposal and its cleaning in one pass.
void TestTestCreation::folderNames()
{
    QFETCH(QString, description);
    QFETCH(QString, proposed);
    QCOMPARE(proposedFolderName(description), proposed);
    QTemporaryDir dir;
    // The category path ends with a slash because createTest() appends the folder name to it
    // directly.
    const Result r = createTest(dir.path() + u'/', description, proposed);
    QVERIFY(r.ok);
    QFETCH(QString, created);
    QVERIFY(QFileInfo(dir.path() + u'/' + created + u"/test.ini"_qs).isFile());
}

// "existing" pre-creates a folder to trigger the duplicate refusal; the expected message is
// rebuilt in category() from these parts.
void TestTestCreation::category_data()
{
    QTest::addColumn<QString>("existing"); // a folder made before, or empty
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("folder"); // the category folder named in the message
    QTest::addColumn<QString>("message"); // the message before the folder, "" for none
    // The point is removed and the outer blanks are trimmed, but inner blanks stay, giving "Физика
    // 9 кл".
    QTest::newRow("points and blanks removed") << ""
                                               << "  Физика. 9 кл  " << true << "Физика 9 кл"
                                               << "Категория создана. Имя папки:\r\n";
    // An entry that cleans down to nothing is refused with an empty message, so the user sees
    // nothing.
    QTest::newRow("only forbidden characters: nothing, silently") << ""
                                                                  << " */. " << false << ""
                                                                  << "";
    QTest::newRow("exists") << "Химия"
                            << "Химия" << false << "Химия"
                            << "Ошибка! Такая папка существует: \r\n";
    // The existence check ignores case: a folder "химия" blocks "Химия", and the message names the
    // folder as typed.
    QTest::newRow("exists in another case") << "химия"
                                            << "Химия" << false << "Химия"
                                            << "Ошибка! Такая папка существует: \r\n";
}

void TestTestCreation::category()
{
    QFETCH(QString, existing);
    QFETCH(QString, entry);
    QFETCH(QString, folder);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // The categories live under a Testes folder inside the temporary directory.
    const QString tests = dir.path() + u"/Testes/"_qs;
    QDir().mkpath(tests);
    if (!existing.isEmpty())
        QDir().mkdir(tests + existing);
    const Result r = createCategory(tests, entry);
    QTEST(r.ok, "ok");
    if (message.isEmpty()) {
        QVERIFY(r.message.isEmpty());
    } else {
        // For example, for the first row the message is "Категория создана. Имя папки:\r\n" plus
        // the Testes path, then "Физика 9 кл/", then the table-update line added below.
        QString expected = message + tests + folder + u'/';
        if (r.ok)
            expected += u"\r\n\r\nТаблица будет обновлена!"_qs;
        QCOMPARE(r.message, expected);
    }
    if (r.ok)
        QVERIFY(QFileInfo(tests + folder).isDir());
    // Exactly one folder is left when the category was created or already existed, and none after
    // a silent refusal, so a refusal never creates anything.
    QCOMPARE(QDir(tests).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), r.ok || !existing.isEmpty() ? 1 : 0);
}

// The entry is the typed folder name; a message with %1 gets the category path put in place of the
// placeholder by test().
void TestTestCreation::test_data()
{
    QTest::addColumn<QString>("existing");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("message");
    // Cutting to 40 characters keeps three ten-letter groups, their three blanks and "abcdefg",
    // giving the name checked in test().
    QTest::newRow("50 characters cut to 40 and trimmed")
        << ""
        << "abcdefghij abcdefghij abcdefghij abcdefghi jabcdefghij" << true << "";
    QTest::newRow("only forbidden characters and blanks") << ""
                                                          << " ?*:. " << false << "";
    QTest::newRow("folder exists") << "test_po_fizike"
                                   << "test_po_fizike" << false
                                   << "Ошибка! Такая папка существует: \r\n%1test_po_fizike/";
    // Again a case-insensitive clash: an existing "Test_Po_Fizike" refuses "test_po_fizike".
    QTest::newRow("folder exists in another case")
        << "Test_Po_Fizike"
        << "test_po_fizike" << false << "Ошибка! Такая папка существует: \r\n%1test_po_fizike/";
}

void TestTestCreation::test()
{
    QFETCH(QString, existing);
    QFETCH(QString, entry);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // A Cyrillic category name checks that non-ASCII paths are handled.
    const QString category = dir.path() + u"/Физика/"_qs;
    QDir().mkpath(category);
    if (!existing.isEmpty())
        QDir().mkdir(category + existing);
    const Result r = createTest(category, u"Тест по физике"_qs, entry);
    QTEST(r.ok, "ok");
    // Only the duplicate rows carry %1; the empty messages are compared as they are.
    QCOMPARE(r.message, message.contains(u"%1"_qs) ? message.arg(category) : message);
    if (r.ok) {
        // r.path points at the new test.ini, so the folder name is the last part of its parent
        // directory.
        const QString name = QFileInfo(QFileInfo(r.path).path()).fileName();
        QVERIFY(name.size() <= 40);
        QCOMPARE(name, u"abcdefghij abcdefghij abcdefghij abcdefg"_qs);
    } else {
        // A refusal leaves the category as it was: empty, or holding only the folder made
        // beforehand.
        QCOMPARE(QDir(category).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), existing.isEmpty() ? 0 : 1);
    }
}

void TestTestCreation::newTestIniHoldsFiveKeysInOrder()
{
    // The first test.ini holds DESC, COMM, IMG, RAZB, DOPINF in this order, in Windows-1251
    // with CR LF; BALLS and TYPE are not written.
    QTemporaryDir dir;
    const Result r = createTest(dir.path() + u'/', u"Тест по физике"_qs, u"fiz"_qs);
    QVERIFY(r.ok);
    // The folder name is the entry "fiz" as given, and the result path points at its test.ini.
    QCOMPARE(r.path, dir.path() + u"/fiz/test.ini"_qs);
    QCOMPARE(fixture::readAll(r.path),
             cp1251::encode(u"[AAA]\r\nDESC=Тест по физике\r\nCOMM=\r\nIMG=0\r\nRAZB=0\r\nDOPINF=0\r\n"_qs));
}

// The description is trimmed, cut to 80 characters, and trimmed again.
void TestTestCreation::descriptionEntry_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("description");
    QTest::newRow("trimmed") << "  Тест  "
                             << "Тест";
    // 79 letters plus "  хвост" are cut to 80, which leaves the 79 letters and one blank; the
    // second trim removes that blank.
    QTest::newRow("cut to 80 and trimmed again") << QString(79, u'я') + u"  хвост"_qs << QString(79, u'я');
    QTest::newRow("blanks only") << "   "
                                 << "";
}

void TestTestCreation::descriptionEntry()
{
    QFETCH(QString, entry);
    QTEST(cleanDescription(entry), "description");
}

void TestTestCreation::chooserListsCategoriesAndFolders()
{
    // Categories b, A, c come as A, b, c; a folder without test.ini is listed without number;
    // numbering runs on across categories; a missing description shows the read-error text.
    QTemporaryDir dir;
    const QString tests = dir.path() + u'/';
    QVERIFY(fixture::writeCp1251(tests + u"b/t1/test.ini"_qs, u"[AAA]\r\nDESC=Первый\r\n"_qs));
    QDir().mkpath(tests + u"b/empty"_qs);
    QVERIFY(fixture::writeCp1251(tests + u"A/t2/test.ini"_qs, u"[AAA]\r\nDESC=\r\n"_qs));
    QDir().mkpath(tests + u"c"_qs);
    // scan() lists each category followed by its folders, numbering only folders that hold a
    // test.ini.
    const QVector<EditorCatalogue::Row> rows = EditorCatalogue::scan(tests);
    QStringList shown;
    for (const EditorCatalogue::Row &row : rows)
        shown << QStringLiteral("%1|%2|%3|%4").arg(row.number).arg(row.category, row.folder, row.description);
    // The folders of one category come in the file system's order.
    const int t1 = int(shown.indexOf(u"2|b|t1|Первый"_qs));
    const int empty = int(shown.indexOf(u"0|b|empty|"_qs));
    // Both indexes must be above 0 because index 0 is always the category row A.
    QVERIFY(t1 > 0 && empty > 0);
    // Removing the larger index first keeps the smaller one pointing at the same entry.
    shown.removeAt(qMax(t1, empty));
    shown.removeAt(qMin(t1, empty));
    QCOMPARE(shown,
             QStringList({u"0|A| |"_qs, u"1|A|t2|<!!! Ошибка чтения описания !!!>"_qs, u"0|b| |"_qs, u"0|c| |"_qs}));
    QVERIFY(rows[0].isCategory());
    // testIniPath() joins the tests root, the row's category and folder, and test.ini.
    QCOMPARE(EditorCatalogue::testIniPath(tests, rows[1]), tests + u"A/t2/test.ini"_qs);
    // A tests root that does not exist yields no rows rather than an error.
    QVERIFY(EditorCatalogue::scan(tests + u"missing/"_qs).isEmpty());
}

QTEST_GUILESS_MAIN(TestTestCreation)
#include "tst_testcreation.moc"
