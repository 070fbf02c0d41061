// Covers the INI reader and writer: profile-style reads with defaults, writes that keep
// every other line, Windows-1251 on disk, and loading arbitrary bytes.
#include "files/Cp1251.h"
#include "files/IniFile.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

// Most slots parse byte strings in memory; only savesCp1251AtomicallyAndReadsBack writes to disk.
class TestIniFile : public QObject
{
    Q_OBJECT
private slots:
    void reads_data();
    void reads();
    void writeReplacesInPlaceAndKeepsOtherLines();
    void writeAppendsToItsSectionOrAddsSection();
    void deleteKeyAndEraseSection();
    void firstCopyOfRepeatedSectionAndKeyWins();
    void savesCp1251AtomicallyAndReadsBack();
    void anyBytesLoad();
};

// The sample combines a Windows-1251 value, a key with blanks around its name and value, a
// non-number, an empty value, a negative number, a quoted value, a comment, and a Cyrillic section
// with LF-only line ends.
static const QByteArray kSample = "[AAA]\r\n"
                                  "DESC="
                                  + cp1251::encode(u"Тест по физике")
                                  + "\r\n"
                                    "  Img = 2 \r\n"
                                    "RAZB=x7\r\n"
                                    "EMPTY=\r\n"
                                    "NEG=-12\r\n"
                                    "Q=\"quoted text\"\r\n"
                                    "; comment\r\n"
                                    "["
                                  + cp1251::encode(u"Раздел") + "]\n" + cp1251::encode(u"Ключ") + "=1\n";

void TestIniFile::reads_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("string");
    QTest::addColumn<int>("integer");
    QTest::addColumn<bool>("present");

    QTest::newRow("russian value") << "AAA"
                                   << "DESC" << u"Тест по физике"_qs << -1 << true;
    // The section is asked as "aaa" and the key as "IMG", but the file has "[AAA]" and "  Img = 2
    // ".
    QTest::newRow("case-insensitive, blanks trimmed") << "aaa"
                                                      << "IMG"
                                                      << "2" << 2 << true;
    // readInt gives the default for "x7", while readString still returns the text.
    QTest::newRow("not a number gives default") << "AAA"
                                                << "RAZB"
                                                << "x7" << -1 << true;
    // A key that is present with an empty value reads as "", not as the default "def"; readInt on
    // it gives the default.
    QTest::newRow("empty value is empty, not default") << "AAA"
                                                       << "EMPTY"
                                                       << "" << -1 << true;
    QTest::newRow("negative number") << "AAA"
                                     << "NEG"
                                     << "-12" << -12 << true;
    QTest::newRow("quotes dropped") << "AAA"
                                    << "Q"
                                    << "quoted text" << -1 << true;
    // For a missing key, hasKey is false and both readers return their defaults.
    QTest::newRow("missing key") << "AAA"
                                 << "NONE"
                                 << "def" << -1 << false;
    QTest::newRow("missing section") << "BBB"
                                     << "DESC"
                                     << "def" << -1 << false;
    QTest::newRow("cyrillic names fold case, LF endings") << u"РАЗДЕЛ"_qs << u"ключ"_qs << "1" << 1 << true;
}

void TestIniFile::reads()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, string);
    QFETCH(int, integer);
    QFETCH(bool, present);
    // Every row parses the same sample afresh.
    const IniFile ini = IniFile::fromBytes(kSample);
    QCOMPARE(ini.hasKey(section, key), present);
    QCOMPARE(ini.readString(section, key, "def"), string);
    QCOMPARE(ini.readInt(section, key, -1), integer);
}

void TestIniFile::writeReplacesInPlaceAndKeepsOtherLines()
{
    IniFile ini = IniFile::fromBytes(kSample);
    // Section and key are given in lower case and still match AAA and Img.
    ini.writeString(u"aaa", u"img", "0");
    const QByteArray out = ini.toBytes();
    // The key keeps its spelling and position; the comment and the other section stay.
    QVERIFY(out.contains("\r\nImg=0\r\nRAZB=x7\r\n"));
    QVERIFY(out.contains("; comment\r\n"));
    QCOMPARE(IniFile::fromBytes(out).readString(u"Раздел", u"Ключ"), "1");
    // The line count is unchanged, because the write replaced a line and added none.
    QCOMPARE(out.count('\n'), kSample.count('\n'));
}

