#pragma once
// @short The one date and time format of the suite's texts, reports and logs.

#include <QDateTime>
#include <QString>

namespace DateText {

// Short date and long time: "05.03.2026 9:07:02".
QString dateTime(const QDateTime &t);
// Long time alone: "9:07:07".
QString time(const QTime &t);
// "2026-03-05": the name of a day folder.
QString dayFolder(const QDate &d);

} // namespace DateText
