// Ctrl+C while an operation runs: the first press raises the operation's stop
// flags, as the dialogs' stop button does; a second press ends the process.
#pragma once

#include <atomic>
#include <initializer_list>
#include <span>

class StopSignal
{
public:
    // Installs the handler and routes the first Ctrl+C to Flags (at most four)
    // until the object goes away; afterwards Ctrl+C ends the process at once.
    explicit StopSignal(std::initializer_list<std::atomic<bool>*> Flags);
    explicit StopSignal(std::span<std::atomic<bool>* const> Flags);
    ~StopSignal();
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    // Whether Ctrl+C was pressed while this object was armed.
    bool Pressed() const;
};
