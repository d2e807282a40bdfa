/*
 * Makes a file with no name in a folder for bytes spilled out of memory, and reads them back.
 * Where the kernel supports it, O_TMPFILE gives a file that never has a name; otherwise mkostemp
 * makes a named file that is unlinked at once. TemporaryFile owns the descriptor and closes it
 * when destroyed, which frees the file. Callers write pieces at chosen offsets with WriteAt, then
 * hand ranges back to a sink with ReadRange.
 */
#include "io/SpillFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "base/Errors.h"
#include "io/WriteAll.h"

namespace zb {

namespace {

[[noreturn]] void ThrowErrno(InOutError::Operation operation) {
    throw InOutError::FromErrno(errno, operation);
}

int OpenUnnamed(const std::string& folder) {
#ifdef O_TMPFILE
    const int unnamed = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // Only these three errors mean the file system has no unnamed files and lead to the named
    // fallback; any other failure returns -1 with errno kept for the constructor.
    if (unnamed >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return unnamed;
#endif
    // A file system without unnamed files: a named one, unlinked at once.
    std::string name = (std::filesystem::path(folder) / ".zbcombine-spill-XXXXXX").string();
    // mkostemp fills in the six X's inside `name` itself, so the unlink below removes exactly the
    // file just made.
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0)
        unlink(name.c_str());
    return fd;
}

}  // namespace

// An empty folder means the current one.
TemporaryFile::TemporaryFile(const std::string& folder)
    : fd_(OpenUnnamed(folder.empty() ? "." : folder)) {
    if (fd_ < 0)
        ThrowErrno(InOutError::Operation::Creating);
}

TemporaryFile::~TemporaryFile() {
    close(fd_);
}

void WriteAt(int fd, std::string_view bytes, std::uint64_t offset) {
    WriteAllAt(fd, bytes, offset);
}

void ReadRange(int fd, std::uint64_t offset, std::uint64_t length,
               const std::function<void(std::string_view)>& sink) {
    constexpr std::uint64_t PieceSize = std::uint64_t{1} << 20;
    // The buffer is no larger than the range: 300 bytes asked gives a 300-byte buffer, 5 MiB gives
    // 1 MiB, reused for each piece; a length of 0 reads nothing.
    std::vector<char> buffer(static_cast<std::size_t>(std::min(length, PieceSize)));
    while (length > 0) {
        const std::size_t wanted = static_cast<std::size_t>(std::min(length, PieceSize));
        const ssize_t got = pread(fd, buffer.data(), wanted, static_cast<off_t>(offset));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno(InOutError::Operation::Reading);
        }
        // A read of 0 bytes means the file ends before offset + length.
        if (got == 0)
            throw InOutError(InOutError::ReadBeyondEnd);
        sink({buffer.data(), static_cast<std::size_t>(got)});
        offset += static_cast<std::uint64_t>(got);
        length -= static_cast<std::uint64_t>(got);
    }
}

}  // namespace zb
