// ClipTextFollower: the operations' changes through ClipTextWriter into the
// index module's TClipTextIndex. Failures here never fail the operation: the
// index is marked incomplete and the next search rebuilds it.
#include "library/ClipTextFollower.h"

#include "common/DebugMode.h"
#include "index/NV_DB_ChangeCounter.h"
#include "index/NV_DB_FieldValue_Tag.h"
#include "index/NV_DB_FileRows.h"
#include "index/NV_DB_Mgr.h"
#include "index/NV_DB_RowStamps.h"
#include "index/dbfrmDataModule.h"
#include "library/ClipTextWriter.h"

namespace {

// Rows listed and read per page of a rebuild: a page's thumbnails are held
// until it is done.
constexpr int RebuildPageRows = 200;
// A catch-up of more rows than this (and than half the library) rebuilds instead.
constexpr qsizetype C_CatchUpRowsAtMost = 1000;

} // namespace

ClipTextFollower::ClipTextFollower(TdbfrmDataModule* DataModule, const QString& Folder)
    : FDataModule(DataModule), FFolder(Folder)
{
}

ClipTextFollower::~ClipTextFollower() = default;

ClipTextWriter& ClipTextFollower::Writer() const
{
    if (!FWriter) {
        TdbfrmDataModule* module = FDataModule ? FDataModule : dbfrmDataModule;
        const QString folder = !FFolder.isEmpty() ? FFolder
                               : module           ? TClipTextIndex::FolderFor(module->ConnectParams())
                                                  : TClipTextIndex::FolderFor(TdbfrmDataModule::ProgramConnectParams());
        FWriter = ClipTextWriter::For(folder);
    }
    return *FWriter;
}

const TClipTextIndex& ClipTextFollower::Index() const
{
    Writer().WaitIdle();
    return Writer().Index();
}

ClipTextFollower::Scope::Scope(ClipTextFollower& Follower, bool ChangesLibrary)
    : FFollower(Follower), FChangesLibrary(ChangesLibrary)
{
    if (FFollower.FScopes++ != 0)
        return;
    if (FChangesLibrary && FFollower.FEnabled) {
        const std::optional<qint64> now = TNV_DB_ChangeCounter(FFollower.FDataModule).Current();
        if (now && FFollower.Writer().ChangesSeen() == now)
            FInStepAt = now;
    }
    if (FFollower.FEnabled) {
        FOpened = true;
        FFollower.Writer().BeginOperation();
    } else {
        FFollower.Writer().WithIndex([](TClipTextIndex& index) { index.MarkIncomplete(); });
    }
}

ClipTextFollower::Scope::~Scope()
{
    if (--FFollower.FScopes != 0)
        return;
    if (FChangesLibrary) {
        // The rows are committed by now: others may look.
        const std::optional<qint64> raised = TNV_DB_ChangeCounter(FFollower.FDataModule).Raise();
        if (FOpened && FInStepAt && raised && *raised == *FInStepAt + 1)
            FFollower.Writer().SetChangesSeen(*raised);
    }
    if (FOpened)
        FFollower.Writer().EndOperation();
}

void ClipTextFollower::Stored(const TNV_DB_FieldValue_Tag& Row)
{
    if (FEnabled)
        Writer().Store(Row);
}

void ClipTextFollower::Changed(const TNV_DB_FieldValue_Tag& Row, const QString& OldFileName)
{
    if (FEnabled)
        Writer().Change(Row, OldFileName);
}

void ClipTextFollower::Removed(const QString& FileName)
{
    if (FEnabled)
        Writer().Remove(FileName);
}

void ClipTextFollower::FolderRescanned(const QString& Folder, const QStringList& Present)
{
    if (FEnabled)
        Writer().RescanFolder(Folder, Present);
}

bool ClipTextFollower::WaitWritten(const std::atomic<bool>* Stop) const
{
    return Writer().WaitIdle(Stop);
}

bool ClipTextFollower::IsWritten() const
{
    return Writer().IsIdle();
}

bool ClipTextFollower::IsComplete() const
{
    return Index().IsComplete();
}

