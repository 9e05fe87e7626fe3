// UserAttributes on Linux: listxattr/getxattr from the old file, fsetxattr on
// the new one. Other namespaces (security, system, trusted) belong to the
// system and are not ours to copy.
#include "platform/UserAttributes.h"

#include <cerrno>
#include <cstring>
#include <sys/xattr.h>

#include <vector>

namespace {

constexpr char UserNamespace[] = "user.";

// Calls `query(buffer, size)` until the buffer holds the whole answer (the
// attributes can grow between asking for the size and reading). False on an
// error; `absent` tells whether the error means there is nothing to read.
template <typename Query>
bool ReadGrowing(const Query& query, std::vector<char>& buffer, bool& absent)
{
    absent = false;
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = query(nullptr, 0);
        if (size < 0) {
            absent = errno == ENOTSUP || errno == ENODATA;
            return false;
        }
        buffer.resize(static_cast<size_t>(size));
        const ssize_t got = size == 0 ? 0 : query(buffer.data(), buffer.size());
        if (got >= 0) {
            buffer.resize(static_cast<size_t>(got));
            return true;
        }
        if (errno != ERANGE) {
            absent = errno == ENODATA;
            return false;
        }
    }
    return false;
}

} // namespace

bool UserAttributes::Copy(const QByteArray& fromPath, int toFd)
{
    const char* from = fromPath.constData();
    std::vector<char> names;
    bool absent = false;
    if (!ReadGrowing([from](char* buffer, size_t size) { return ::listxattr(from, buffer, size); }, names, absent)) {
        return absent;
    }
    std::vector<char> value;
    for (size_t at = 0; at < names.size(); at += std::strlen(names.data() + at) + 1) {
        const char* name = names.data() + at;
        if (std::strncmp(name, UserNamespace, sizeof(UserNamespace) - 1) != 0) {
            continue;
        }
        const auto read = [from, name](char* buffer, size_t size) { return ::getxattr(from, name, buffer, size); };
        if (!ReadGrowing(read, value, absent)) {
            if (absent) {
                continue; // removed meanwhile
            }
            return false;
        }
        if (::fsetxattr(toFd, name, value.data(), value.size(), 0) != 0) {
            return false;
        }
    }
    return true;
}
