// The rows of an operation dialog's step table: what each numbered step shows.
// Each dialog keeps its table as constant data; the frame applies one row at a time.
#pragma once

#include <cstdint>
#include <span>

// What a step is for; the frame decides the go button's action and the busy look by it.
enum class TDialogStepKind : std::uint8_t {
    Ready,    // the user chooses or confirms; go starts the work
    Input,    // a dialog's own step before the work (its go action is the dialog's)
    Working,  // the worker runs: busy picture, stop button, no go button
    Finished, // go closes the dialog with OK
    Error,    // go goes back to the start step
};

struct TDialogStepRow
{
    int Step = 0;
    TDialogStepKind Kind = TDialogStepKind::Ready;
    // The row of a finished step shown when the work was stopped.
    bool StoppedForm = false;
    // nullptr as the second line means "the count of the finished work".
    const char16_t* Line1 = u"";
    const char16_t* Line2 = u"";
    const char16_t* LinkText = u"";
    bool LinkVisible = false;
    // In the working step the go button is hidden and only carries this text.
    const char16_t* GoText = u"";
    bool GoVisible = true;
    const char16_t* StopText = u"";
    bool AcceptDrops = false;
};

// A dialog's table and the steps the frame moves to by itself.
struct TDialogSteps
{
    std::span<const TDialogStepRow> Rows;
    int StartStep = 0; // where go starts the work, and where the error step returns to
    int WorkingStep = 1;
    int FinishedStep = 2;
    int StoppedStep = 2; // shown in its stopped form after a stop
    int ErrorStep = 100;
};
