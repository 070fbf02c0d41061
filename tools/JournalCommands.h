#pragma once
// @short veritool's journal command: a run journal of the tester printed as text.

#include <QStringList>
#include <QTextStream>

// `args` is the command line after "veritool": "journal", then one or more journal files.
// Prints each journal (the test, the participant, the question order, every answer with its
// judgement, how far the run went); a file that is not a readable journal gives its reason
// and exit status 1; no file named, status 2.
int journalCommand(const QStringList &args, QTextStream &out, QTextStream &err);
