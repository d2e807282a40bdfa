/*
 * Puts every byte of a buffer into a descriptor through WriteEvery's retry loop, at its current
 * position or from a given offset.
 */
#include "io/WriteAll.h"

#include <unistd.h>

namespace zb {

void WriteAll(int fd, std::string_view bytes) {
    detail::WriteEvery(bytes,
                       [fd](const char* data, std::size_t size) { return write(fd, data, size); });
}

void WriteAllAt(int fd, std::string_view bytes, std::uint64_t offset) {
    const char* const start = bytes.data();
    detail::WriteEvery(bytes, [&](const char* data, std::size_t size) {
        // Each retry writes past the bytes already taken, so a short pwrite resumes where it
        // stopped.
        return pwrite(fd, data, size, static_cast<off_t>(offset + (data - start)));
    });
}

}  // namespace zb
