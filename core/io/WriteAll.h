#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/Errors.h"

namespace zb {

namespace detail {
// The loop of every writer: hands `put(data, size)` what is left until it has taken all; `put`
// answers as write(2) does. A put that a signal interrupts is made again; one that takes nothing
// finds no room left, which some file systems say so instead of ENOSPC. Raises InOutError
// ("Disk full", ...) for a put that fails.
template <typename Put>
void WriteEvery(std::string_view bytes, Put&& put) {
    while (!bytes.empty()) {
        const ssize_t taken = put(bytes.data(), bytes.size());
        if (taken < 0 && errno == EINTR)
            continue;
        if (taken <= 0)
            throw InOutError::FromErrno(taken == 0 ? ENOSPC : errno,
                                        InOutError::Operation::Writing);
        bytes.remove_prefix(static_cast<std::size_t>(taken));
    }
}
}  // namespace detail

// All the bytes into `fd` where it stands, or InOutError.
void WriteAll(int fd, std::string_view bytes);

// All the bytes into `fd` from `offset` on, leaving where it stands, or InOutError.
void WriteAllAt(int fd, std::string_view bytes, std::uint64_t offset);

}  // namespace zb
