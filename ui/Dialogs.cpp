/*
 * Normalizes line breaks: CR LF first, then each lone CR, to LF.
 */
#include "Dialogs.h"

QString Dialogs::screenText(const QString &text)
{
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(u'\r', u'\n');
    return s;
}
