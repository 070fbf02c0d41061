#pragma once
// A mouse click on a record's row of Vericraft's question table, as a user selects it.

#include "EditForm.h"
#include "editing/RecordTableModel.h"

#include <QTreeView>
#include <QtTest>

inline void clickRecord(EditForm &form, int number, Qt::KeyboardModifiers modifiers = {})
{
    const QModelIndex index = form.records().recordIndex(number);
    QVERIFY2(index.isValid(), "no such row in the table");
    form.ListView->scrollTo(index);
    QTest::mouseClick(form.ListView->viewport(), Qt::LeftButton, modifiers, form.ListView->visualRect(index).center());
}
