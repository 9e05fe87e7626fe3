// Sole owner of a POSIX file descriptor: closed when the owner goes, so no
// early return leaks one.
#pragma once

class UniqueFd
{
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : FFd(fd) {}
    ~UniqueFd();
    UniqueFd(UniqueFd&& other) noexcept;
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return FFd; }
    bool valid() const { return FFd >= 0; }
    // Closes the descriptor held so far and takes `fd`.
    void reset(int fd = -1);
    // Closes now and tells whether close(2) succeeded: on some file systems a
    // failed write shows only there, so a writer must not ignore it.
    bool close();

private:
    int FFd = -1;
};
