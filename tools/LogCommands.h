#pragma once
// @short veritool's log command: results logs read by the results table's rules.

#include <QStringList>
#include <QTextStream>

// Prints the rows of the logs (one table over all files, numbered on), as aligned text or as
// CSV for spreadsheets (UTF-8 with a byte order mark). A file that does not read cleanly
// gives its first error with the line number and exit status 1 (the rows before the error
// are still printed); a file that cannot be opened at all, status 2.
int logCommand(const QStringList &files, bool csv, QTextStream &out, QTextStream &err);
