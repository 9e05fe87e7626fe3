// ClipTextWriter: a queue of changes and the thread that writes them. The
// slides are read outside the index's lock, so that an operation opening the
// index never waits for a package being read.
#include "library/ClipTextWriter.h"

#include "common/DebugMode.h"
#include "package/SlideTextReader.h"
#include "platform/BackgroundPriority.h"

#include <QFileInfo>

#include <chrono>
#include <map>

namespace {

std::mutex RegistryMutex;
std::map<QString, std::weak_ptr<ClipTextWriter>>& Registry()
{
    static std::map<QString, std::weak_ptr<ClipTextWriter>> writers;
    return writers;
}

} // namespace

std::shared_ptr<ClipTextWriter> ClipTextWriter::For(const QString& Folder)
{
    const QString key = QFileInfo(Folder).absoluteFilePath();
    std::lock_guard lock(RegistryMutex);
    std::weak_ptr<ClipTextWriter>& slot = Registry()[key];
    std::shared_ptr<ClipTextWriter> writer = slot.lock();
    if (!writer) {
        writer = std::make_shared<ClipTextWriter>(Folder);
        slot = writer;
    }
    // Writers that went with their last user leave empty slots behind.
    for (auto entry = Registry().begin(); entry != Registry().end();)
        entry = entry->second.expired() ? Registry().erase(entry) : std::next(entry);
    return writer;
}

ClipTextWriter::ClipTextWriter(const QString& Folder) : FIndex(Folder), FThread([this] { Run(); }) {}

ClipTextWriter::~ClipTextWriter()
{
    {
        std::lock_guard lock(FQueueMutex);
        FQuitting = true;
    }
    FWake.notify_all();
    FThread.join();
}

bool ClipTextWriter::ReadSlides(const QString& FileName, std::vector<TClipSlideText>& Slides)
{
    Slides.clear();
    SlideTextReader reader;
    if (!reader.Read(FileName))
        return QFileInfo(FileName).isFile();
    for (const TSlideText& slide : reader.Slides())
        Slides.push_back({slide.Number, slide.Text, slide.Notes});
    return true;
}

bool ClipTextWriter::BeginOperation()
{
    {
        std::lock_guard lock(FQueueMutex);
        ++FOperations;
    }
    // Taken after the count went up: the thread cannot let the index go
    // between this check and the operation's first change.
    std::lock_guard indexLock(FIndexMutex);
    if (FIndex.IsWriting())
        return true;
    if (!FIndex.BeginWrite())
        return false;
    std::lock_guard lock(FQueueMutex);
    FOpen = true;
    return true;
}

void ClipTextWriter::EndOperation()
{
    {
        std::lock_guard lock(FQueueMutex);
        --FOperations;
    }
    FWake.notify_all();
}

void ClipTextWriter::Store(const TNV_DB_FieldValue_Tag& Row)
{
    QueuedChange change;
    change.What = QueuedChange::Kind::Store;
    change.Row = Row;
    // The text needs no picture, and a queue of thousands must not hold theirs.
    change.Row.ThumbImage.clear();
    Post(std::move(change));
}

void ClipTextWriter::Change(const TNV_DB_FieldValue_Tag& Row, const QString& OldFileName)
{
    QueuedChange change;
    change.What = QueuedChange::Kind::Change;
    change.Row = Row;
    change.Row.ThumbImage.clear();
    change.Name = OldFileName;
    Post(std::move(change));
}

void ClipTextWriter::Remove(const QString& FileName)
{
    QueuedChange change;
    change.What = QueuedChange::Kind::Remove;
    change.Name = FileName;
    Post(std::move(change));
}

void ClipTextWriter::RescanFolder(const QString& Folder, const QStringList& Present)
{
    QueuedChange change;
    change.What = QueuedChange::Kind::RescanFolder;
    change.Name = Folder;
    change.Present = Present;
    Post(std::move(change));
}

void ClipTextWriter::SetChangesSeen(qint64 Value)
{
    QueuedChange change;
    change.What = QueuedChange::Kind::ChangesSeen;
    change.Value = Value;
    {
        std::lock_guard lock(FQueueMutex);
        FChangesSeen = Value;
    }
    Post(std::move(change));
}

std::optional<qint64> ClipTextWriter::ChangesSeen() const
{
    {
        std::lock_guard lock(FQueueMutex);
        if (FChangesSeen)
            return FChangesSeen;
    }
    return FIndex.ChangesSeen();
}

void ClipTextWriter::Post(QueuedChange Change)
{
    {
        std::lock_guard lock(FQueueMutex);
        FQueue.push_back(std::move(Change));
    }
    FWake.notify_all();
}

