// Covers the sound player's choice between playing a file, beeping for a missing one, and
// staying quiet where the caller checks for the file first.
#include "SoundPlayer.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestSoundPlayer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void play_data();
    void play();
    void soundFolderOfProgram();

private:
    // Temporary program folder shared by every row; only sound/sndNext.wav is made in it, so
    // sndSkip stands for a missing sound.
    QTemporaryDir m_home;
};

void TestSoundPlayer::initTestCase()
{
    QVERIFY(QDir(m_home.path()).mkpath(u"sound"_qs));
    QFile f(m_home.filePath(u"sound/sndNext.wav"_qs));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("RIFF"); // its content does not matter to the choice
}

void TestSoundPlayer::play_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("checkFirst");
    QTest::addColumn<bool>("played");
    QTest::addColumn<int>("beeps");

    QTest::newRow("present") << u"sndNext"_qs << false << true << 0;
    QTest::newRow("present, checked first") << u"sndNext"_qs << true << true << 0;
    QTest::newRow("missing beeps") << u"sndSkip"_qs << false << false << 1;
    QTest::newRow("missing, checked first, quiet") << u"sndSkip"_qs << true << false << 0;
    // The sound folder itself exists but is no file, so in Beep mode it counts as missing: not
    // played, one beep.
    QTest::newRow("a folder is no sound") << u"../sound"_qs << false << false << 1;
}

void TestSoundPlayer::play()
{
    QFETCH(QString, name);
    QFETCH(bool, checkFirst);
    QFETCH(bool, played);
    QFETCH(int, beeps);
    // Silent output still emits the played and beeped signals, so the spies see the choice without
    // any sound.
    SoundPlayer player(SoundPlayer::Output::Silent);
    QSignalSpy playedSpy(&player, &SoundPlayer::played);
    QSignalSpy beepSpy(&player, &SoundPlayer::beeped);
    // A name starting with ".." skips soundPath and points straight at the sound folder.
    const QString path =
        name.startsWith(u"..") ? m_home.filePath(u"sound"_qs) : SoundPlayer::soundPath(m_home.path(), name);

    // checkFirst picks Quiet, where a missing file gives neither a sound nor a beep.
    const bool ok = player.play(path, checkFirst ? SoundPlayer::Missing::Quiet : SoundPlayer::Missing::Beep);

    QCOMPARE(ok, played);
    QCOMPARE(playedSpy.size(), played ? 1 : 0);
    // lastPlayed stays empty when nothing was played.
    QCOMPARE(player.lastPlayed(), played ? path : QString());
    QCOMPARE(beepSpy.size(), beeps);
    QCOMPARE(player.beepCount(), beeps);
}

void TestSoundPlayer::soundFolderOfProgram()
{
    SoundPlayer player(SoundPlayer::Output::Silent);
    // The home is given with a trailing slash; comparing canonical paths makes the way the parts
    // are joined not matter.
    QVERIFY(player.playSound(m_home.path() + u"/"_qs, u"sndNext"_qs));
    QCOMPARE(QFileInfo(player.lastPlayed()).canonicalFilePath(),
             QFileInfo(m_home.filePath(u"sound/sndNext.wav"_qs)).canonicalFilePath());
}

QTEST_MAIN(TestSoundPlayer)
#include "tst_soundplayer.moc"
