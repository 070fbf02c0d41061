// Covers the viewer's settings: ViewOpt.ini with its defaults and its two separately written
// sections, the results-folder keys it takes from the tester's local files, where the open
// dialog starts, and the names of the texts the editor window saves.
#include "Fixture.h"
#include "viewer/ExtractSave.h"
#include "viewer/ResultsFolders.h"
#include "viewer/ViewerOptions.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class TestViewerOptions : public QObject
{
    Q_OBJECT
private slots:
    void defaultsWithoutFile();
    void readsFont_data();
    void readsFont();
    void sectionsAreWrittenSeparately();
    void resultsKeysFromLocalFiles();
    void initialOpenDir_data();
    void initialOpenDir();
    void dialogPicks();
    void extractNames();
};

void TestViewerOptions::defaultsWithoutFile()
{
    QTemporaryDir tmp;
    ViewerOptions o;
    // A folder with no ViewOpt.ini gives the default font and both switches off.
    o.read(tmp.path());
    QCOMPARE(o.font, FavouriteFont());
    QCOMPARE(o.font.name, u"MS Sans Serif"_qs);
    QCOMPARE(o.font.size, 8);
    QVERIFY(o.font.isSystemColor());
    QCOMPARE(o.font.systemColorIndex(), 8); // window text
    QVERIFY(!o.href && !o.noVpr);
}

void TestViewerOptions::readsFont_data()
{
    QTest::addColumn<QString>("rx");
    QTest::addColumn<int>("size");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<bool>("bold");
    // COLOR keeps red in the low byte: 255 is red, 65280 (0xFF00) is green and 16711680 (0xFF0000)
    // is blue.
    QTest::newRow("all keys") << "NAME=Arial\r\nSIZE=14\r\nCOLOR=255\r\nBOLD=1\r\n" << 14 << QColor(255, 0, 0) << true;
    // BOLD=yes is not a number and reads as false, and the missing SIZE keeps the default 8.
    QTest::newRow("blue, bold not a number") << "COLOR=16711680\r\nBOLD=yes\r\n" << 8 << QColor(0, 0, 255) << false;
    // SIZE=0 falls back to the default 8 rather than giving a zero-sized font.
    QTest::newRow("size zero reads as default") << "SIZE=0\r\nCOLOR=65280\r\n" << 8 << QColor(0, 255, 0) << false;
    // COLOR=0 is black yet still not a system colour, and BOLD=2 reads as true just as 1 does.
    QTest::newRow("size not a number") << "SIZE=big\r\nCOLOR=0\r\nBOLD=2\r\n" << 8 << QColor(0, 0, 0) << true;
}

void TestViewerOptions::readsFont()
{
    QFETCH(QString, rx);
    QTemporaryDir tmp;
    // Each row's keys sit in [RX], followed by an [APP] section with HREF=1, so one file checks
    // that both sections are read.
    fixture::writeCp1251(tmp.path() + "/ViewOpt.ini", "[RX]\r\n" + rx + "[APP]\r\nHREF=1\r\n");
    ViewerOptions o;
    o.read(tmp.path());
    QTEST(o.font.size, "size");
    // A COLOR key, even 0, turns the system colour off, and rgb() gives the stored colour.
    QVERIFY(!o.font.isSystemColor());
    QTEST(o.font.rgb(), "color");
    QTEST(o.font.bold, "bold");
    QVERIFY(o.href);
    QVERIFY(!o.noVpr);
}

void TestViewerOptions::sectionsAreWrittenSeparately()
{
    // Saving the font must not write the switches (they belong to the settings window) and
    // must keep what the settings window wrote, and the other way round.
    QTemporaryDir tmp;
    ViewerOptions o;
    o.noVpr = true;
    // saveApp writes only the switches, so no [RX] section exists yet.
    QVERIFY(o.saveApp(tmp.path()));
    QVERIFY(!fixture::readAll(tmp.path() + "/ViewOpt.ini").contains("[RX]"));

    o.font.name = u"Times New Roman"_qs;
    o.font.size = 12;
    o.font.color = FavouriteFont::colorValue(QColor(10, 20, 30));
    o.font.italic = true;
    // noVpr is cleared in memory only; the true that saveApp wrote must survive saveFont, as
    // back.noVpr shows.
    o.noVpr = false; // not saved by saveFont
    QVERIFY(o.saveFont(tmp.path()));

    ViewerOptions back;
    back.read(tmp.path());
    QCOMPARE(back.font, o.font);
    QCOMPARE(back.font.rgb(), QColor(10, 20, 30));
    QVERIFY(back.noVpr);
    const QByteArray bytes = fixture::readAll(tmp.path() + "/ViewOpt.ini");
    QVERIFY(bytes.contains("ITALIC=1"));
    // BOLD is written even when false, as 0.
    QVERIFY(bytes.contains("BOLD=0"));
}

