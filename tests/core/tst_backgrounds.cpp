// Covers the background picture list: which files make it, its order, the wrap-around of the
// index, the shuffle and what saving the settings does to it.
#include "clock/Clock.h"
#include "settings/Backgrounds.h"
#include "settings/TesterSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}

} // namespace

class TestBackgrounds : public QObject
{
    Q_OBJECT
private slots:
    void onlyPresentPicturesInNumberOrder();
    void perQuestionChangeWrapsAround();
    void shuffleOnlyWithPictures();
    void savingSettings();
};

void TestBackgrounds::onlyPresentPicturesInNumberOrder()
{
    // Pictures 01, 03 and 10 present (10 written first), plus names that must not count.
    QTemporaryDir home;
    for (const char *name : {"bg/bg10.jpg", "bg/bg01.jpg", "bg/bg03.jpg", "bg/bg1.jpg", "bg/bg100.jpg", "bg/bg02.png"})
        touch(home.filePath(QString::fromLatin1(name)));
    Backgrounds b;
    b.build(home.path());
    QCOMPARE(b.list(), (QStringList{u"bg/bg01.jpg"_qs, u"bg/bg03.jpg"_qs, u"bg/bg10.jpg"_qs}));

    // A folder copied from Windows in capitals.
    QTemporaryDir copied;
    for (const char *name : {"BG/BG02.JPG", "BG/bg05.jpg"})
        touch(copied.filePath(QString::fromLatin1(name)));
    b.build(copied.path());
    QCOMPARE(b.list(), (QStringList{u"bg/BG02.JPG"_qs, u"bg/bg05.jpg"_qs}));
}

void TestBackgrounds::perQuestionChangeWrapsAround()
{
    Backgrounds b;
    b.setList({u"bg/bg01.jpg"_qs, u"bg/bg03.jpg"_qs, u"bg/bg10.jpg"_qs});
    TesterSettings s;
    s.bgMain = 2;
    s.bgRand = false;
    FixedClock clock;
    b.startRun(s, clock);
    QCOMPARE(b.current(), u"bg/bg01.jpg"_qs); // question 1
    QCOMPARE(b.next(), u"bg/bg03.jpg"_qs); // question 2
    QCOMPARE(b.next(), u"bg/bg10.jpg"_qs); // question 3
    QCOMPARE(b.next(), u"bg/bg01.jpg"_qs); // question 4: the first again
    QCOMPARE(b.index(), 0);

    Backgrounds none;
    none.startRun(s, clock);
    QCOMPARE(none.next(), QString());
}

void TestBackgrounds::shuffleOnlyWithPictures()
{
    const QStringList list{u"a"_qs, u"b"_qs, u"c"_qs};
    TesterSettings s;
    s.bgRand = true;
    FixedClock clock;

    s.bgMain = 1; // an empty background window: nothing to shuffle
    Backgrounds b;
    b.setList(list);
    b.startRun(s, clock);
    QCOMPARE(b.list(), list);

    // Every position from the first to the last is exchanged with one drawn from the whole
    // list, as the questions are: 0 with 1, 1 with 1, 2 with 0. (A shuffle from the back, as
    // it was, gave a, c, b for the same draws.)
    s.bgMain = 2;
    clock.queueRandom({1, 1, 0});
    b.startRun(s, clock);
    QCOMPARE(b.list(), (QStringList{u"c"_qs, u"a"_qs, u"b"_qs}));
}

void TestBackgrounds::savingSettings()
{
    TesterSettings s;
    s.bgMain = 2;
    Backgrounds empty;
    empty.settingsSaved(s);
    QCOMPARE(s.bgMain, 0); // no pictures switch the backgrounds off

    s.bgMain = 2;
    s.bgRand = false;
    Backgrounds b;
    b.setList({u"bg/bg10.jpg"_qs, u"bg/BG02.JPG"_qs, u"bg/bg01.jpg"_qs});
    b.settingsSaved(s);
    QCOMPARE(s.bgMain, 2);
    // Name order without regard to case, as the pictures' numbers go.
    QCOMPARE(b.list(), (QStringList{u"bg/bg01.jpg"_qs, u"bg/BG02.JPG"_qs, u"bg/bg10.jpg"_qs}));
}

QTEST_GUILESS_MAIN(TestBackgrounds)
#include "tst_backgrounds.moc"
