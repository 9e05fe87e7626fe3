// The loop every operation on selected clips shares: the stop flag is looked
// at before each clip, each clip steps the operation's progress task (a stop
// steps it once more, so the bar shows the stop), and the clips the item
// routine reports done are counted. What a stop undoes stays with the caller.
#pragma once

#include "common/IntegerList.h"
#include "library/ScopedProgressTask.h"

#include <atomic>
#include <cstdint>
#include <optional>

// The start the operations on a non-empty selection share: the stop flag
// lowered, the count zeroed, and the answer when there is nothing to run (no
// selection list fails, an empty one succeeds at once).
inline std::optional<bool> StartSelectionRun(const TIntegerList* Selection, std::atomic<bool>& Stop, int& Done)
{
    Stop = false;
    Done = 0;
    if (Selection == nullptr)
        return false;
    if (Selection->Count() == 0)
        return true;
    return std::nullopt;
}

// Item(selectIndex, rowPosition) does one clip and says whether it was done;
// Done is counted up in place, so a caller whose item throws keeps the count
// of the clips done before it.
template <typename ItemRoutine>
void ForEachSelectedUntilStop(const TIntegerList& Selection, const std::atomic<bool>& Stop, ScopedProgressTask& Task,
                              int& Done, ItemRoutine&& Item)
{
    for (int i = 0; i < Selection.Count(); ++i) {
        if (Stop) {
            Task.Step();
            break;
        }
        if (Item(i, Selection.Get(i)))
            ++Done;
        Task.Step();
    }
}
