// Covers finding files whatever the case of their names, as Windows finds them: the exact name
// first, another case when only that exists, and the written name when nothing matches.
#include "files/CaselessPath.h"
#include "files/TestFolder.h"
#include "Fixture.h"

#include <QTemporaryDir>
#include <QtTest>

class TestCaselessPath : public QObject
{
    Q_OBJECT
private slots:
    void resolve_data();
    void resolve();
    void testFolderInCapitals();
};

void TestCaselessPath::resolve_data()
{
    QTest::addColumn<QStringList>("onDisk"); // files made in the folder
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("found"); // relative to the folder

    QTest::newRow("exact name") << QStringList{"test.ini"} << "test.ini"
                                << "test.ini";
    QTest::newRow("capitals on disk") << QStringList{"TEST.INI"} << "test.ini"
                                      << "TEST.INI";
    QTest::newRow("capital letters asked") << QStringList{"image.jpg"} << "Image.jpg"
                                           << "image.jpg";
    QTest::newRow("Cyrillic letters") << QStringList{u"9А.TXT"_qs} << u"9а.txt"_qs << u"9А.TXT"_qs;
    QTest::newRow("folder and file") << QStringList{"SOUND/SNDNEXT.WAV"} << "sound/sndNext.wav"
                                     << "SOUND/SNDNEXT.WAV";
    QTest::newRow("exact wins over another case") << QStringList{"Test.ini", "test.ini"} << "test.ini"
                                                  << "test.ini";
    QTest::newRow("missing keeps the written name") << QStringList{"other.ini"} << "bg/bg01.jpg"
                                                    << "bg/bg01.jpg";
    QTest::newRow("missing file in a found folder") << QStringList{"BG/bg02.jpg"} << "bg/bg01.jpg"
                                                    << "BG/bg01.jpg";
    QTest::newRow("trailing separator") << QStringList{"GROUPS/a.txt"} << "Groups/"
                                        << "GROUPS/";
}

void TestCaselessPath::resolve()
{
    QFETCH(QStringList, onDisk);
    QFETCH(QString, asked);
    QFETCH(QString, found);
    QTemporaryDir dir;
    for (const QString &f : onDisk)
        QVERIFY(fixture::writeCp1251(dir.filePath(f), u"x"_qs));
    QCOMPARE(CaselessPath::resolve(dir.filePath(asked)), dir.filePath(found));
    QCOMPARE(CaselessPath::find(dir.path(), asked), dir.path() + u'/' + found);
    QCOMPARE(CaselessPath::exists(dir.filePath(asked)), QFileInfo::exists(dir.filePath(found)));
}

// A test copied from a Windows disk in capitals reads as it does there: its properties,
// records, answers' texts and picture.
void TestCaselessPath::testFolderInCapitals()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("T1");
    QVERIFY(fixture::writeCp1251(folder + u"/TEST.INI"_qs,
                                 u"[AAA]\r\nDESC=Оптика\r\nIMG=2\r\n[01]\r\nSTS=+\r\nVPR=Вопрос\r\n"_qs));
    QVERIFY(fixture::writeCp1251(folder + u"/APP.INI"_qs, u"[DESC]\r\nDS1=Плохо\r\n"_qs));
    QVERIFY(fixture::writeCp1251(folder + u"/01_VOPR.RTF"_qs, u"q"_qs));
    QVERIFY(fixture::writeCp1251(folder + u"/01_otv2.rtf"_qs, u"a"_qs));
    QVERIFY(fixture::writeCp1251(folder + u"/IMAGE.JPG"_qs, u"p"_qs));

    QCOMPARE(TestFolder::readProperties(folder).desc, u"Оптика"_qs);
    QCOMPARE(TestFolder::readRecord(folder, 1).vpr, u"Вопрос"_qs);
    QCOMPARE(TestFolder::readResultTexts(folder).ds[0], u"Плохо"_qs);
    QCOMPARE(TestFolder::questionTextPath(folder, 1), folder + u"/01_VOPR.RTF"_qs);
    QCOMPARE(TestFolder::answerTextPath(folder, 1, 2), folder + u"/01_otv2.rtf"_qs);
    QCOMPARE(TestFolder::filePath(folder, TestFolder::kImage), folder + u"/IMAGE.JPG"_qs);
    // A file that is not there keeps the name a writer gives it.
    QCOMPARE(TestFolder::filePath(folder, TestFolder::kPointsIni), folder + u"/Ballstab.ini"_qs);
}

QTEST_GUILESS_MAIN(TestCaselessPath)
#include "tst_caselesspath.moc"
