// Covers the test picture window through its buttons: opening on a type whose file is missing,
// choosing and saving a new picture, the refusals of "Изменить тип рисунка", the blank picture
// and the hand-over to the file manager or the picture program (recorded, never started), the
// clear message when the desktop has no picture program, and the command that writes IMG.
#include "ImgForm.h"
#include "PropsHarness.h"

#include <QLabel>
#include <QPushButton>

namespace {

// IMG=2 selects the test's own picture, Image.jpg in the test folder. No test here creates that
// file before the form opens, except the file-manager and no-program cases.
const QString kTestIni = u"[AAA]\r\nDESC=Столицы\r\nIMG=2\r\nRAZB=1\r\n"_qs;

QImage colour(Qt::GlobalColor c, int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

} // namespace

class TestImgForm : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensOnMissingOwnPicture();
    void chooseAndSave();
    void changeType_data();
    void changeType();
    void blankAndPictureProgram();
    void noPictureProgram();
    void fileManager();
    void commandWritesType();

private:
    // The harness owns the program folder, the test folder, the context and the scripted services;
    // init() makes a new one for each test.
    std::unique_ptr<PropsHarness> h;
    // The standard picture, for type 1, lives in the program folder.
    QString standard() const { return h->home + u"Image.jpg"_qs; }
    // The own picture, for type 2, lives in the test's folder.
    QString own() const { return h->folder + u"Image.jpg"_qs; }
    // Shell requests as "action target" strings, such as "open …" or "show …". They are only
    // recorded, so the tests can compare them as text.
    QStringList shellCalls() const
    {
        QStringList calls;
        for (const ShellActions::Call &c : h->services.shell.calls())
            calls << c.action + u' ' + c.target;
        return calls;
    }
};

void TestImgForm::init()
{
    h = std::make_unique<PropsHarness>(kTestIni);
    // The context's type is set to match the file's IMG=2, because the form opens on ctx.img.
    h->ctx.img = 2;
}

void TestImgForm::cleanup()
{
    // clean() fails when the scripted dialogs recorded errors. Its failure message lists them.
    QVERIFY2(h->clean(), qPrintable(h->services.dialogs.errors().join(u'\n')));
    h.reset();
}

void TestImgForm::opensOnMissingOwnPicture()
{
    ImgForm f(h->ctx);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.windowTitle(), u"Рисунок теста:  Собственный"_qs);
    // The own picture file is missing, so nothing is shown and there is nothing to save.
    QVERIFY(!f.Im->isVisible());
    QVERIFY(!f.sbSave->isEnabled());
    QVERIFY(f.sbChoosVybr->toolTip().contains(own()));
    QVERIFY(f.sbChoosStand->toolTip().contains(standard()));
    // The first type button selects the built-in picture, which needs no file and is always shown.
    QTest::mouseClick(f.sbType[0], Qt::LeftButton);
    QCOMPARE(f.windowTitle(), u"Рисунок теста:  Встроенный"_qs);
    QVERIFY(f.Im->isVisible());
    screenshot::save(&f, u"imgform-builtin"_qs);
}

void TestImgForm::chooseAndSave()
{
    const QString chosen = h->home + u"лес.jpg"_qs;
    // 1536 × 496 is twice the box's width at the box's full height, which makes the fitting easy
    // to trace.
    QVERIFY(colour(Qt::darkGreen, 1536, 496).save(chosen, "JPG"));
    ImgForm f(h->ctx);
    f.show();
    h->services.dialogs.text(chosen);
    QTest::mouseClick(f.sbChoosVybr, Qt::LeftButton);
    const ScriptedDialogs::Call *open = h->services.dialogs.last();
    // The scripted text answer stands in for the file dialog, whose title states the box size of
    // 768 × 496.
    QCOMPARE(open->title, u"Рисунок будет вписан в 768 x 496 пикс."_qs);
    QCOMPARE(f.windowTitle(), u"Рисунок теста:  <Изменен>"_qs);
    QVERIFY(f.sbSave->isEnabled());
    QVERIFY(f.Im->isVisible());
    // Proportionally fitted: twice as wide as the box allows, so half as high.
    QCOMPARE(f.Im->pixmap().size(), QSize(768, 248));
    screenshot::save(&f, u"imgform-chosen"_qs);

    // One yes for the save question. calls[0] is the file choice, calls[1] the question and
    // calls[2] the notice.
    h->services.dialogs.yes();
    QTest::mouseClick(f.sbSave, Qt::LeftButton);
    const QList<ScriptedDialogs::Call> calls = h->services.dialogs.calls();
    QCOMPARE(calls[1].title, u"Сохранить рисунок"_qs);
    QCOMPARE(calls[1].text, u"Сохранить  <Собственный>  рисунок?\r\nФайл: "_qs + own()
                                + u"\r\nЕсли такой файл существует, то будет перезаписан!"_qs);
    QCOMPARE(calls[2].text, u"Рисунок сохранен."_qs);
    // The file keeps the chosen picture's full 1536 × 496, not the fitted 768 × 248 preview.
    QCOMPARE(QImage(own()).size(), QSize(1536, 496));
    QCOMPARE(f.windowTitle(), u"Рисунок теста:  Собственный"_qs);
    QVERIFY(!f.sbSave->isEnabled());
}

