// The grid worker: pages the current view out of the index 20 rows at a time
// on its own thread and hands each page to the user-interface thread as plain
// data (row, caption, stars, row number), never as widgets or pictures.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class TNV_DB_Mgr;
class TNV_DB_FieldValue_Tag;

// One cell of the grid as the worker describes it.
struct TNV_GridCellData
{
    int Row = 0; // the row's index in the index manager's current rows
    std::int32_t Number = 0;
    std::int32_t XingLevel = 0;
    QString Caption;
};

// What one hand-off carries. Generation names the view it belongs to.
struct TNV_GridPage
{
    quint64 Generation = 0;
    std::vector<TNV_GridCellData> Cells;
    bool IsFinish = false; // the listing reached its end (or failed)
};

inline constexpr int C_GridRowsPerPage = 20;

class TNV_Thread_RefreshGrid
{
public:
    using TPageReceiver = std::function<void(const TNV_GridPage& Page)>;
    // Runs on the worker before each page's query; tests slow the listing down with it.
    using TPageHook = std::function<void(int RowFrom, const std::atomic<bool>& Stopping)>;

    // Starts paging at once from the 1-based FirstRow; each page reaches Receiver
    // through its event queue, and is dropped there if Receiver is gone.
    TNV_Thread_RefreshGrid(TNV_DB_Mgr& DBMgr, std::unique_ptr<TNV_DB_FieldValue_Tag> FieldTagIn, int OnceReadDataCount,
                           int FirstRow, quint64 Generation, QObject* Receiver, TPageReceiver OnPage,
                           TPageHook Hook = {});
    // Pages from another source than the listing (a search): appends the rows
    // RowFrom..RowTo (1-based) to the manager's current rows; IsOver at the end.
    using TPageSource = std::function<bool(int RowFrom, int RowTo, bool& IsOver, const std::atomic<bool>& Stopping)>;
    TNV_Thread_RefreshGrid(TNV_DB_Mgr& DBMgr, TPageSource Source, int OnceReadDataCount, quint64 Generation,
                           QObject* Receiver, TPageReceiver OnPage);
    // Stops and joins before the filter goes (the worker reads it until the end).
    ~TNV_Thread_RefreshGrid();
    TNV_Thread_RefreshGrid(const TNV_Thread_RefreshGrid&) = delete;
    TNV_Thread_RefreshGrid& operator=(const TNV_Thread_RefreshGrid&) = delete;

    // Asks the worker to stop; a running query stops at its next check.
    void Terminate();
    // Terminate, then wait for the thread. Never waits on the event loop: the
    // worker's hand-offs are queued, so it cannot be blocked on this thread.
    void StopAndJoin();
    bool IsFinish() const { return FIsFinish.load(); }
    bool IsStopping() const { return FStop.load(); }
    quint64 Generation() const { return FGeneration; }

private:
    void Execute();
    void Deliver(TNV_GridPage Page) const;

    TNV_DB_Mgr& FDBMgr;
    const std::unique_ptr<TNV_DB_FieldValue_Tag> FFieldTagIn;
    const int FOnceReadDataCount;
    const int FFirstRow;
    const quint64 FGeneration;
    QPointer<QObject> FReceiver;
    TPageReceiver FOnPage;
    TPageHook FHook;
    TPageSource FSource;
    std::atomic<bool> FStop{false};
    std::atomic<bool> FIsFinish{false};
    std::thread FThread; // last: starts after every member above exists
};