bool ClipTextFollower::Rebuild(const std::atomic<bool>& Stop)
{
    // What was handed over before goes in first: the rebuild starts after it.
    if (!WaitWritten(&Stop))
        return false;
    return GuardedCall(false, [&] {
        Scope scope(*this, false);
        // Read first: a change made while the rows are listed counts as not seen.
        const std::optional<qint64> counter = TNV_DB_ChangeCounter(FDataModule).Current();
        if (!Writer().WithIndex([](TClipTextIndex& index) { return index.IsWriting() && index.Clear(); }))
            return false;
        // A manager of its own: the current rows of the library's one are the grid's.
        TNV_DB_Mgr rows(FDataModule);
        TNV_DB_FieldValue_Tag filter;
        filter.Empty();
        filter.EmptyFilter();
        int handed = 0;
        for (int from = 1;; from += RebuildPageRows) {
            // The writer reads one page's packages while the next is listed.
            if (Stop || !WaitReading(handed, RebuildPageRows, Stop))
                return false;
            bool isOver = false;
            rows.ClearDBValue();
            if (!rows.QueryDB_PPTInfo_Level(&filter, from, from + RebuildPageRows - 1, isOver))
                return false;
            for (int index = 0; index < rows.Count(); ++index)
                Stored(*rows.Items(index));
            handed += rows.Count();
            if (rows.Count() == 0)
                break;
        }
        rows.ClearDBValue();
        if (!WaitReading(handed, 1, Stop))
            return false;
        Writer().WithIndex([](TClipTextIndex& index) { index.MarkComplete(); });
        if (counter)
            Writer().SetChangesSeen(*counter);
        return true;
    });
}

bool ClipTextFollower::WaitReading(int Handed, int Count, const std::atomic<bool>& Stop)
{
    if (!FReadProgress)
        return Writer().WaitQueueBelow(Count, &Stop);
    // About every fifty packages: enough for a count on the screen.
    constexpr int C_ReportEvery = 50;
    for (;;) {
        const int pending = Writer().Pending();
        FReadProgress(std::max(0, Handed - pending));
        if (pending < Count)
            return true;
        if (!Writer().WaitQueueBelow(std::max(Count, pending - C_ReportEvery + 1), &Stop))
            return false;
    }
}

bool ClipTextFollower::CatchUp(const std::atomic<bool>& Stop)
{
    const std::optional<qint64> counter = TNV_DB_ChangeCounter(FDataModule).Current();
    // Without the index's counter there is nobody to compare with.
    if (!counter || Writer().ChangesSeen() == counter)
        return true;
    if (!WaitWritten(&Stop))
        return false;
    return GuardedCall(false, [&] {
        const std::optional<QHash<QString, QString>> listed = TNV_DB_RowStamps(FDataModule).Listable();
        if (!listed)
            return false;
        const QHash<QString, QString> held = Writer().Index().Stamps();
        QStringList changed;
        for (auto row = listed->cbegin(); row != listed->cend(); ++row)
            if (held.value(row.key(), QStringLiteral("?")) != row.value())
                changed << row.key();
        // Looking rows up one by one pays only for a part of the library (an
        // index written before rows had stamps differs in every one).
        if (changed.size() > std::max<qsizetype>(C_CatchUpRowsAtMost, listed->size() / 2))
            return Rebuild(Stop);
        Scope scope(*this, false);
        for (auto clip = held.cbegin(); clip != held.cend(); ++clip)
            if (!listed->contains(clip.key()))
                Removed(clip.key());
        TNV_DB_Mgr rows(FDataModule);
        int handed = 0;
        for (qsizetype from = 0; from < changed.size(); from += RebuildPageRows) {
            if (Stop || !WaitReading(handed, RebuildPageRows, Stop))
                return false;
            rows.ClearDBValue();
            if (!TNV_DB_FileRows::Append(rows, FDataModule, changed.mid(from, RebuildPageRows)))
                return false;
            for (int index = 0; index < rows.Count(); ++index)
                Stored(*rows.Items(index));
            handed += rows.Count();
        }
        rows.ClearDBValue();
        if (!WaitReading(handed, 1, Stop))
            return false;
        Writer().SetChangesSeen(*counter);
        return true;
    });
}

std::vector<TClipTextHit> ClipTextFollower::Search(const QString& Query,
                                                   const std::vector<TNV_DB_FieldValue_Tag>& Filters, int First,
                                                   int Count, int& Total, QString& Error, bool& Rebuilt,
                                                   const std::atomic<bool>& Stop)
{
    Rebuilt = false;
    Total = 0;
    // Right after a large import the writer may still have many packages to
    // read: they count on the progress as a rebuild's would.
    const int behind = Writer().Pending();
    if ((behind > 0 && !WaitReading(behind, 1, Stop)) || !WaitWritten(&Stop)) {
        Error = QStringLiteral("stopped");
        return {};
    }
    if (!Writer().Index().IsComplete()) {
        Rebuilt = true;
        if (!Rebuild(Stop)) {
            Error = Stop ? QStringLiteral("stopped") : QStringLiteral("the text index could not be rebuilt");
            return {};
        }
    } else if (!CatchUp(Stop)) {
        Error = Stop ? QStringLiteral("stopped")
                     : QStringLiteral("the text index could not take in the library's latest changes");
        return {};
    }
    // What was just handed over is in before the search looks.
    if (!WaitWritten(&Stop)) {
        Error = QStringLiteral("stopped");
        return {};
    }
    return Writer().Index().Search(Query, Filters, First, Count, Total, Error);
}