void TestImgForm::changeType_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<int>("img");
    // A chosen but unsaved picture blocks OK, and the context keeps IMG 2.
    QTest::newRow("new picture not saved")
        << u"choose"_qs << u"Ошибка! Изменения не сохранены / Рисунок не выбран."_qs << 2;
    // Pressing OK without changing the type is refused too.
    QTest::newRow("the test's own type") << u"own"_qs << u"Ошибка! Тип рисунка не изменен!"_qs << 2;
    QTest::newRow("standard picture missing") << u"standard"_qs << u"Ошибка! Рисунок пустой!"_qs << 2;
    // Only the built-in switch is accepted. It closes the dialog with Accepted and writes 0 into
    // ctx.img.
    QTest::newRow("built-in") << u"builtin"_qs << QString() << 0;
}

void TestImgForm::changeType()
{
    QFETCH(QString, steps);
    QFETCH(QString, message);
    QFETCH(int, img);
    const QString chosen = h->home + u"новый.jpg"_qs;
    QVERIFY(colour(Qt::red, 40, 30).save(chosen, "JPG"));
    ImgForm f(h->ctx);
    f.show();
    if (steps == u"choose") {
        h->services.dialogs.text(chosen);
        QTest::mouseClick(f.sbChoosVybr, Qt::LeftButton);
    } else if (steps == u"standard") {
        QTest::mouseClick(f.sbType[1], Qt::LeftButton);
    } else if (steps == u"builtin") {
        QTest::mouseClick(f.sbType[0], Qt::LeftButton);
    }
    h->services.dialogs.clear();
    QTest::mouseClick(f.sbOk, Qt::LeftButton);
    // Dialogs are cleared just before OK, so the list holds only what OK produced: one refusal or
    // nothing.
    QCOMPARE(h->messages(), message.isEmpty() ? QStringList() : QStringList{message});
    // result() is Rejected whenever a refusal was shown, and ctx.img changes only on acceptance.
    QCOMPARE(f.result(), message.isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(h->ctx.img, img);
}

void TestImgForm::blankAndPictureProgram()
{
    // Type 1 without Image.jpg in the program folder: a blank is made, then handed to the
    // picture program; until a type button is pressed again both commands refuse.
    ImgForm f(h->ctx);
    // findProgram is replaced so the outcome does not depend on the desktop's file associations.
    f.findProgram = [] { return PictureProgram::Found::Yes; };
    f.show();
    QTest::mouseClick(f.sbType[1], Qt::LeftButton);
    // Yes creates the blank. No, in the three-way question that follows, picks the picture program
    // over the file manager.
    h->services.dialogs.yes().no();
    QTest::mouseClick(f.sbExplorer, Qt::LeftButton);
    const QList<ScriptedDialogs::Call> calls = h->services.dialogs.calls();
    QCOMPARE(calls.size(), 2);
    QCOMPARE(calls[0].title, u"Создать рисунок 768x496"_qs);
    QCOMPARE(calls[0].text, u"Нет рисунка. Создать заготовку?"_qs);
    QCOMPARE(calls[1].title, u"Открыть в проводнике/редакторе"_qs);
    QCOMPARE(calls[1].text,
             u"[ДА]: Найти рисунок в проводнике?\r[НЕТ]: Открыть на редактирование в графическом редакторе"_qs);
    QCOMPARE(calls[1].buttons, Buttons::YesNoCancel);
    // The blank is written as the standard picture: 768 × 496 and white, checked at its centre
    // pixel.
    const QImage blank(standard());
    QCOMPARE(blank.size(), QSize(768, 496));
    QCOMPARE(QColor(blank.pixel(384, 248)), QColor(Qt::white));
    // The picture program is reached through a single "open" request on the blank file.
    QCOMPARE(shellCalls(), QStringList{u"open "_qs + standard()});
    QCOMPARE(f.windowTitle(), u"Сохраните изменения в графическом редакторе и выберите тип рисунка"_qs);
    screenshot::save(&f, u"imgform-external"_qs);

    h->services.dialogs.clear();
    // Until a type is chosen again, OK and the open command both refuse, each with its own
    // message.
    QTest::mouseClick(f.sbOk, Qt::LeftButton);
    QTest::mouseClick(f.sbExplorer, Qt::LeftButton);
    QCOMPARE(h->messages(), (QStringList{u"Ошибка! Изменения не сохранены / Рисунок не выбран."_qs,
                                         u"Ошибка! Сохраните изменения рисунка / Выберите тип рисунка"_qs}));
    h->services.dialogs.clear();
    // Pressing the standard type again ends the editing state; the blank now exists, so OK accepts
    // type 1.
    QTest::mouseClick(f.sbType[1], Qt::LeftButton);
    QTest::mouseClick(f.sbOk, Qt::LeftButton);
    QVERIFY(h->messages().isEmpty());
    QCOMPARE(h->ctx.img, 1);
}

void TestImgForm::noPictureProgram()
{
    QVERIFY(colour(Qt::blue, 50, 50).save(own(), "JPG"));
    ImgForm f(h->ctx);
    // With no program found, choosing the editor gives the JPEG association error and sends no
    // shell request.
    f.findProgram = [] { return PictureProgram::Found::No; };
    f.show();
    // No picks the picture program; the own picture exists, so no blank is offered first.
    h->services.dialogs.no();
    QTest::mouseClick(f.sbExplorer, Qt::LeftButton);
    QCOMPARE(h->messages().last(), u"Ошибка открытия!\r\nНе найдена программа для рисунков: назначьте в системе "
                                   u"программу по умолчанию для файлов JPEG."_qs);
    QVERIFY(shellCalls().isEmpty());
    QCOMPARE(f.picture().mode(), 2); // nothing was started: the type stays chosen
    // The built-in picture has no file: only a beep.
    h->services.dialogs.clear();
    QTest::mouseClick(f.sbType[0], Qt::LeftButton);
    // The built-in picture has no file, so the open command shows no dialog at all.
    QTest::mouseClick(f.sbExplorer, Qt::LeftButton);
    QVERIFY(h->services.dialogs.calls().isEmpty());
}

void TestImgForm::fileManager()
{
    QVERIFY(colour(Qt::blue, 50, 50).save(own(), "JPG"));
    ImgForm f(h->ctx);
    f.findProgram = [] { return PictureProgram::Found::Yes; };
    f.show();
    // Yes picks the file manager, which gets one "show" request for the own picture, and the type
    // stays 2.
    h->services.dialogs.yes();
    QTest::mouseClick(f.sbExplorer, Qt::LeftButton);
    QCOMPARE(shellCalls(), QStringList{u"show "_qs + own()});
    QCOMPARE(f.picture().mode(), 2);
    // Cancel on the three-way question sends nothing, so the request count stays at 1.
    h->services.dialogs.cancel();
    QTest::mouseClick(f.sbExplorer, Qt::LeftButton);
    QCOMPARE(shellCalls().size(), 1);
}

void TestImgForm::commandWritesType()
{
    QVERIFY(colour(Qt::blue, 50, 50).save(standard(), "JPG"));
    // whenShown runs the given clicks once the form appears, because edit() shows it modally and
    // only returns after it closes.
    whenShown<ImgForm>([](ImgForm *f) { QTest::mouseClick(f->sbCancel, Qt::LeftButton); });
    // Cancel makes edit() return false and leaves test.ini byte for byte as it was.
    QVERIFY(!ImgForm::edit(h->ctx, nullptr));
    QCOMPARE(h->bytes(u"test.ini"_qs), cp1251::encode(kTestIni));
    whenShown<ImgForm>([](ImgForm *f) {
        // The standard file was created at the start of this test, so switching to type 1 and
        // pressing OK is accepted.
        QTest::mouseClick(f->sbType[1], Qt::LeftButton);
        QTest::mouseClick(f->sbOk, Qt::LeftButton);
    });
    QVERIFY(ImgForm::edit(h->ctx, nullptr));
    QCOMPARE(h->ctx.img, 1);
    // Only IMG changes to 1; DESC, RAZB, their order and the CRLF endings stay as they were.
    QCOMPARE(h->text(u"test.ini"_qs), u"[AAA]\r\nDESC=Столицы\r\nIMG=1\r\nRAZB=1\r\n"_qs);
}

QTEST_MAIN(TestImgForm)
#include "tst_imgform.moc"
