// ClipCountWorker: one count at a time, cancelled by a flag of its own.
#include "windows/ClipCountWorker.h"

#include "common/DebugMode.h"
#include "index/NV_DB_ClipCounter.h"
#include "library/NV_CategoryInfo_XML.h"
#include "library/NV_Level_Property.h"

#include <QList>
#include <QMetaObject>

ClipCountWorker::ClipCountWorker(TdbfrmDataModule* Module, QObject* Parent)
    : QObject(Parent), FModule(Module), FCounter(std::make_unique<TNV_DB_ClipCounter>())
{
}

ClipCountWorker::~ClipCountWorker()
{
    Stop();
}

void ClipCountWorker::Stop()
{
    if (FCancel)
        FCancel->store(true);
    if (FThread.joinable())
        FThread.join();
    FCancel.reset();
}

void ClipCountWorker::Start(const TNV_CategoryInfo_XML& Tree, quint64 Ticket)
{
    Stop();
    // A tree without categories has nothing to count.
    if (FModule == nullptr || Tree.Count() == 0) {
        QMetaObject::invokeMethod(
            this, [this, Ticket] { emit Ready(Ticket, 0); }, Qt::QueuedConnection);
        return;
    }
    QList<TNV_Level_Code_Text> pairs;
    for (int index = 0; index < Tree.Count(); ++index)
        if (const TNV_Level_Property* node = Tree.GetLevel1Node(index))
            pairs.append({node->Code(), node->Text(), false, true});
    pairs.append({QString(), QString(), false, true});
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    FCancel = cancel;
    FThread = std::thread([this, pairs, cancel, Ticket] {
        std::int32_t count = 0;
        try {
            count = FCounter->Count(*FModule, pairs, [cancel] { return cancel->load(); });
        } catch (...) {
            count = 0; // the count is a courtesy; a failure shows 0
        }
        if (count < 0 || cancel->load())
            return; // abandoned: a newer count or the window's end follows
        QMetaObject::invokeMethod(
            this, [this, Ticket, count] { emit Ready(Ticket, count); }, Qt::QueuedConnection);
    });
}
