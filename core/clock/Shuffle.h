#pragma once
// @short The tester's one shuffle, for questions, answers and background pictures.

#include "clock/Clock.h"

#include <utility>

namespace Shuffle {

// Exchanges every position in turn, from the first to the last, with a position drawn from the
// whole list. A list of fewer than two entries stays as it is.
template<typename List>
void apply(List &list, Clock &clock)
{
    const int n = int(list.size());
    if (n < 2)
        return;
    for (int i = 0; i < n; ++i) {
        const int j = clock.random(n);
        if (j != i)
            std::swap(list[i], list[j]);
    }
}

} // namespace Shuffle
