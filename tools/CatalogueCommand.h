#pragma once
// @short veritool's catalogue command: the categories and tests of a tests folder.

#include <QString>
#include <QTextStream>

// Lists the categories and tests of a tests folder in the order the tester shows them.
int catalogueCommand(const QString &testsRoot, QTextStream &out, QTextStream &err);
