// UniqueFd on POSIX.
#include "platform/UniqueFd.h"

#include <unistd.h>

#include <utility>

UniqueFd::~UniqueFd()
{
    reset();
}

UniqueFd::UniqueFd(UniqueFd&& other) noexcept : FFd(std::exchange(other.FFd, -1)) {}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept
{
    if (this != &other) {
        reset(std::exchange(other.FFd, -1));
    }
    return *this;
}

void UniqueFd::reset(int fd)
{
    // reset(get()) keeps the descriptor open instead of closing the one it goes on holding.
    if (FFd >= 0 && FFd != fd) {
        ::close(FFd);
    }
    FFd = fd;
}

bool UniqueFd::close()
{
    // Emptied first: after a failed close(2), the destructor never closes the number again.
    const int fd = std::exchange(FFd, -1);
    return fd >= 0 && ::close(fd) == 0;
}
