// Counts the clips of the whole library off the user-interface thread and
// hands the number back when it is ready; a newer count abandons an older one.
#pragma once

#include <QObject>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

class TdbfrmDataModule;
class TNV_CategoryInfo_XML;
class TNV_DB_ClipCounter;

class ClipCountWorker : public QObject
{
    Q_OBJECT

public:
    explicit ClipCountWorker(TdbfrmDataModule* Module, QObject* Parent = nullptr);
    ~ClipCountWorker() override;

    // Starts counting every category of the tree plus the bin; Ready follows
    // with the same ticket unless another Start or Stop comes first.
    void Start(const TNV_CategoryInfo_XML& Tree, quint64 Ticket);
    void Stop();

signals:
    void Ready(quint64 Ticket, std::int32_t Count);

private:
    TdbfrmDataModule* FModule;
    // Kept between counts: it remembers the rows while nothing is written.
    std::unique_ptr<TNV_DB_ClipCounter> FCounter;
    std::shared_ptr<std::atomic<bool>> FCancel;
    std::thread FThread;
};
