#pragma once
// @short Writes a bank as Moodle XML, UTF-8, with the pictures of each text as its files.
//
// Texts go out as HTML in CDATA (plain texts escaped, line breaks as <br>) with format "html";
// each picture is a <file encoding="base64"> of the text that refers to it as
// @@PLUGINFILE@@/name. A change of category writes a category question first.

#include "banks/Bank.h"

#include <QByteArray>

class MoodleXmlWriter
{
public:
    static QByteArray write(const bank::Bank &bank);
};
