// How the benchmarks time their steps and print their figures: one
// "RESULT name=value" line a figure, which the bench runner collects,
// flushed at once so that a long run shows each figure as it comes.
#pragma once

#include <chrono>
#include <cstdio>
#include <functional>

// Wall-clock seconds that body takes.
inline double Seconds(const std::function<void()>& body)
{
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline void Result(const char* name, double value)
{
    std::printf("RESULT %s=%.3f\n", name, value);
    std::fflush(stdout);
}
