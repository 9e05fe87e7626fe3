// What a dialog's library operation reports back to the dialog when it ends.
#pragma once

#include <cstdint>

// How the operation ended. The dialog's final step follows from this alone: a stop
// pressed too late to change anything still ends as Completed.
enum class TDialogOutcome : std::uint8_t {
    Completed,
    StoppedUndone, // stopped, and what was done has been undone
    StoppedKept,   // stopped, and what was done stays (counted in Done)
    Failed,
};

struct TDialogWorkResult
{
    TDialogOutcome Outcome = TDialogOutcome::Failed;
    // Items done, and items asked for (negative when the work had no selection).
    int Done = 0;
    int Asked = -1;
};
