// Which home folder a program of the suite works in: --home, VERITOR_HOME, its own folder
// when run from a build or a copied folder, and for an installed program a classroom home
// from the system configuration or the user's own home, made from the installed demo home.

#include "ProgramStart.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

// Each test runs inside one temporary tree; the XDG variables and the installed-layout files under
// it are rebuilt before every test and every data row.
class TestProgramStart : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void choosesTheHome_data();
    void choosesTheHome();
    void firstStartCopiesTheDemoHome();
    void anExistingHomeIsKept();
    void aHomeThatCannotBeMadeSaysWhere();
    void speaksRussianWhateverTheLocale();

private:
    // Joins a relative path onto the temporary folder, for example at("usr/bin") gives
    // "<tmp>/usr/bin".
    QString at(const QString &relative) const { return m_dir.path() + u'/' + relative; }
    // Makes the parent folders first; a failed open fails the current test, but QVERIFY returns
    // only from this helper, not from the caller.
    static void write(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir m_dir;
};

void TestProgramStart::init()
{
    QVERIFY(m_dir.isValid());
    // Clears any VERITOR_HOME inherited from the shell that launched the tests, so only the rows
    // that set it are affected by it.
    qunsetenv("VERITOR_HOME");
    // On Unix QStandardPaths reads these variables, which keeps the user's own data and config
    // folders and the system config folder inside the temporary tree; the expected "data/veritor"
    // below is built from XDG_DATA_HOME.
    qputenv("XDG_DATA_HOME", at(u"data"_qs).toUtf8());
    qputenv("XDG_CONFIG_HOME", at(u"config"_qs).toUtf8());
    qputenv("XDG_CONFIG_DIRS", at(u"etc-xdg"_qs).toUtf8());
    // An installed layout: usr/bin beside usr/share/veritor/home; and a build folder.
    write(at(u"usr/share/veritor/home/CompID.ini"_qs), "[ID]\r\nCompID=1\r\n");
    // The Cyrillic folder name checks that the demo home's non-ASCII names survive the copy.
    write(at(u"usr/share/veritor/home/Testes/Физика/t1/test.ini"_qs), "[AAA]\r\nDESC=Тест\r\n");
    QDir().mkpath(at(u"usr/bin"_qs));
    // build/tester has no usr/share/veritor/home beside it, unlike usr/bin, which is why a program
    // there keeps its own folder.
    QDir().mkpath(at(u"build/tester"_qs));
}

void TestProgramStart::cleanup()
{
    qunsetenv("VERITOR_HOME");
    // Removes the contents and then recreates the same folder, so m_dir stays valid for the next
    // init while QTemporaryDir still deletes it at exit.
    QDir(m_dir.path()).removeRecursively();
    QDir().mkpath(m_dir.path());
}

void TestProgramStart::choosesTheHome_data()
{
    // An empty string means "not given", and %1 in classroomConf is replaced by the temporary
    // folder's path.
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("classroomConf");
    QTest::addColumn<QString>("expected");

    // The rows run in order of precedence: --home, then VERITOR_HOME, then a non-installed
    // program's folder, then the classroom home, then the user's own home.
    QTest::newRow("option wins over all") << "opt"
                                          << "env"
                                          << "usr/bin"
                                          << "Home=%1/class"
                                          << "opt";
    QTest::newRow("environment over the program's folder") << ""
                                                           << "env"
                                                           << "build/tester"
                                                           << ""
                                                           << "env";
    QTest::newRow("a build works in its own folder") << ""
                                                     << ""
                                                     << "build/tester"
                                                     << "Home=%1/class"
                                                     << "build/tester";
    QTest::newRow("installed: the user's own home") << ""
                                                    << ""
                                                    << "usr/bin"
                                                    << ""
                                                    << "data/veritor";
    QTest::newRow("installed: the classroom home") << ""
                                                   << ""
                                                   << "usr/bin"
                                                   << "Home=%1/class"
                                                   << "class";
    // A lower-case key, spaces around '=' and a leading comment line must still be read as the
    // classroom home.
    QTest::newRow("installed: key written in another case") << ""
                                                            << ""
                                                            << "usr/bin"
                                                            << "# shared\nhome = %1/class"
                                                            << "class";
    // "Home=class" is not absolute, so it is skipped and the user's own home is used.
    QTest::newRow("installed: a relative classroom path is ignored") << ""
                                                                     << ""
                                                                     << "usr/bin"
                                                                     << "Home=class"
                                                                     << "data/veritor";
}

