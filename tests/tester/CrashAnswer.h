#pragma once
// The answers of the crash driver's runs: what run r answers at position p, from a seed alone.

#include <algorithm>
#include <QtGlobal>

// 0: the question is skipped; else the answer 1..count.
inline int crashAnswer(quint64 seed, int run, int position, int count)
{
    quint64 h = seed * 0x9E3779B97F4A7C15ull + quint64(run) * 1000003ull + quint64(position) * 7919ull;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return h % 6 == 0 ? 0 : int(1 + h % quint64(std::max(count, 1)));
}
