// Covers the name lists of the groups folder and the checks a participant's name passes.
#include "files/Participants.h"
#include "Fixture.h"

#include <QTemporaryDir>
#include <QtTest>

class TestParticipants : public QObject
{
    Q_OBJECT
private slots:
    void groupsAreTxtFilesOnly();
    void namesTrimmedSkippedAndSorted();
    void displayAndChecks();
    void groupFileFoundAsListed_data();
    void groupFileFoundAsListed();
};

void TestParticipants::groupsAreTxtFilesOnly()
{
    QTemporaryDir dir;
    QVERIFY(fixture::writeCp1251(dir.filePath(u"9Б.txt"_qs), ""));
    QVERIFY(fixture::writeCp1251(dir.filePath(u"9а.TXT"_qs), ""));
    QVERIFY(fixture::writeCp1251(dir.filePath("notes.doc"), ""));
    QVERIFY(QDir().mkpath(dir.filePath("folder.txt")));
    QCOMPARE(Participants::groups(dir.path()), (QStringList{u"9а"_qs, u"9Б"_qs}));
    QVERIFY(Participants::groups(dir.filePath("missing")).isEmpty());
}

void TestParticipants::namesTrimmedSkippedAndSorted()
{
    QTemporaryDir dir;
    QVERIFY(fixture::writeCp1251(dir.filePath(u"9а.txt"_qs),
                                 u"  Петров Пётр \r\n\r\n   \r\nиванов Иван\r\nАнтонова Анна"_qs));
    bool ok = false;
    QCOMPARE(Participants::names(dir.path(), u"9а"_qs, &ok),
             (QStringList{u"Антонова Анна"_qs, u"иванов Иван"_qs, u"Петров Пётр"_qs}));
    QVERIFY(ok);
    Participants::names(dir.path(), "none", &ok);
    QVERIFY(!ok);
}

void TestParticipants::displayAndChecks()
{
    QCOMPARE((Participants::Participant{u"Иванов Иван"_qs, Participants::handGroup()}.display()), u"Иванов Иван"_qs);
    QCOMPARE((Participants::Participant{u"Иванов Иван"_qs, u"9а"_qs}.display()), u"Иванов Иван, 9а"_qs);
    QCOMPARE(Participants::check(u"Иванов•Иван"_qs), Participants::Check::ForbiddenCharacter);
    QCOMPARE(Participants::check("   "), Participants::Check::Empty);
    QCOMPARE(Participants::check("A"), Participants::Check::Ok);
}

void TestParticipants::groupFileFoundAsListed_data()
{
    QTest::addColumn<QString>("file"); // the group's file in the folder
    QTest::addColumn<QString>("folder"); // the folder as the settings name it
    QTest::newRow("txt") << u"9а.txt"_qs << "Groups";
    QTest::newRow("TXT as Windows saves it") << u"9а.TXT"_qs << "Groups";
    QTest::newRow("Txt") << u"9а.Txt"_qs << "Groups";
    QTest::newRow("folder in another case") << u"9а.txt"_qs << "GROUPS";
}

// A group is listed from its file whatever the case of ".txt"; its names are read from that
// very file. Without the fix the names of "9а.TXT" were looked for in "9а.txt" and came up empty.
void TestParticipants::groupFileFoundAsListed()
{
    QFETCH(QString, file);
    QFETCH(QString, folder);
    QTemporaryDir dir;
    QVERIFY(fixture::writeCp1251(dir.filePath(u"Groups/"_qs + file), u"Петров Пётр\r\nАнтонова Анна\r\n"_qs));
    const QString groups = dir.filePath(folder) + u'/';
    QCOMPARE(Participants::groups(groups), QStringList{u"9а"_qs});
    bool ok = false;
    QCOMPARE(Participants::names(groups, u"9а"_qs, &ok), (QStringList{u"Антонова Анна"_qs, u"Петров Пётр"_qs}));
    QVERIFY(ok);
}

QTEST_GUILESS_MAIN(TestParticipants)
#include "tst_participants.moc"
