// ShortCopyFault: the test program's copy_file_range, resolved before the C
// library's for every caller in this program (slidora_core is linked in).
#include "ShortCopyFault.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Guards the fault state below, which the arming object and every copy_file_range call in the
// program share.
std::mutex guard;
bool armed = false;
// Counts the bytes still allowed through before calls start answering 0. It is lowered only by
// successful kernel copies.
qint64 budget = 0;
int shortAnswers = 0;
std::function<void()> beforeShort;

} // namespace

ShortCopyFault::ShortCopyFault(qint64 bytes, std::function<void()> action)
{
    const std::lock_guard lock(guard);
    armed = true;
    budget = bytes;
    shortAnswers = 0;
    beforeShort = std::move(action);
}

ShortCopyFault::~ShortCopyFault()
{
    const std::lock_guard lock(guard);
    armed = false;
    beforeShort = nullptr;
}

int ShortCopyFault::ShortAnswers()
{
    const std::lock_guard lock(guard);
    return shortAnswers;
}

extern "C" ssize_t copy_file_range(int infd, off64_t* inoff, int outfd, off64_t* outoff, size_t length,
                                   unsigned int flags)
{
    std::function<void()> action;
    {
        const std::lock_guard lock(guard);
        if (armed) {
            if (budget <= 0) {
                ++shortAnswers;
                // The action is taken out while the lock is held, so it runs at most once. When no
                // action is left, the short answer is returned straight away.
                action = std::exchange(beforeShort, nullptr);
                if (!action)
                    return 0;
            } else {
                // Clamps each request so the kernel never copies past the budget. For example,
                // with 1 MiB left and 3 MiB asked, 1 MiB goes through and the next call answers 0.
                length = std::min(length, static_cast<size_t>(budget));
            }
        }
    }
    // The action runs after the lock is released, so it can do file work without holding the
    // mutex.
    if (action) {
        action();
        return 0;
    }
    // Uses a raw syscall because calling copy_file_range by name would reach this definition
    // again.
    const long copied = ::syscall(SYS_copy_file_range, infd, inoff, outfd, outoff, length, flags);
    if (copied > 0) {
        const std::lock_guard lock(guard);
        // The budget counts down only while the fault is still armed, since it may have been
        // disarmed between the two locked sections.
        if (armed)
            budget -= copied;
    }
    return static_cast<ssize_t>(copied);
}
