// Covers the save-type chooser: what OK, a double click and Cancel report for the current code,
// another code and no selection.
#include "SaveTypeChooser.h"
#include "Screenshot.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

// Each test builds a SaveTypeChooser with a current code and drives its list, buttons or keys. It
// then reads the visibility, result, changed() and code().
class TestSaveTypeChooser : public QObject
{
    Q_OBJECT
private slots:
    void take_data();
    void take();
    void cancelKeepsCode();
    void opensOnCurrentCode();
};

// A row selects the entry of that code (opensOnCurrentCode shows row 6 for code 6). closed is
// false only when OK is pressed with nothing selected; then code stays at current and changed is
// false.
void TestSaveTypeChooser::take_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("row"); // selected before taking; -1: nothing selected
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("code");

    QTest::newRow("OK on the current code") << 3 << 3 << false << true << false << 3;
    QTest::newRow("OK on another code") << 3 << 7 << false << true << true << 7;
    // Checks both ends of the range: 9 as the current code and 0 as the chosen one.
    QTest::newRow("OK on code 0 from 9") << 9 << 0 << false << true << true << 0;
    QTest::newRow("OK with nothing selected") << 3 << -1 << false << false << false << 3;
    QTest::newRow("double click on another code") << 0 << 5 << true << true << true << 5;
    QTest::newRow("double click on the current code") << 5 << 5 << true << true << false << 5;
}

void TestSaveTypeChooser::take()
{
    QFETCH(int, current);
    QFETCH(int, row);
    QFETCH(bool, doubleClick);

    SaveTypeChooser chooser(current);
    chooser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    // Equal minimum and maximum sizes mean the dialog has a fixed size.
    QCOMPARE(chooser.minimumSize(), chooser.maximumSize()); // no resize strip under the buttons
    QFETCH(bool, closed);
    QFETCH(bool, changed);
    if (row < 0) {
        // Clearing the selection is the case in which OK must not close the chooser.
        chooser.lbType->clearSelection();
    } else {
        chooser.lbType->setCurrentRow(row);
    }
    if (doubleClick) {
        QListWidgetItem *item = chooser.lbType->item(row);
        const QPoint at = chooser.lbType->visualItemRect(item).center();
        // The second press of a double click arrives as a double-click event.
        QTest::mouseClick(chooser.lbType->viewport(), Qt::LeftButton, {}, at);
        // mouseDClick sends only the double-click event, so the click before it supplies the first
        // press.
        QTest::mouseDClick(chooser.lbType->viewport(), Qt::LeftButton, {}, at);
    } else {
        QTest::mouseClick(chooser.butOK, Qt::LeftButton);
    }

    QCOMPARE(chooser.isVisible(), !closed);
    // The result is checked only when the chooser closed, since an open dialog has no accepted
    // result yet.
    if (closed)
        QCOMPARE(chooser.result(), int(QDialog::Accepted));
    QCOMPARE(chooser.changed(), changed);
    QTEST(chooser.code(), "code");
}

void TestSaveTypeChooser::cancelKeepsCode()
{
    // Runs twice, once with the Cancel button and once with Escape; both must reject.
    for (bool escape : {false, true}) {
        SaveTypeChooser chooser(2);
        chooser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chooser));
        // Another row is selected before cancelling, and code() must still report the starting
        // code 2.
        chooser.lbType->setCurrentRow(8);
        if (escape)
            QTest::keyClick(&chooser, Qt::Key_Escape);
        else
            QTest::mouseClick(chooser.butCancel, Qt::LeftButton);
        QVERIFY(!chooser.isVisible());
        QCOMPARE(chooser.result(), int(QDialog::Rejected));
        QVERIFY(!chooser.changed());
        QCOMPARE(chooser.code(), 2);
    }
}

void TestSaveTypeChooser::opensOnCurrentCode()
{
    // The ten entries in code order, the current one selected; every entry readable in full.
    SaveTypeChooser chooser(6);
    chooser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    QCOMPARE(chooser.lbType->count(), 10);
    // The row of the current code is both current and selected.
    QCOMPARE(chooser.lbType->currentRow(), 6);
    QVERIFY(chooser.lbType->item(6)->isSelected());
    QVERIFY(chooser.lbType->item(4)->text().startsWith(u"[-+-] Только набранные баллы."));
    // The legend text begins with the numbered list of save-type flags.
    QVERIFY(chooser.labLegend->text().startsWith(u"Флажки типов сохранения теста [123]: \n1) "));
    screenshot::save(&chooser, u"savetypechooser"_qs);
}

QTEST_MAIN(TestSaveTypeChooser)
#include "tst_savetypechooser.moc"
