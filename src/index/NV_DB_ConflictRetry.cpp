// The bounded retry of index writes that met another writer.
#include "index/NV_DB_ConflictRetry.h"

#include "index/FbClient.h"

#include <QRandomGenerator>

#include <chrono>
#include <thread>

namespace {
// Doubling from this, with a random share so that two members that met once
// do not meet again at the same instant: a quarter of a second in all, besides
// the attempts' own waits for the rows.
constexpr int C_FirstPauseMs = 25;
} // namespace

void TNV_DB_ConflictRetry::Run(const std::function<void()>& Attempt)
{
    for (int attempt = 1;; ++attempt) {
        try {
            Attempt();
            return;
        } catch (const EFbError& error) {
            if (!error.IsConflict())
                throw;
            if (attempt >= C_Attempts)
                throw EFbError(QStringLiteral("the index is busy: another writer holds or changed the same clips "
                                              "(tried %1 times): %2")
                                   .arg(attempt)
                                   .arg(error.Message()),
                               true);
            const int pause = C_FirstPauseMs << (attempt - 1);
            std::this_thread::sleep_for(
                std::chrono::milliseconds(pause + static_cast<int>(QRandomGenerator::global()->bounded(pause))));
        }
    }
}
