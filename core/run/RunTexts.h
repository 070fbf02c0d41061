#pragma once
// @short Small texts and the shuffle a test run shares with its question set-up and report.
//
// They sit below TestRun, QuestionSetup and ReportComposer, so that those three need not
// include each other for them.

#include "clock/Clock.h"
#include "clock/Shuffle.h"

#include <QString>
#include <utility>

namespace RunTexts {

// The Russian ending after "вопрос" or "балл" for a count n: "" (1, 21), "а" (2..4, 22)
// or "ов" (0, 5..20, 25).
QString pluralEnding(int n);
// "5 сек ", "2 мин  5 сек ", "1 час  2 мин  5 сек ".
QString durationText(int seconds);

// Exchanges every position in turn with a randomly chosen position of the whole list.
// A list of fewer than two entries stays as it is.
template<typename List>
void shuffle(List &list, Clock &clock)
{
    Shuffle::apply(list, clock);
}

} // namespace RunTexts
