/*
 * Formats dates and times with fixed patterns: hours are not zero-padded, day folder names are.
 */
#include "files/DateText.h"

namespace DateText {

QString dateTime(const QDateTime &t) { return t.toString(QStringLiteral("dd.MM.yyyy H:mm:ss")); }

QString time(const QTime &t) { return t.toString(QStringLiteral("H:mm:ss")); }

QString dayFolder(const QDate &d) { return QString::asprintf("%04d-%02d-%02d", d.year(), d.month(), d.day()); }

} // namespace DateText
