#pragma once
// @short veritool's commands for question banks: import of GIFT and Moodle XML, export of a test.

#include <QStringList>
#include <QTextStream>

// args: "import FILE --into CATEGORY_FOLDER [--name FOLDER]" or
// "export TEST_FOLDER --format gift|moodle-xml [-o FILE]". Exit status: 0 everything carried,
// 1 carried with questions skipped or warnings, 2 nothing done (bad arguments, unreadable
// bank with the line of its first error, an existing folder or file).
int bankCommand(const QStringList &args, QTextStream &out, QTextStream &err);
