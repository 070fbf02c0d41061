#pragma once

#include <QByteArray>
#include <QString>

/** @short Plain text as the programs' plain mode keeps it: Windows-1251, CR LF line ends.
 *
 * Files that start with a UTF-8 byte order mark are read as UTF-8, since editors on this
 * platform write them so; everything else is read as Windows-1251, which cannot fail. */
class PlainText
{
public:
    /// The text of the bytes with every line end (CR LF, CR or LF) as '\n'.
    static QString decode(const QByteArray &bytes);
    /// The text in Windows-1251 with CR LF line ends; characters the code page lacks become '?'.
    static QByteArray encode(const QString &text);
};
