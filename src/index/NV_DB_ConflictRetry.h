// Writes to the index are tried again, a few times and a little later each
// time, when the engine refuses them because another attachment (another team
// member's program on a shared index, or another thread here) holds or has
// just changed the same rows. What still conflicts after the last attempt is
// passed on as an error: a write the engine did not keep never counts as done.
#pragma once

#include <functional>

class TNV_DB_ConflictRetry
{
public:
    static constexpr int C_Attempts = 4;

    // Runs Attempt until it returns. An attempt that throws a conflict is
    // tried again after a short pause; it must leave nothing half done (its
    // transaction rolled back, or only its failed statement undone by the
    // engine). Other errors, and a conflict on the last attempt, are rethrown.
    // Each attempt waits at most the lock timeout for a row another writer
    // holds, so a write that cannot get through is reported after a bounded time.
    static void Run(const std::function<void()>& Attempt);
};
