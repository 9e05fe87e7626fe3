// ThumbnailLoader: a small queue served in batches on one thread.
#include "windows/ThumbnailLoader.h"

#include "index/NV_DB_ThumbReader.h"
#include "index/dbfrmDataModule.h"

#include <QMetaObject>

namespace {
// Rows read per snapshot: small, so that a scroll soon redirects the loader.
constexpr size_t C_RowsPerBatch = 8;
} // namespace

ThumbnailLoader::ThumbnailLoader(TdbfrmDataModule* Module, QObject* Parent)
    : QObject(Parent), FModule(Module), FThread([this] { Run(); })
{
}

ThumbnailLoader::~ThumbnailLoader()
{
    {
        std::lock_guard guard(FLock);
        // Set under the lock so that Run's wait predicate sees them. Dropping the pending rows
        // means no new batch starts.
        FQuit = true;
        FPending.clear();
    }
    FWake.notify_all();
    // Waits for a batch in progress; its outdated check sees FQuit and abandons the rest.
    FThread.join();
}

void ThumbnailLoader::Request(quint64 Generation, std::vector<TNV_ThumbRequest> Rows)
{
    {
        std::lock_guard guard(FLock);
        // The generation changes together with the rows, so a batch already taken under the old
        // generation is abandoned at its next outdated check.
        FGeneration = Generation;
        FPending.assign(Rows.begin(), Rows.end());
    }
    FWake.notify_all();
}

void ThumbnailLoader::Cancel()
{
    std::lock_guard guard(FLock);
    FPending.clear();
    // Bumping the generation also outdates the batch being read, without a new request.
    ++FGeneration;
}

int ThumbnailLoader::PendingCount() const
{
    std::lock_guard guard(FLock);
    return static_cast<int>(FPending.size());
}

void ThumbnailLoader::Run()
{
    for (;;) {
        std::vector<TNV_ThumbRequest> batch;
        quint64 generation = 0;
        {
            std::unique_lock guard(FLock);
            // Sleeps until there are rows or a quit. The predicate covers spurious wakeups.
            FWake.wait(guard, [this] { return FQuit || !FPending.empty(); });
            if (FQuit)
                return;
            // At most 8 rows leave the queue per pass. The rest stay pending, where a new Request
            // can still replace them.
            while (!FPending.empty() && batch.size() < C_RowsPerBatch) {
                batch.push_back(FPending.front());
                FPending.pop_front();
            }
            // Read under the same lock as the batch, so the two always match.
            generation = FGeneration;
        }
        // With no module the batch is still taken from the queue and dropped, so the queue
        // empties.
        if (FModule == nullptr)
            continue;
        std::vector<std::int32_t> numbers;
        numbers.reserve(batch.size());
        for (const TNV_ThumbRequest& request : batch)
            numbers.push_back(request.Number);
        // The reader calls this between rows, taking the lock each time.
        const auto outdated = [this, generation] {
            std::lock_guard guard(FLock);
            return FQuit || FGeneration != generation;
        };
        const std::vector<QByteArray> pictures = TNV_DB_ThumbReader(*FModule).Read(numbers, outdated);
        // Only as many pictures as were read are sent. Each goes with the request at the same
        // position in the batch.
        for (size_t index = 0; index < pictures.size(); ++index) {
            const int row = batch[index].Row;
            // Queued on this object, so Loaded is emitted on this object's thread and carries the
            // batch's generation for the receiver to compare.
            QMetaObject::invokeMethod(
                this, [this, generation, row, bytes = pictures[index]] { emit Loaded(generation, row, bytes); },
                Qt::QueuedConnection);
        }
    }
}
