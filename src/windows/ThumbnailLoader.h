// Reads thumbnails by row number on a thread of its own (with its own index
// attachment) and hands each one back to the owner's thread. Newer requests
// replace the pending ones, so the rows the user looks at now go first.
#pragma once

#include <QByteArray>
#include <QObject>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class TdbfrmDataModule;

struct TNV_ThumbRequest
{
    int Row = 0;
    std::int32_t Number = 0;
};

class ThumbnailLoader : public QObject
{
    Q_OBJECT

public:
    explicit ThumbnailLoader(TdbfrmDataModule* Module, QObject* Parent = nullptr);
    ~ThumbnailLoader() override;

    // Replaces what is pending by these rows, in the order given.
    void Request(quint64 Generation, std::vector<TNV_ThumbRequest> Rows);
    // Drops what is pending; a batch being read is abandoned between rows.
    void Cancel();
    int PendingCount() const;

signals:
    void Loaded(quint64 Generation, int Row, const QByteArray& Bytes);

private:
    void Run();

    TdbfrmDataModule* FModule;
    mutable std::mutex FLock;
    std::condition_variable FWake;
    std::deque<TNV_ThumbRequest> FPending;
    quint64 FGeneration = 0;
    bool FQuit = false;
    std::thread FThread; // last: starts after the members it uses
};