void TestIniFile::writeAppendsToItsSectionOrAddsSection()
{
    // CNT goes after the last key of [01], before the blank line. The new [03] is appended after a
    // blank line that separates it from [02].
    IniFile ini = IniFile::fromBytes("[01]\r\nSTS=+\r\n\r\n[02]\r\nSTS=-\r\n");
    ini.writeString(u"01", u"CNT", "4");
    ini.writeString(u"03", u"STS", "+");
    QCOMPARE(ini.toBytes(), QByteArray("[01]\r\nSTS=+\r\nCNT=4\r\n\r\n[02]\r\nSTS=-\r\n\r\n[03]\r\nSTS=+\r\n"));

    IniFile empty;
    empty.writeBool(u"ID", u"BIMP", true);
    // In an empty file the first section gets no blank line before it.
    QCOMPARE(empty.toBytes(), QByteArray("[ID]\r\nBIMP=1\r\n"));

    // A value with a line break must not smuggle a second key into the file.
    empty.writeString(u"ID", u"COMPDESCR", "a\r\nBIMP=0");
    // After a value containing CRLF is written, BIMP still reads as true.
    QCOMPARE(IniFile::fromBytes(empty.toBytes()).readBool(u"ID", u"BIMP", false), true);
}

void TestIniFile::deleteKeyAndEraseSection()
{
    // [01] appears twice, with Y only in the second copy.
    IniFile ini = IniFile::fromBytes("[01]\r\nOTV1=a\r\nHEI1=40\r\n[02]\r\nX=1\r\n[01]\r\nY=2\r\n");
    // The key is given in lower case and still removes OTV1; HEI1 in the same section stays.
    ini.deleteKey(u"01", u"otv1");
    QCOMPARE(ini.hasKey(u"01", u"OTV1"), false);
    QCOMPARE(ini.readInt(u"01", u"HEI1", 0), 40);
    ini.eraseSection(u"01");
    // eraseSection removes both copies of [01], leaving only [02].
    QCOMPARE(ini.toBytes(), QByteArray("[02]\r\nX=1\r\n"));
}

void TestIniFile::firstCopyOfRepeatedSectionAndKeyWins()
{
    // The second K in [A] is ignored. [a] is the same section by case but, as a repeat, its keys
    // are not read, so L is missing. sections() lists the first spelling once.
    const IniFile ini = IniFile::fromBytes("[A]\r\nK=1\r\nK=2\r\n[a]\r\nK=3\r\nL=4\r\n");
    QCOMPARE(ini.readInt(u"A", u"K", 0), 1);
    QCOMPARE(ini.hasKey(u"A", u"L"), false);
    QCOMPARE(ini.sections(), QStringList{"A"});
}

void TestIniFile::savesCp1251AtomicallyAndReadsBack()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("test.ini");
    // The file does not exist yet; the write creates it.
    QVERIFY(IniFile::write(path, u"AAA", u"DESC", u"Проверка ®знаний"_qs));
    QVERIFY(IniFile::write(path, u"AAA", u"COMM", ""));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), "[AAA]\r\nDESC=" + cp1251::encode(u"Проверка ®знаний") + "\r\nCOMM=\r\n");
    // Only test.ini is left in the folder after both writes, with no temporary or backup file
    // beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"test.ini"});

    // Writing into a folder that does not exist fails and says so.
    QString error;
    // error is an optional out parameter that gets the reason for the failure.
    QVERIFY(!IniFile::write(dir.filePath("no/such/x.ini"), u"A", u"B", "1", &error));
    QVERIFY(!error.isEmpty());
}

void TestIniFile::anyBytesLoad()
{
    auto *rng = QRandomGenerator::global();
    // 200 rounds of 1 to 399 bytes, each byte drawn from the 14 characters of the literal (its
    // terminating zero included): brackets, equals signs, line ends, quotes, letters, non-ASCII
    // bytes and zeros.
    for (int round = 0; round < 200; ++round) {
        QByteArray bytes(rng->bounded(1, 400), '\0');
        for (char &c : bytes)
            c = "[]=\r\n;\"'aZ\xae\x95\0"[rng->bounded(14)];
        IniFile ini = IniFile::fromBytes(bytes);
        for (const QString &s : ini.sections())
            for (const QString &k : ini.keys(s))
                ini.readInt(s, k, 0);
        ini.writeString(u"S", u"K", "v");
        // Whatever was loaded, a write followed by a save and reload must find S/K with the value
        // "v".
        QCOMPARE(IniFile::fromBytes(ini.toBytes()).readString(u"S", u"K"), "v");
    }
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
