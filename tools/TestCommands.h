#pragma once
// @short veritool's check command: a test folder read as the tester reads it.

#include <QString>
#include <QTextStream>

// Reads a test folder as the tester would and lists, record by record, whether it will be
// asked and every problem a test run would meet (read errors, scoring data it would refuse).
// Exit status: 0 sound, 1 problems found, 2 not a test folder.
int checkCommand(const QString &testFolder, QTextStream &out, QTextStream &err);
