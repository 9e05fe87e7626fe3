// TDialogWorker: the run's body is the common one of every operation dialog:
// a fresh taskbar progress, the operation, the progress cleared, then done.
#include "windows/DialogWorker.h"

#include "platform/ProgressRun.h"

#include <optional>

TDialogWorkContext::TDialogWorkContext(QObject* context, const std::atomic<bool>& workStop,
                                       std::function<void(int)> goToStep)
    : FContext(context), FWorkStop(workStop), FGoToStep(std::move(goToStep))
{
}

void TDialogWorkContext::GoToStep(int Index) const
{
    HandOff([goToStep = FGoToStep, Index] { goToStep(Index); });
}

void TDialogWorkContext::HandOff(std::function<void()> change) const
{
    QMetaObject::invokeMethod(FContext, std::move(change), Qt::QueuedConnection);
}

TDialogWorker::TDialogWorker(StepHandler onStep, DoneHandler onDone)
    : FOnStep(std::move(onStep)), FOnDone(std::move(onDone))
{
}

TDialogWorker::~TDialogWorker()
{
    Join();
}

bool TDialogWorker::Start(TDialogWork work, const std::atomic<bool>& workStop)
{
    if (FRunning)
        return false;
    if (FThread) {
        FThread->wait();
        FThread.reset();
    }
    // A new context per run: whatever an earlier run left queued dies with the old one.
    // The old one may be delivering this very call (a dialog that starts again when done).
    if (FContext)
        FContext.release()->deleteLater();
    FContext = std::make_unique<QObject>();
    FRunning = true;
    QObject* const context = FContext.get();
    FThread.reset(QThread::create([this, context, &workStop, work = std::move(work)] {
        TDialogWorkResult result;
        {
            // Cleared at the end also when the operation fails or throws.
            std::optional<ProgressRun> progress;
            if (NVWin7TaskBarProgressMgr != nullptr)
                progress.emplace(*NVWin7TaskBarProgressMgr);
            try {
                const TDialogWorkContext ctx(context, workStop, FOnStep);
                result = work(ctx);
            } catch (...) {
                result = {TDialogOutcome::Failed, 0, -1};
            }
        }
        // The last act of the run: the dialog learns the outcome only now.
        QMetaObject::invokeMethod(
            context, [this, result] { Finish(result); }, Qt::QueuedConnection);
    }));
    FThread->setObjectName(QStringLiteral("dialog worker"));
    FThread->start();
    return true;
}

void TDialogWorker::Finish(const TDialogWorkResult& result)
{
    // The thread has nothing left to do but return.
    if (FThread)
        FThread->wait();
    FRunning = false;
    FOnDone(result);
}

void TDialogWorker::Join()
{
    if (FThread) {
        FThread->wait();
        FThread.reset();
    }
    FContext.reset();
    FRunning = false;
}
