#pragma once
// @short The results logs of all days in a results folder, as the log chooser lists them.

#include <QString>
#include <QStringList>

namespace DayLogs {

// "2026-03-05/Table.log" for every folder directly in resultsDir that holds a file
// Table.log, sorted by name (so day folders come in date order).
QStringList list(const QString &resultsDir);

} // namespace DayLogs
