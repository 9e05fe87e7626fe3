// The debug flag: set when a file "DebugMode.o" lies in the program folder.
// Operations that turn errors into a failure result rethrow them instead while
// it is set, so that a developer sees where they come from.
#pragma once

#include <QString>
#include <atomic>
#include <exception>

extern std::atomic<bool> IsRaise;

// Reads the program folder once at start-up.
void InitDebugMode(const QString& programFolder);

// Runs `work`, turning an exception into `failure` unless IsRaise is set.
template <typename Result, typename Work>
Result GuardedCall(Result failure, Work&& work)
{
    try {
        return work();
    } catch (...) {
        if (IsRaise.load())
            throw;
        return failure;
    }
}
