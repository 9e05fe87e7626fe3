// The one writer of a text index in this process. Library operations hand
// their changes over and go on; a thread of the writer's own reads the
// packages' slides and writes them into the index, in the order the changes
// came. Whoever reads the index waits until what was handed over so far is
// written, so a search never sees the index half a step behind.
//
// The index stays open for writing, its incomplete marker on disk, from the
// start of the first operation until the last change of the last one is
// written: a crash in between leaves the marker, and the next search
// rebuilds the index from the packages.
#pragma once

#include "index/ClipTextIndex.h"
#include "index/NV_DB_FieldValue_Tag.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class ClipTextWriter
{
public:
    // The process's writer of the index in Folder, made on first use and
    // gone with its last user.
    static std::shared_ptr<ClipTextWriter> For(const QString& Folder);

    explicit ClipTextWriter(const QString& Folder);
    // Writes what is still handed over, lets the index go, then ends.
    ~ClipTextWriter();
    ClipTextWriter(const ClipTextWriter&) = delete;
    ClipTextWriter& operator=(const ClipTextWriter&) = delete;

    // An operation starts and ends. The index is opened for writing when it
    // is not yet; false when it cannot be (its changes will then be missing
    // and the index says so).
    bool BeginOperation();
    void EndOperation();

    // The row's package was stored: its slides are read and kept.
    void Store(const TNV_DB_FieldValue_Tag& Row);
    // The row's classification or name changed (from OldFileName).
    void Change(const TNV_DB_FieldValue_Tag& Row, const QString& OldFileName);
    void Remove(const QString& FileName);
    // A rescan of Folder found the clips of Present there.
    void RescanFolder(const QString& Folder, const QStringList& Present);
    // Once what was handed over before is written, the index holds the
    // library as it was at this value of its change counter.
    void SetChangesSeen(qint64 Value);
    // The value handed over by SetChangesSeen while the index is still
    // being written, or else the one the index records.
    std::optional<qint64> ChangesSeen() const;

    // Waits until every change handed over is written and the index let go
    // (and no operation is open); false when Stop was raised first.
    bool WaitIdle(const std::atomic<bool>* Stop = nullptr);
    // Waits until fewer than Count changes are handed over and not yet
    // written (open operations notwithstanding); false when Stop came first.
    bool WaitQueueBelow(int Count, const std::atomic<bool>* Stop = nullptr);
    // Changes handed over and not yet written.
    int Pending() const;
    // Whether everything handed over is written and the index let go.
    bool IsIdle() const;

    // Runs Work on the index while nothing else writes it.
    template <typename Work>
    auto WithIndex(Work&& work)
    {
        std::lock_guard lock(FIndexMutex);
        return work(FIndex);
    }
    // The index itself, for searching (each search opens a reader of its own).
    const TClipTextIndex& Index() const { return FIndex; }

private:
    // Slides of the package at FileName; false when the file is no longer
    // there (a later change moved or removed it).
    static bool ReadSlides(const QString& FileName, std::vector<TClipSlideText>& Slides);

    struct QueuedChange
    {
        enum class Kind { Store, Change, Remove, RescanFolder, ChangesSeen };
        Kind What = Kind::Store;
        TNV_DB_FieldValue_Tag Row;
        // The old name of a change, the clip of a removal, the rescanned folder.
        QString Name;
        QStringList Present;
        qint64 Value = 0;
    };
    void Post(QueuedChange Change);
    void Run();
    void Apply(QueuedChange& Change);
    // Commits and lets the index go when nothing is handed over or open.
    void CloseWhenIdle();
    bool IsIdleLocked() const;
    bool WaitUntil(const std::atomic<bool>* Stop, const std::function<bool()>& Done);

    TClipTextIndex FIndex;
    // FIndexMutex is taken before FQueueMutex wherever both are held.
    std::mutex FIndexMutex;
    mutable std::mutex FQueueMutex;
    std::condition_variable FWake;
    std::condition_variable FIdle;
    std::deque<QueuedChange> FQueue;
    int FOperations = 0;
    bool FApplying = false;
    bool FOpen = false;
    bool FQuitting = false;
    std::optional<qint64> FChangesSeen;
    std::thread FThread;
};
