// A stand-in for a library operation, steered by the test: it runs until released
// or until its stop flag is set, and then reports what the test asked for.
#pragma once

#include "windows/DialogWorker.h"

#include <atomic>
#include <functional>

class FakeDialogOperation
{
public:
    // What the operation does when released: its outcome and counts, or an exception.
    TDialogWorkResult Result{TDialogOutcome::Completed, 5, 5};
    bool Throws = false;
    // Called on the worker thread just before it returns.
    std::function<void(const TDialogWorkContext&)> BeforeReturn;

    // The library's stop flag of this operation.
    std::atomic<bool> LibraryStop{false};
    std::atomic<bool> Release{false};
    std::atomic<bool> Started{false};
    std::atomic<bool> Returned{false};
    std::atomic<int> Runs{0};

    TDialogWork Work();
};
