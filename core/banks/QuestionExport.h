#pragma once
// @short One record of a test folder as a bank question, with what the bank cannot hold.
//
// R becomes one-answer multiple choice (a points table gives every answer its fraction of
// the highest points), F many-answer multiple choice (the correct answers share 100%, a wrong
// one takes 100% away), S matching (unused list lines become distractors), Z short answer
// with the check words as fully right answers, V essay with the typing box's text as the
// response template. BLS becomes the default grade; a record in reserve becomes a hidden
// question. A record the tester would refuse is skipped with the reason.

#include "banks/Bank.h"
#include "files/TestFolder.h"

#include <QStringList>

class IniFile;

struct ExportedQuestion
{
    bool skipped = false;
    QString reason;
    QStringList warnings;
    bank::Question question;
};

class QuestionExport
{
public:
    // pictureCounter numbers the pictures of the whole export (image1.png, image2.png, ...).
    static ExportedQuestion map(const QString &folder, const QuestionRecord &record, const IniFile &pointsIni,
                                bank::Format format, int *pictureCounter);
};