bool ClipTextWriter::IsIdleLocked() const
{
    return FQueue.empty() && !FApplying && FOperations == 0 && !FOpen;
}

bool ClipTextWriter::WaitUntil(const std::atomic<bool>* Stop, const std::function<bool()>& Done)
{
    std::unique_lock lock(FQueueMutex);
    while (!Done()) {
        if (Stop != nullptr && Stop->load())
            return false;
        // A stop raised elsewhere has no way to wake this wait: look again soon.
        FIdle.wait_for(lock, std::chrono::milliseconds(50));
    }
    return true;
}

bool ClipTextWriter::WaitIdle(const std::atomic<bool>* Stop)
{
    return WaitUntil(Stop, [this] { return IsIdleLocked(); });
}

bool ClipTextWriter::WaitQueueBelow(int Count, const std::atomic<bool>* Stop)
{
    return WaitUntil(Stop, [this, Count] { return static_cast<int>(FQueue.size()) + (FApplying ? 1 : 0) < Count; });
}

bool ClipTextWriter::IsIdle() const
{
    std::lock_guard lock(FQueueMutex);
    return IsIdleLocked();
}

int ClipTextWriter::Pending() const
{
    std::lock_guard lock(FQueueMutex);
    return static_cast<int>(FQueue.size()) + (FApplying ? 1 : 0);
}

void ClipTextWriter::Run()
{
    // The index may lag a little; the window and the operation may not.
    BackgroundPriority::LowerCurrentThread();
    std::unique_lock lock(FQueueMutex);
    for (;;) {
        if (!FQueue.empty()) {
            QueuedChange change = std::move(FQueue.front());
            FQueue.pop_front();
            FApplying = true;
            lock.unlock();
            GuardedCall(false, [&] {
                Apply(change);
                return true;
            });
            lock.lock();
            FApplying = false;
        } else if (FOpen && FOperations == 0) {
            lock.unlock();
            CloseWhenIdle();
            lock.lock();
        } else if (FQuitting) {
            break;
        } else {
            FIdle.notify_all();
            FWake.wait(lock);
            continue;
        }
        FIdle.notify_all();
    }
    FIdle.notify_all();
}

void ClipTextWriter::Apply(QueuedChange& Change)
{
    const TNV_DB_FieldValue_Tag& row = Change.Row;
    const QString name = row.NewFileName.isEmpty() ? row.FileName : row.NewFileName;
    // A change that finds the index not open was made outside any operation
    // or after opening failed: the index no longer holds everything.
    const auto open = [this] {
        if (FIndex.IsWriting())
            return true;
        FIndex.MarkIncomplete();
        return false;
    };
    const auto store = [&] {
        std::vector<TClipSlideText> slides;
        const bool present = ReadSlides(name, slides);
        std::lock_guard indexLock(FIndexMutex);
        if (!open())
            return;
        if (present) {
            FIndex.Put(row, slides);
            return;
        }
        // A later change moved or removed the package; that change stores
        // it where it went, or leaves it out.
        FIndex.Remove(row.FileName);
        FIndex.Remove(name);
    };
    switch (Change.What) {
    case QueuedChange::Kind::Store:
        store();
        break;
    case QueuedChange::Kind::Change: {
        bool updated = false;
        {
            std::lock_guard indexLock(FIndexMutex);
            if (!open())
                return;
            updated = FIndex.UpdateRow(row, Change.Name);
        }
        // A clip the index never had (written before the index existed) is read whole.
        if (!updated)
            store();
        break;
    }
    case QueuedChange::Kind::Remove: {
        std::lock_guard indexLock(FIndexMutex);
        if (open())
            FIndex.Remove(Change.Name);
        break;
    }
    case QueuedChange::Kind::RescanFolder: {
        std::lock_guard indexLock(FIndexMutex);
        if (open())
            FIndex.RemoveFolderExcept(Change.Name, Change.Present);
        break;
    }
    case QueuedChange::Kind::ChangesSeen: {
        std::lock_guard indexLock(FIndexMutex);
        if (FIndex.IsWriting())
            FIndex.SetChangesSeen(Change.Value);
        break;
    }
    }
}

void ClipTextWriter::CloseWhenIdle()
{
    std::lock_guard indexLock(FIndexMutex);
    {
        // An operation that began meanwhile keeps the index open.
        std::lock_guard lock(FQueueMutex);
        if (!FQueue.empty() || FOperations != 0 || !FOpen)
            return;
    }
    FIndex.EndWrite();
    std::lock_guard lock(FQueueMutex);
    FOpen = false;
    // Committed now: from here on the index says it, also when another
    // process on this machine wrote it since.
    FChangesSeen.reset();
}
