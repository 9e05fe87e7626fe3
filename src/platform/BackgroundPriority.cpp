// Linux keeps a nice value per thread: setpriority on the thread's own id
// changes only that thread.
#include "platform/BackgroundPriority.h"

#include <sys/resource.h>
#include <unistd.h>

namespace BackgroundPriority {

namespace {
// Weighs about a tenth of a normal thread when both want the processor;
// alone, it runs at full speed.
constexpr int C_NiceIncrement = 10;
} // namespace

void LowerCurrentThread()
{
    const int current = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), current + C_NiceIncrement);
}

} // namespace BackgroundPriority
