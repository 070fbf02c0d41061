// Covers the scans of a tests folder: which folders count, their order and labels.
#include "files/Catalogue.h"
#include "Fixture.h"

#include <QTemporaryDir>
#include <QtTest>

// Each slot builds its own tree of tests in a QTemporaryDir and scans it.
class TestCatalogue : public QObject
{
    Q_OBJECT
private slots:
    void categoriesInCaseInsensitiveOrderWithCounts();
    void testsInByteOrderThenPath();
    void resultSubPathOfATest();
    void foldersAsWindowsShowsThem_data();
    void foldersAsWindowsShowsThem();
};

// A null desc writes an [AAA] section with no DESC key, which the scan lists under the read-error
// description. Any other value is written as DESC.
static void makeTest(const QTemporaryDir &dir, const QString &rel, const QString &desc)
{
    const QString body = desc.isNull() ? QString("[AAA]\nIMG=0\n") : "[AAA]\nDESC=" + desc + "\n";
    QVERIFY(fixture::writeCp1251(dir.filePath(rel + "/test.ini"), body));
}

void TestCatalogue::categoriesInCaseInsensitiveOrderWithCounts()
{
    QTemporaryDir dir;
    makeTest(dir, u"физика/t1"_qs, "a");
    makeTest(dir, u"физика/t2"_qs, "b");
    makeTest(dir, u"Алгебра/t1"_qs, "a");
    // A category holding only a folder with no test.ini is still listed, with a count of 0.
    QVERIFY(QDir().mkpath(dir.filePath(u"Биология/empty"_qs)));
    // A test.ini two levels below the category is not counted: history is listed with 0.
    QVERIFY(QDir().mkpath(dir.filePath("history/deep/t1")));
    QVERIFY(fixture::writeCp1251(dir.filePath("history/deep/t1/test.ini"), "[AAA]\nDESC=x\n"));
    // A plain file at the root is not a category.
    QVERIFY(fixture::writeCp1251(dir.filePath("not-a-folder.ini"), ""));
    makeTest(dir, "Art/t", "a");

    const auto cats = Catalogue::scanCategories(dir.path());
    QStringList labels;
    for (const auto &c : cats)
        labels << c.label();
    // Russian collation: Cyrillic before Latin, case ignored.
    QCOMPARE(labels, (QStringList{u"Алгебра: (тестов - 1)"_qs, u"Биология: (тестов - 0)"_qs, u"физика: (тестов - 2)"_qs,
                                  u"Art: (тестов - 1)"_qs, u"history: (тестов - 0)"_qs}));
    // The sum of the counts: 1 + 0 + 2 + 1 + 0 = 4.
    QCOMPARE(Catalogue::totalTests(cats), 4);
    // A root that does not exist gives an empty list, not an error.
    QVERIFY(Catalogue::scanCategories(dir.filePath("missing")).isEmpty());
}

void TestCatalogue::testsInByteOrderThenPath()
{
    QTemporaryDir dir;
    // Two tests share the description "Same"; the tie is broken by folder path, so a comes before
    // z.
    makeTest(dir, "c/z", "Same");
    makeTest(dir, "c/a", "Same");
    makeTest(dir, "c/b", "beta");
    makeTest(dir, "c/c", "Zeta");
    makeTest(dir, "c/d", u"Альфа"_qs);
    makeTest(dir, "c/e", u"альфа"_qs);
    makeTest(dir, "c/f", QString());
    // A folder with no test.ini is left out of the tests.
    QVERIFY(QDir().mkpath(dir.filePath("c/no-test")));

    const auto tests = Catalogue::scanTests(dir.path(), "c");
    QStringList got;
    for (const auto &t : tests)
        got << t.desc + "@" + QFileInfo(t.iniPath).dir().dirName();
    // '<' (0x3C) sorts before Latin capitals, capitals before small letters, Cyrillic last.
    QCOMPARE(got, (QStringList{u"<!!! Ошибка чтения описания !!!>@f"_qs, "Same@a", "Same@z", "Zeta@c", "beta@b",
                               u"Альфа@d"_qs, u"альфа@e"_qs}));
    // An empty category name finds no tests.
    QVERIFY(Catalogue::scanTests(dir.path(), "").isEmpty());
}

void TestCatalogue::resultSubPathOfATest()
{
    // The result is the category joined by the native separator to the last folder of the test's
    // path; the trailing slash is dropped.
    QCOMPARE(Catalogue::resultSubPath(u"Физика"_qs, "/t/Testes/Физика/optika/"),
             u"Физика"_qs + QDir::separator() + "optika");
}

void TestCatalogue::foldersAsWindowsShowsThem_data()
{
    QTest::addColumn<QString>("testIni"); // where the test's file is, under the tests root
    QTest::addColumn<QString>("root"); // the tests root as the settings name it
    QTest::addColumn<QString>("category"); // as listed

    // Without the fix: a test.ini in capitals was not a test, folders beginning with a dot
    // were left out, and a root written in another case found nothing.
    QTest::newRow("test.ini in capitals") << u"Физика/t1/TEST.INI"_qs << "Testes" << u"Физика"_qs;
    QTest::newRow("Test.ini") << u"Физика/t1/Test.ini"_qs << "Testes" << u"Физика"_qs;
    QTest::newRow("category beginning with a dot") << u".Физика/t1/test.ini"_qs << "Testes" << u".Физика"_qs;
    QTest::newRow("test folder beginning with a dot") << u"Физика/.t1/test.ini"_qs << "Testes" << u"Физика"_qs;
    // A colon in the folder name survives, even though labels append ": (тестов - n)".
    QTest::newRow("colon in the category") << u"Физика: 9 класс/t1/test.ini"_qs << "Testes" << u"Физика: 9 класс"_qs;
    // The root is asked as TESTES while the folder on disk is Testes.
    QTest::newRow("root in another case") << u"Физика/t1/test.ini"_qs << "TESTES" << u"Физика"_qs;
}

void TestCatalogue::foldersAsWindowsShowsThem()
{
    QFETCH(QString, testIni);
    QFETCH(QString, root);
    QFETCH(QString, category);
    QTemporaryDir dir;
    const QString ini = dir.filePath(u"Testes/"_qs + testIni);
    QVERIFY(fixture::writeCp1251(ini, u"[AAA]\r\nDESC=Оптика\r\n"_qs));

    // The root is passed with a trailing slash, as a settings value might give it.
    const auto cats = Catalogue::scanCategories(dir.filePath(root) + u'/');
    QCOMPARE(cats.size(), 1);
    QCOMPARE(cats[0].name, category);
    QCOMPARE(cats[0].tests, 1);
    const auto tests = Catalogue::scanTests(dir.filePath(root) + u'/', category);
    QCOMPARE(tests.size(), 1);
    QCOMPARE(tests[0].desc, u"Оптика"_qs);
    // Canonical paths are compared, so iniPath must name the file that exists on disk; a path that
    // only differs in spelling would not resolve.
    QCOMPARE(QFileInfo(tests[0].iniPath).canonicalFilePath(), QFileInfo(ini).canonicalFilePath());
}

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
