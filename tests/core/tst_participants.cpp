// Covers the name lists of the groups folder and the checks a participant's name passes.
#include "Fixture.h"
#include "files/Participants.h"

#include <QTemporaryDir>
#include <QtTest>

class TestParticipants : public QObject
{
    Q_OBJECT
private slots:
    void groupsAreTxtFilesOnly();
    void namesTrimmedSkippedAndSorted();
    void displayAndChecks();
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
    QCOMPARE((Participants::Participant{u"Иванов Иван"_qs, Participants::handGroup()}.display()),
             u"Иванов Иван"_qs);
    QCOMPARE((Participants::Participant{u"Иванов Иван"_qs, u"9а"_qs}.display()), u"Иванов Иван, 9а"_qs);
    QCOMPARE(Participants::check(u"Иванов•Иван"_qs), Participants::Check::ForbiddenCharacter);
    QCOMPARE(Participants::check("   "), Participants::Check::Empty);
    QCOMPARE(Participants::check("A"), Participants::Check::Ok);
}

QTEST_GUILESS_MAIN(TestParticipants)
#include "tst_participants.moc"
