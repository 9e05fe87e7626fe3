// The worker of an operation dialog: one thread per run, owned here and joined
// before the owner goes; everything it says to the dialog travels as queued
// hand-offs on a context object of the run, so nothing reaches a dialog that is gone.
#pragma once

#include "windows/DialogWorkResult.h"

#include <QObject>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

// What the operation sees of its dialog while it runs on the worker thread.
class TDialogWorkContext
{
public:
    TDialogWorkContext(QObject* context, const std::atomic<bool>& workStop, std::function<void(int)> goToStep);

    // The user pressed stop; the operation checks it between items.
    bool WorkStop() const { return FWorkStop.load(); }
    // Moves the dialog to a step on the UI thread (queued: the worker never waits for it).
    void GoToStep(int Index) const;
    // Runs a change of the dialog on the UI thread, or never when the dialog is gone.
    void HandOff(std::function<void()> change) const;

private:
    QObject* FContext;
    const std::atomic<bool>& FWorkStop;
    std::function<void(int)> FGoToStep;
};

using TDialogWork = std::function<TDialogWorkResult(const TDialogWorkContext&)>;

class TDialogWorker
{
public:
    using StepHandler = std::function<void(int)>;
    using DoneHandler = std::function<void(const TDialogWorkResult&)>;

    // The handlers run on the UI thread: step hand-offs, then exactly one done per run.
    TDialogWorker(StepHandler onStep, DoneHandler onDone);
    ~TDialogWorker();
    TDialogWorker(const TDialogWorker&) = delete;
    TDialogWorker& operator=(const TDialogWorker&) = delete;

    // Starts one run; false while a run is still going.
    bool Start(TDialogWork work, const std::atomic<bool>& workStop);
    // From Start until the run's done hand-off has been delivered (UI thread).
    bool IsRunning() const { return FRunning; }
    // Waits for the thread; hand-offs not yet delivered are dropped with the run's context.
    void Join();

private:
    void Finish(const TDialogWorkResult& result);

    StepHandler FOnStep;
    DoneHandler FOnDone;
    std::unique_ptr<QObject> FContext;
    std::unique_ptr<QThread> FThread;
    bool FRunning = false;
};
