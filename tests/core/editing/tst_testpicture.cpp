// Covers the test picture window's state without the window: showing the three types, choosing
// and saving a new picture, the refusals of "Изменить тип рисунка" in their order, the
// "Explorer / Paint" targets, and the blank 768 x 496 picture.
#include "Fixture.h"

#include "editing/TestPicture.h"

#include <QTemporaryDir>
#include <QtTest>

// Drives TestPicture as a plain object: type numbers 0, 1 and 2 are built-in, standard and own;
// tags 5 and 6 are a newly chosen picture meant for standard or own.
class TestTestPicture : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void showTypes();
    void chooseAndSave_data();
    void chooseAndSave();
    void saveFailureKeepsOldFile();
    void changeType_data();
    void changeType();
    void externalTargets();
    void blankPicture();

private:
    // A solid image of one colour, 40 x 30 unless another size is given, used as the content of
    // picture files.
    static QImage colour(Qt::GlobalColor c, int w = 40, int h = 30)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(c);
        return img;
    }
    // Recreated by init() for each test, so no picture file carries over between test functions.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Image.jpg in the prog folder is the standard picture, and Image.jpg in the test folder is
    // the test's own picture.
    QString m_standard, m_own;
    // An 8 x 8 blue image handed to TestPicture as the built-in picture, so it can be told apart
    // from file-based ones.
    QImage m_builtin = colour(Qt::blue, 8, 8);
};

// Qt Test calls init() before every test function, giving each one empty prog and test folders.
void TestTestPicture::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QDir().mkpath(m_dir->filePath(u"prog"_qs));
    QDir().mkpath(m_dir->filePath(u"test"_qs));
    m_standard = m_dir->filePath(u"prog/Image.jpg"_qs);
    m_own = m_dir->filePath(u"test/Image.jpg"_qs);
}

void TestTestPicture::showTypes()
{
    QVERIFY(colour(Qt::green).save(m_standard, "JPG"));
    TestPicture p(m_standard, m_own, m_builtin);
    p.showType(1);
    QCOMPARE(p.caption(), u"Рисунок теста:  Стандартный"_qs);
    QCOMPARE(p.image().size(), QSize(40, 30));
    p.showType(2); // no own picture: the box is hidden
    QCOMPARE(p.caption(), u"Рисунок теста:  Собственный"_qs);
    QVERIFY(p.image().isNull());
    p.showType(0);
    QCOMPARE(p.caption(), u"Рисунок теста:  Встроенный"_qs);
    QCOMPARE(p.image(), m_builtin);
    // Only choosing a new picture enables saving; merely showing types never does.
    QVERIFY(!p.saveEnabled());
}

void TestTestPicture::chooseAndSave_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("name");
    // Saving maps the tag to a type by subtracting 4: tag 5 becomes type 1 (standard) and tag 6
    // becomes type 2 (own).
    QTest::newRow("standard") << 5 << u"Стандартный"_qs;
    QTest::newRow("own") << 6 << u"Собственный"_qs;
}

void TestTestPicture::chooseAndSave()
{
    QFETCH(int, tag);
    QFETCH(QString, name);
    const QString chosen = m_dir->filePath(u"новый.jpg"_qs);
    // Larger than the other pictures, so the size of the saved file proves the whole image was
    // stored.
    QVERIFY(colour(Qt::red, 1000, 600).save(chosen, "JPG"));
    TestPicture p(m_standard, m_own, m_builtin);
    p.showType(0);
    p.choose(chosen, tag);
    QCOMPARE(p.mode(), tag);
    QVERIFY(p.saveEnabled());
    QVERIFY(p.canSave());
    QCOMPARE(p.caption(), u"Рисунок теста:  <Изменен>"_qs);
    // Tag 5 writes to the standard path and tag 6 to the test's own path.
    const QString target = tag == 5 ? m_standard : m_own;
    QCOMPARE(p.saveQuestion(), u"Сохранить  <"_qs + name + u">  рисунок?\r\nФайл: "_qs + target
                                   + u"\r\nЕсли такой файл существует, то будет перезаписан!"_qs);
    QCOMPARE(p.save(), u"Рисунок сохранен."_qs);
    QCOMPARE(p.mode(), tag - 4);
    QVERIFY(!p.saveEnabled());
    QCOMPARE(QImage(target).size(), QSize(1000, 600)); // stored whole, not fitted to the box
    QCOMPARE(p.caption(), u"Рисунок теста:  "_qs + name);

    // A chosen file that went away before "Сохранить" is not saved.
    p.choose(chosen, tag);
    QVERIFY(QFile::remove(chosen));
    QVERIFY(!p.canSave());
}