void TestViewerOptions::resultsKeysFromLocalFiles()
{
    // The viewer reads the local VeriOpt.ini even when the tester imports its settings from
    // a shared folder; the shared one must not be consulted.
    QTemporaryDir tmp;
    const QString shared = tmp.path() + "/ShareOpt/";
    // CompID.ini turns importing on and names a shared folder whose VeriOpt.ini holds different
    // values.
    fixture::writeCp1251(tmp.path() + "/CompID.ini", "[ID]\r\nBIMP=1\r\nSTRIMP=" + shared + "\r\n");
    fixture::writeCp1251(shared + "VeriOpt.ini", "[PATH]\r\nSELECTDIRRESULT=0\r\nSTRDIRRESULT=/shared/\r\n");
    fixture::writeCp1251(tmp.path() + "/VeriOpt.ini", "[PATH]\r\nSELECTDIRRESULT=1\r\nSTRDIRRESULT=/srv/Results\r\n");
    ResultsFolders r;
    r.read(tmp.path());
    // bImp is still read from CompID.ini, but the other two keys come from the local VeriOpt.ini,
    // and the folder gains a trailing slash.
    QVERIFY(r.bImp);
    QVERIFY(r.selectDirResult);
    QCOMPARE(r.strDirResult, u"/srv/Results/"_qs);
}

void TestViewerOptions::initialOpenDir_data()
{
    QTest::addColumn<bool>("select");
    QTest::addColumn<bool>("chosenExists");
    QTest::addColumn<bool>("localExists");
    QTest::addColumn<QString>("expected"); // relative to the program folder
    QTest::newRow("chosen folder in force") << true << true << true << "Chosen/Results/";
    // The chosen folder is selected but absent, so the local Results folder is used instead.
    QTest::newRow("chosen folder missing") << true << false << true << "Results/";
    // Without the selection the chosen folder is ignored even though it exists.
    QTest::newRow("local folder") << false << true << true << "Results/";
    // With neither folder present, the program folder itself is where the dialog starts.
    QTest::newRow("nothing there") << false << false << false << "";
}

void TestViewerOptions::initialOpenDir()
{
    QFETCH(bool, select);
    QFETCH(bool, chosenExists);
    QFETCH(bool, localExists);
    QFETCH(QString, expected);
    QTemporaryDir tmp;
    const QString home = tmp.path() + u'/';
    if (chosenExists)
        QDir().mkpath(home + "Chosen/Results");
    if (localExists)
        QDir().mkpath(home + "Results");
    ResultsFolders r;
    r.selectDirResult = select;
    // The chosen path lies under the temporary home, so whether it exists is set by the row alone.
    r.strDirResult = home + "Chosen/Results/";
    QCOMPARE(r.initialOpenDir(home), home + expected);
}

void TestViewerOptions::dialogPicks()
{
    QTemporaryDir tmp;
    const QString home = tmp.path() + u'/';
    // pickForOpen returns the folder only when it exists; a missing or empty path gives an empty
    // string.
    QCOMPARE(ResultsFolders::pickForOpen(home), home);
    QCOMPARE(ResultsFolders::pickForOpen(home + "none/"), QString());
    QCOMPARE(ResultsFolders::pickForOpen(QString()), QString());
    bool missing = false;
    // The first folder is missing, so the second is returned and missing is set.
    QCOMPARE(ResultsFolders::pickForFileManager(home + "none/", home, &missing), home);
    QVERIFY(missing);
    // The first folder exists, so it wins over a fallback that does not, and missing is set back
    // to false.
    QCOMPARE(ResultsFolders::pickForFileManager(home, "/elsewhere/", &missing), home);
    QVERIFY(!missing);
}

void TestViewerOptions::extractNames()
{
    const QDateTime t(QDate(2024, 3, 5), QTime(9, 7, 3));
    // The name is the folder, then Save/LK and the time as yyyy-MM-dd_HH-mm-ss. A trailing slash
    // on the folder is not doubled, and the bool picks .txt over .rtf.
    QCOMPARE(ExtractSave::fileName("/home/v", t, false), u"/home/v/Save/LK2024-03-05_09-07-03.rtf"_qs);
    QCOMPARE(ExtractSave::fileName("/home/v/", t, true), u"/home/v/Save/LK2024-03-05_09-07-03.txt"_qs);
    // The lines of the question are separated by a bare \r.
    QCOMPARE(ExtractSave::saveQuestion("/f.txt", true),
             u"Сохранить результат в ТЕКСТОВОМ формате?\rИмя файла:\r/f.txt"_qs);
    QCOMPARE(ExtractSave::saveQuestion("/f.rtf", false), u"Сохранить результат в формате RTF?\rИмя файла:\r/f.rtf"_qs);

    QTemporaryDir tmp;
    // ensureSaveDir creates the missing Save folder and reports success.
    QVERIFY(ExtractSave::ensureSaveDir(tmp.path()));
    QVERIFY(QFileInfo(tmp.path() + "/Save").isDir());
    // A file where the folder should be: the folder cannot be made.
    QTemporaryDir tmp2;
    fixture::writeCp1251(tmp2.path() + "/Save", "x");
    QVERIFY(!ExtractSave::ensureSaveDir(tmp2.path()));
}

QTEST_GUILESS_MAIN(TestViewerOptions)
#include "tst_vieweroptions.moc"
