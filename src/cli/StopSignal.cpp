// StopSignal: the SIGINT handler; it only stores into lock-free atomics and
// calls write() and _exit(), the things a signal handler may do.
#include "cli/StopSignal.h"

#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {
constexpr int C_MaxFlags = 4;
// Atomic pointers: the handler may run on any of the process's threads.
std::atomic<std::atomic<bool>*> armedFlags[C_MaxFlags] = {};
std::atomic<int> presses{0};

static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);

void writeText(const char* text)
{
    const ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
    static_cast<void>(ignored);
}

extern "C" void onInterrupt(int)
{
    if (presses.fetch_add(1) == 0 && armedFlags[0].load() != nullptr) {
        for (const auto& slot : armedFlags)
            if (std::atomic<bool>* flag = slot.load())
                flag->store(true);
        writeText("\nslidora-cli: stopping after the current package (Ctrl+C again to abort at once)\n");
        return;
    }
    writeText("\nslidora-cli: aborted\n");
    ::_exit(1);
}

void install(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
}
} // namespace

StopSignal::StopSignal(std::initializer_list<std::atomic<bool>*> Flags)
    : StopSignal(std::span<std::atomic<bool>* const>(Flags.begin(), Flags.size()))
{
}

StopSignal::StopSignal(std::span<std::atomic<bool>* const> Flags)
{
    int index = 0;
    for (std::atomic<bool>* flag : Flags)
        if (index < C_MaxFlags)
            armedFlags[index++].store(flag);
    presses.store(0);
    install(onInterrupt);
}

StopSignal::~StopSignal()
{
    // Without armed flags the handler ends the process on the first press.
    for (auto& slot : armedFlags)
        slot.store(nullptr);
}

bool StopSignal::Pressed() const
{
    return presses.load() > 0;
}