// A chosen file that is not an image loads as a null image; saving it fails and must leave the
// existing own picture byte-for-byte intact.
void TestTestPicture::saveFailureKeepsOldFile()
{
    const QString chosen = m_dir->filePath(u"битый.jpg"_qs);
    QVERIFY(fixture::writeCp1251(chosen, u"не рисунок"_qs));
    QVERIFY(colour(Qt::green).save(m_own, "JPG"));
    const QByteArray before = fixture::readAll(m_own);
    TestPicture p(m_standard, m_own, m_builtin);
    p.choose(chosen, 6);
    QVERIFY(p.image().isNull());
    QCOMPARE(p.save(), u"Ошибка сохранения!"_qs);
    QVERIFY(!p.saveEnabled());
    // After a failed save the mode stays at the chosen tag while saving is disabled.
    QCOMPARE(p.mode(), 6);
    QCOMPARE(fixture::readAll(m_own), before);
}

// "setup" is "choose", "external", or "showN" where N is the type shown; testType is the test's
// current picture type; an empty refusal means the change is allowed.
void TestTestPicture::changeType_data()
{
    QTest::addColumn<QString>("setup"); // how the window got to its state
    QTest::addColumn<int>("testType");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("new picture not saved")
        << u"choose"_qs << 0 << u"Ошибка! Изменения не сохранены / Рисунок не выбран."_qs;
    QTest::newRow("after the picture program")
        << u"external"_qs << 1 << u"Ошибка! Изменения не сохранены / Рисунок не выбран."_qs;
    QTest::newRow("same type") << u"show1"_qs << 1 << u"Ошибка! Тип рисунка не изменен!"_qs;
    // With no own picture file, showing type 2 leaves an empty image, which is refused.
    QTest::newRow("own picture missing") << u"show2"_qs << 0 << u"Ошибка! Рисунок пустой!"_qs;
    // Moving from a built-in test to the shown standard picture is allowed.
    QTest::newRow("standard for a built-in test") << u"show1"_qs << 0 << QString();
    QTest::newRow("built-in for an own test") << u"show0"_qs << 2 << QString();
}

void TestTestPicture::changeType()
{
    QFETCH(QString, setup);
    QFETCH(int, testType);
    QFETCH(QString, refusal);
    // Only the standard picture exists here; the own picture is never created, which the "show2"
    // row relies on.
    QVERIFY(colour(Qt::green).save(m_standard, "JPG"));
    TestPicture p(m_standard, m_own, m_builtin);
    if (setup == u"choose") {
        p.choose(m_standard, 6);
    } else if (setup == u"external") {
        p.showType(1);
        p.editorStarted();
        QCOMPARE(p.caption(), u"Сохраните изменения в графическом редакторе и выберите тип рисунка"_qs);
    } else {
        // The digit at the end of "showN" selects the type to show.
        p.showType(setup.back().digitValue());
    }
    QCOMPARE(p.changeTypeRefusal(testType), refusal);
}

// The Explorer / Paint target: nothing to open for built-in (a beep), the file path for a file
// type, and a refusal while the editor's changes are pending.
void TestTestPicture::externalTargets()
{
    TestPicture p(m_standard, m_own, m_builtin);
    p.showType(0);
    QCOMPARE(p.externalTarget().kind, TestPicture::ExternalTarget::Beep);
    p.showType(2);
    QCOMPARE(p.externalTarget().kind, TestPicture::ExternalTarget::File);
    // The own path is offered even though no own file exists in this test.
    QCOMPARE(p.externalTarget().text, m_own);
    p.editorStarted();
    QCOMPARE(p.externalTarget().kind, TestPicture::ExternalTarget::Refused);
    QCOMPARE(p.externalTarget().text, u"Ошибка! Сохраните изменения рисунка / Выберите тип рисунка"_qs);
    // Showing a type again clears the refused state, and the target becomes the standard path.
    p.showType(1); // a type button again
    QCOMPARE(p.externalTarget().text, m_standard);
}

// createBlank() writes a white 768 x 496 picture to the path of the shown type and loads it,
// keeping the mode at 1.
void TestTestPicture::blankPicture()
{
    TestPicture p(m_standard, m_own, m_builtin);
    p.showType(1);
    QVERIFY(p.image().isNull());
    QVERIFY(p.createBlank());
    QCOMPARE(p.mode(), 1);
    const QImage blank(m_standard);
    QCOMPARE(blank.size(), QSize(768, 496));
    QCOMPARE(QColor(blank.pixel(0, 0)), QColor(Qt::white));
    QCOMPARE(QColor(blank.pixel(767, 495)), QColor(Qt::white));
    QCOMPARE(p.image().size(), QSize(768, 496));

    // A folder that cannot take the file.
    TestPicture nowhere(m_dir->filePath(u"нет/такой/папки/Image.jpg"_qs), m_own, m_builtin);
    nowhere.showType(1);
    QVERIFY(!nowhere.createBlank());
    QVERIFY(nowhere.image().isNull());
}

// QTEST_MAIN starts a GUI application object rather than the core one used by the guiless suites.
QTEST_MAIN(TestTestPicture)
#include "tst_testpicture.moc"
