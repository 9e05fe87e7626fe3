// TNV_Thread_RefreshGrid: the paging loop and its queued hand-offs.
#include "windows/Thread_RefreshGrid.h"

#include "common/DebugMode.h"
#include "index/NV_DB_FieldValue_Tag.h"
#include "index/NV_DB_Mgr.h"
#include "windows/ClearMemory.h"

#include <QFileInfo>
#include <QMetaObject>

namespace {
// The caption is the file name without its folder, a line break, then the creator text after its
// label.
QString CellCaption(const TNV_DB_FieldValue_Tag& row)
{
    // File names on Linux may hold ":" and "\", so only "/" separates the folder.
    return QStringLiteral("%1\n作者：%2").arg(QFileInfo(row.FileName).fileName(), row.CreatorText());
}
} // namespace

// A page size or FirstRow below 1 becomes 1, so every pass advances.
TNV_Thread_RefreshGrid::TNV_Thread_RefreshGrid(TNV_DB_Mgr& DBMgr, std::unique_ptr<TNV_DB_FieldValue_Tag> FieldTagIn,
                                               int OnceReadDataCount, int FirstRow, quint64 Generation,
                                               QObject* Receiver, TPageReceiver OnPage, TPageHook Hook)
    : FDBMgr(DBMgr),
      FFieldTagIn(std::move(FieldTagIn)),
      FOnceReadDataCount(std::max(OnceReadDataCount, 1)),
      FFirstRow(std::max(FirstRow, 1)),
      FGeneration(Generation),
      FReceiver(Receiver),
      FOnPage(std::move(OnPage)),
      FHook(std::move(Hook)),
      FThread([this] { Execute(); })
{
}

// The search variant has no filter and always starts at row 1. Execute calls FSource instead of
// the index listing.
TNV_Thread_RefreshGrid::TNV_Thread_RefreshGrid(TNV_DB_Mgr& DBMgr, TPageSource Source, int OnceReadDataCount,
                                               quint64 Generation, QObject* Receiver, TPageReceiver OnPage)
    : FDBMgr(DBMgr),
      FOnceReadDataCount(std::max(OnceReadDataCount, 1)),
      FFirstRow(1),
      FGeneration(Generation),
      FReceiver(Receiver),
      FOnPage(std::move(OnPage)),
      FSource(std::move(Source)),
      FThread([this] { Execute(); })
{
}

TNV_Thread_RefreshGrid::~TNV_Thread_RefreshGrid()
{
    StopAndJoin();
}

void TNV_Thread_RefreshGrid::Terminate()
{
    FStop.store(true);
    // Also renews the manager's thread flag, as Execute does before each query.
    FDBMgr.NewThreadFlagGUID();
}

void TNV_Thread_RefreshGrid::StopAndJoin()
{
    Terminate();
    // The joinable check lets StopAndJoin run twice, for example once by hand and again from the
    // destructor.
    if (FThread.joinable())
        FThread.join();
}

void TNV_Thread_RefreshGrid::Deliver(TNV_GridPage Page) const
{
    // FReceiver is a QPointer and is null once the receiver is destroyed, so no page is queued for
    // a dead object.
    QObject* const receiver = FReceiver.data();
    if (receiver == nullptr || !FOnPage)
        return;
    // The receiver's thread runs the hand-off; Qt drops it if the receiver is gone.
    QMetaObject::invokeMethod(
        receiver, [onPage = FOnPage, page = std::move(Page)] { onPage(page); }, Qt::QueuedConnection);
}

void TNV_Thread_RefreshGrid::Execute()
{
    bool reachedEnd = false;
    try {
        // Both counters start one before FFirstRow. With FFirstRow 1 and a page of 20, the queries
        // ask for rows 1..20, then 21..40. Cells start at manager index FFirstRow - 1.
        int rowTo = FFirstRow - 1;
        int shown = FFirstRow - 1;
        while (!FStop.load()) {
            const int rowFrom = rowTo + 1;
            rowTo += FOnceReadDataCount;
            if (FHook)
                FHook(rowFrom, FStop);
            // Checked after the hook and again after the query, so a stop asked meanwhile delivers
            // nothing more.
            if (FStop.load())
                break;
            FDBMgr.NewThreadFlagGUID();
            bool isOver = true;
            const bool read = FSource ? FSource(rowFrom, rowTo, isOver, FStop)
                                      : FDBMgr.QueryDB_PPTInfo_Level(FFieldTagIn.get(), rowFrom, rowTo, isOver);
            if (FStop.load())
                break;
            TNV_GridPage page;
            page.Generation = FGeneration;
            // Queries append to the manager's rows, so each page sends only the rows between the
            // previous count and the new one.
            const int count = FDBMgr.Count();
            for (int index = shown; index < count; ++index) {
                TNV_DB_FieldValue_Tag* row = FDBMgr.Items(index);
                // A null row ends the page early. shown still moves to count, so those rows are
                // never sent.
                if (row == nullptr)
                    break;
                // The picture comes later, from the thumbnail loader by row number.
                page.Cells.push_back({index, row->Number, row->XingLevel, CellCaption(*row)});
            }
            shown = count;
            // A failed read also finishes the view, so the receiver is not left waiting for more.
            page.IsFinish = !read || isOver;
            reachedEnd = page.IsFinish;
            Deliver(std::move(page));
            if (reachedEnd)
                break;
        }
    } catch (...) {
        // An exception ends the loop quietly unless IsRaise is set, in which case it is rethrown.
        if (IsRaise.load())
            throw;
    }
    ClearMemory();
    FIsFinish.store(true);
    // The loop ended without a finishing page (an exception) and no stop was asked. An empty page
    // with IsFinish still tells the receiver the listing is over.
    if (!reachedEnd && !FStop.load()) {
        TNV_GridPage last;
        last.Generation = FGeneration;
        last.IsFinish = true;
        Deliver(std::move(last));
    }
}