void TestProgramStart::choosesTheHome()
{
    QFETCH(QString, option);
    QFETCH(QString, environment);
    QFETCH(QString, executable);
    QFETCH(QString, classroomConf);
    QFETCH(QString, expected);
    if (!environment.isEmpty())
        qputenv("VERITOR_HOME", at(environment).toUtf8());
    if (!classroomConf.isEmpty())
        write(at(u"etc-xdg/veritor/home.conf"_qs), classroomConf.replace(u"%1"_qs, m_dir.path()).toUtf8());

    // An empty option is passed as a null QString, meaning no --home was given.
    const QString home = ProgramStart::programFolder(option.isEmpty() ? QString() : at(option), at(executable));
    // The result is an absolute path ending in the native separator, for example at("env") is
    // expected as "<tmp>/env/".
    QCOMPARE(home, QDir(at(expected)).absolutePath() + QDir::separator());
}

void TestProgramStart::firstStartCopiesTheDemoHome()
{
    // No data/veritor exists yet, so this first run has to build the home from
    // usr/share/veritor/home.
    const QString home = ProgramStart::programFolder(QString(), at(u"usr/bin"_qs));
    QVERIFY(QFile::exists(home + u"CompID.ini"_qs));
    QVERIFY(QFile::exists(home + u"Testes/Физика/t1/test.ini"_qs));
    // The copy is the user's to change, and no temporary folder is left beside it.
    QVERIFY(QFileInfo(home + u"CompID.ini"_qs).isWritable());
    // Counting hidden entries as well catches any leftover working folder, so the data folder must
    // hold only "veritor".
    QCOMPARE(QDir(at(u"data"_qs)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{u"veritor"_qs});
}

void TestProgramStart::anExistingHomeIsKept()
{
    // Because this home already exists, its CompID.ini must keep its 7 byte for byte, and no
    // Testes folder may be copied into it.
    write(at(u"data/veritor/CompID.ini"_qs), "[ID]\r\nCompID=7\r\n");
    ProgramStart::programFolder(QString(), at(u"usr/bin"_qs));
    QFile f(at(u"data/veritor/CompID.ini"_qs));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("[ID]\r\nCompID=7\r\n"));
    QVERIFY(!QFile::exists(at(u"data/veritor/Testes"_qs)));
}

void TestProgramStart::aHomeThatCannotBeMadeSaysWhere()
{
    // A plain file named "blocked" makes creating blocked/veritor impossible.
    write(at(u"blocked"_qs), "a file where a folder should be");
    QString error;
    // On failure createHomeFrom returns false and fills error with a Russian message that names
    // the path.
    QVERIFY(!ProgramStart::createHomeFrom(at(u"usr/share/veritor/home"_qs), at(u"blocked/veritor"_qs), &error));
    QVERIFY2(error.startsWith(u"Не удалось создать домашнюю папку "_qs), qPrintable(error));
    QVERIFY(error.contains(u"blocked"_qs));
}

// An account whose locale is C (LANG=C.UTF-8, as on many installs) still gets Russian dates,
// numbers and Qt's own button texts.
void TestProgramStart::speaksRussianWhateverTheLocale()
{
    // Starting from the C locale shows that it is installRussianQtTexts that switches the default
    // to Russian.
    QLocale::setDefault(QLocale::c());
    QTranslator translator;
    ProgramStart::installRussianQtTexts(translator);
    QCOMPARE(QLocale().language(), QLocale::Russian);
    QCOMPARE(QLocale().dayName(1), u"понедельник"_qs);
    // The locale checks above still run when Qt's translation files are absent; only the
    // translated button text is skipped.
    if (translator.isEmpty())
        QSKIP("Qt's Russian translation (qt6-translations-l10n) is not installed");
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Отмена"_qs);
    // Removes the translator and resets the global default locale, so neither change lasts beyond
    // this test.
    QCoreApplication::removeTranslator(&translator);
    QLocale::setDefault(QLocale::c());
}

// Runs the tests under a QCoreApplication, since nothing here opens a window.
QTEST_GUILESS_MAIN(TestProgramStart)
#include "tst_programstart.moc"
