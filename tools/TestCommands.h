#pragma once
// @short veritool's commands on tests folders: catalogue and check.

#include <QString>
#include <QTextStream>

// Lists the categories and tests of a tests folder in the order the tester shows them.
int catalogueCommand(const QString &testsRoot, QTextStream &out, QTextStream &err);


// Reads a test folder as the tester would and lists, record by record, whether it will be
// asked and every problem a test run would meet (read errors, scoring data it would refuse).
// Exit status: 0 sound, 1 problems found, 2 not a test folder.
int checkCommand(const QString &testFolder, QTextStream &out, QTextStream &err);
