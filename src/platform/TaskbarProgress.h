// The progress shown on the program's taskbar button or dock icon.
#pragma once

#include <cstdint>

class TaskbarProgress
{
public:
    // The taskbar's state flags: none (no bar), indeterminate, normal, error, paused.
    enum StateFlag : std::uint32_t { NoProgress = 0, Indeterminate = 1, Normal = 2, Error = 4, Paused = 8 };

    virtual ~TaskbarProgress() = default;
    // False when the desktop offers no such facility; every call is then silent.
    virtual bool IsAvailable() const = 0;
    virtual void SetProgressValue(std::uint64_t completed, std::uint64_t total) = 0;
    virtual void SetProgressState(std::uint32_t flags) = 0;
};
