// Covers the programs' own boxes (QtDialogs) as a user meets them: an input box shows its whole
// caption and its longest allowed entry, every box carries the program's icon, and when a modal
// window closes the keyboard is back in the window that opened it, also when a question box
// and the window that asked it close one after the other.
#include "QtDialogs.h"
#include "Resources.h"
#include "Screenshot.h"
#include "Services.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <QVBoxLayout>

#include <functional>

namespace {

// Runs `act` on the modal window as soon as it shows.
void whenModal(std::function<void(QWidget *)> act)
{
    QTimer::singleShot(0, [act] {
        if (QWidget *w = QApplication::activeModalWidget())
            act(w);
        else
            QFAIL("no modal window");
    });
}

} // namespace

class TestQtDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void inputBoxFitsCaptionAndEntry_data();
    void inputBoxFitsCaptionAndEntry();
    void boxesCarryProgramIcon();
    void keyboardReturnsToOpener_data();
    void keyboardReturnsToOpener();

private:
    std::unique_ptr<DesktopServices> m_desktop;
};

void TestQtDialogs::initTestCase() { m_desktop = std::make_unique<DesktopServices>(); }

void TestQtDialogs::inputBoxFitsCaptionAndEntry_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("longest");
    QTest::addColumn<QString>("entry"); // an entry of the longest length the box must show whole
    // The boxes of a new category and a new test were 200 to 280 pixels wide: "Введите ка...
    // (имя папки)" in the title bar, about 30 of 80 characters of a description in view.
    QTest::newRow("test description, 80 characters")
        << u"Введите описание теста (до 80 симв)"_qs << 80
        << u"Электрический ток: сила тока, напряжение, сопротивление, закон Ома для участка 9"_qs;
    QTest::newRow("category, 40 characters")
        << u"Введите категорию (имя папки)"_qs << 40 << u"Физика, электричество и магнетизм, 9 кл."_qs;
    QTest::newRow("test folder, 40 characters")
        << u"Введите имя папки нового теста"_qs << 40 << u"elektricheskij_tok_sila_toka_naprjazheni"_qs;
}

void TestQtDialogs::inputBoxFitsCaptionAndEntry()
{
    QFETCH(QString, title);
    QFETCH(int, longest);
    QFETCH(QString, entry);
    QCOMPARE(entry.size(), longest);
    int boxWidth = 0, titleWidth = 0, fieldRoom = 0, entryWidth = 0;
    whenModal([&](QWidget *w) {
        auto *box = qobject_cast<QInputDialog *>(w);
        QVERIFY(box);
        auto *field = box->findChild<QLineEdit *>();
        QVERIFY(field);
        boxWidth = box->width();
        titleWidth = box->fontMetrics().horizontalAdvance(title);
        fieldRoom = field->width() - 12; // the frame and the text margins
        entryWidth = field->fontMetrics().horizontalAdvance(entry);
        screenshot::save(box, u"inputbox-"_qs + QString::number(longest));
        box->reject();
    });
    QVERIFY(!m_desktop->dialogs.inputText(title, u"Неприемлемые символы * / \\ | ? < > \" : ."_qs, entry, longest));
    QVERIFY2(boxWidth >= titleWidth + 100, qPrintable(u"%1 for a caption of %2"_qs.arg(boxWidth).arg(titleWidth)));
    QVERIFY2(fieldRoom >= entryWidth, qPrintable(u"%1 for an entry of %2"_qs.arg(fieldRoom).arg(entryWidth)));
}

void TestQtDialogs::boxesCarryProgramIcon()
{
    // A box over a window without an icon of its own (the tester's question window had none)
    // showed the window manager's generic icon.
    const qint64 program = Resources::appIcon().pixmap(32).toImage().cacheKey();
    Q_UNUSED(program);
    QWidget plain;
    plain.show();
    plain.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&plain));
    QImage shown;
    whenModal([&](QWidget *w) {
        shown = w->windowIcon().pixmap(32).toImage();
        w->close();
    });
    m_desktop->dialogs.information(u"Veritor"_qs, u"Сообщение"_qs);
    QVERIFY(!shown.isNull());
    QCOMPARE(shown, Resources::appIcon().pixmap(32).toImage());
}

void TestQtDialogs::keyboardReturnsToOpener_data()
{
    QTest::addColumn<bool>("nested"); // the modal window asks a question and closes on its answer
    QTest::newRow("a modal window closes") << false;
    QTest::newRow("a question box, then the window that asked it") << true;
}

void TestQtDialogs::keyboardReturnsToOpener()
{
    // After a question box answered with the mouse and the editor window that asked it closed,
    // the keys of the main window did nothing until it was clicked.
    QFETCH(bool, nested);
    QWidget main;
    auto *layout = new QVBoxLayout(&main);
    auto *field = new QLineEdit(&main);
    auto *other = new QLineEdit(&main);
    layout->addWidget(other);
    layout->addWidget(field);
    main.show();
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    field->setFocus();
    QVERIFY(field->hasFocus());

    QDialog editor(&main);
    editor.resize(200, 100);
    whenModal([&](QWidget *w) {
        if (!nested) {
            static_cast<QDialog *>(w)->reject();
            return;
        }
        // The editor asks; the answer closes it.
        whenModal([](QWidget *box) {
            auto *question = qobject_cast<QMessageBox *>(box);
            QVERIFY(question);
            QTest::mouseClick(question->buttons().value(1), Qt::LeftButton); // "Нет"
        });
        m_desktop->dialogs.question(u"Закрыть"_qs, u"Сохранить изменения?"_qs);
        static_cast<QDialog *>(w)->reject();
    });
    editor.exec();
    QTRY_COMPARE(QApplication::activeWindow(), &main);
    QTRY_COMPARE(QApplication::focusWidget(), field);
}

QTEST_MAIN(TestQtDialogs)
#include "tst_qtdialogs.moc"
