#include "io/KeptAttributes.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "base/Errors.h"

namespace zb::detail {

namespace {

// getxattr and listxattr alike: asked for the size first, then read; the value may grow between.
template <typename Get>
bool ReadSized(std::string& into, Get&& get) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = get(nullptr, 0);
        if (size < 0)
            return false;
        into.resize(static_cast<std::size_t>(size));
        const ssize_t got = get(into.data(), into.size());
        if (got >= 0) {
            into.resize(static_cast<std::size_t>(got));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
    return false;
}

[[noreturn]] void CannotKeep(const std::string& what, const std::string& path) {
    throw Error("Cannot keep " + what + " of \"" + path + "\" (" + std::strerror(errno) +
                "); save it as its owner or choose another file");
}

void KeepExtendedAttributes(int fd, const std::string& path) {
    std::string names;
    if (!ReadSized(names, [&](char* buffer, std::size_t size) {
            return listxattr(path.c_str(), buffer, size);
        })) {
        if (errno == ENOTSUP || errno == ENOSYS)
            return;  // a filesystem without them
        CannotKeep("the extended attributes", path);
    }
    std::string value;
    for (std::size_t at = 0; at < names.size();) {
        const std::string name(names.c_str() + at);
        at += name.size() + 1;
        if (name.empty())
            continue;
        if (!ReadSized(value, [&](char* buffer, std::size_t size) {
                return getxattr(path.c_str(), name.c_str(), buffer, size);
            })) {
            if (errno == ENODATA)
                continue;  // removed meanwhile
            CannotKeep("the extended attribute " + name, path);
        }
        if (fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0)
            CannotKeep("the extended attribute " + name, path);
    }
}

}  // namespace

void KeepAttributes(int fd, const std::string& path, const struct stat& existing) {
    struct stat made {};
    if (fstat(fd, &made) != 0)
        throw InOutError::FromErrno(errno, InOutError::Operation::Creating);
    if ((made.st_uid != existing.st_uid || made.st_gid != existing.st_gid) &&
        fchown(fd, existing.st_uid, existing.st_gid) != 0)
        CannotKeep("the owner and group", path);
    // Set-user-ID and set-group-ID would hand the owner's rights to a program of the runner's.
    if (fchmod(fd, existing.st_mode & 01777) != 0)
        CannotKeep("the permissions", path);
    // After the mode: the access list carries the mode's bits, and sets them last.
    KeepExtendedAttributes(fd, path);
}

}  // namespace zb::detail
