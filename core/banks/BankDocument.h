#pragma once
// @short A text document that takes pictures only from the resources added to it.
//
// A plain QTextDocument loads a picture it has no resource for from the file system, so a
// bank with <img src="file:///..."> or a relative path would copy files of this computer into
// a test. This document answers such requests with nothing; the import adds every picture it
// accepts (the bank's own files and data: addresses) as a resource beforehand.

#include <QTextDocument>

class BankDocument : public QTextDocument
{
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};
