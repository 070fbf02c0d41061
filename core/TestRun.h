#pragma once
// @short The state of one test run and the texts it shares with the report.

#include <QString>

namespace TestRun {

// The Russian ending after "вопрос" or "балл" for a count n: "" (1, 21), "а" (2..4, 22)
// or "ов" (0, 5..20, 25).
QString pluralEnding(int n);

// "5 сек ", "2 мин  5 сек ", "1 час  2 мин  5 сек ".
QString durationText(int seconds);

} // namespace TestRun
