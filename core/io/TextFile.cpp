#include "io/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "base/Errors.h"
#include "io/SpillFile.h"

namespace zb {

namespace {

constexpr std::size_t BufferSize = 1 << 16;
// Written bytes are handed to the disk in steps of this size while the file is still being
// made, so that the final flush waits for little.
constexpr std::uint64_t WriteBackStep = std::uint64_t{8} << 20;

[[noreturn]] void ThrowErrno(InOutError::Operation operation) {
    throw InOutError::FromErrno(errno, operation);
}

// A link is followed, so that saving through it replaces the file it names, not the link.
std::string ResolveTarget(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        if (char* real = realpath(path.c_str(), nullptr)) {
            std::string resolved(real);
            std::free(real);
            return resolved;
        }
    }
    return path;
}

mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

int detail::OpenWithoutWaiting(const std::string& path, int flags) {
    // Without O_NONBLOCK a pipe that nobody writes to would hold the open forever.
    const int fd = open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0)
        fcntl(fd, F_SETFL, 0);
    return fd;
}

std::string ReadWholeFile(const std::string& path,
                          const std::function<std::size_t(std::string_view)>& keep) {
    const int fd = detail::OpenWithoutWaiting(path, O_RDONLY);
    if (fd < 0)
        ThrowErrno(InOutError::Operation::Reading);
    // Closed however the reading ends, `keep` raising included.
    const std::unique_ptr<const int, void (*)(const int*)> closer(&fd,
                                                                  [](const int* f) { close(*f); });
    std::string content;
    struct stat info {};
    // A hint only: the content may end early, so a huge file is not reserved whole.
    constexpr std::size_t LargestReserve = std::size_t{64} << 20;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        content.reserve(std::min(static_cast<std::size_t>(info.st_size), LargestReserve));
    char buffer[BufferSize];
    const int error = detail::ReadUntilEnd(
        fd,
        [&](std::size_t& free) {
            free = sizeof buffer;
            return buffer;
        },
        [&](std::size_t got) {
            const std::size_t kept = keep({buffer, got});
            content.append(buffer, kept);
            return kept == got;
        });
    if (error != 0)
        throw InOutError::FromErrno(error, InOutError::Operation::Reading);
    return content;
}

std::string ReadWholeFile(const std::string& path, bool endAtNul) {
    return ReadWholeFile(path, [endAtNul](std::string_view piece) {
        const void* nul = endAtNul ? std::memchr(piece.data(), '\0', piece.size()) : nullptr;
        return nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - piece.data())
                   : piece.size();
    });
}

AtomicFile::AtomicFile(const std::string& path) : target_(ResolveTarget(path)) {
    if (target_.empty())
        throw InOutError(InOutError::FileNotFound);
    struct stat existing {};
    const bool exists = stat(target_.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        throw InOutError(InOutError::AccessDenied);
    if (exists && !S_ISREG(existing.st_mode)) {
        // A device or a pipe is written into: renaming a file over it would replace the node.
        fd_ = detail::OpenWithoutWaiting(target_, O_WRONLY);
        if (fd_ < 0)
            ThrowErrno(InOutError::Operation::Creating);
        buffer_.reserve(BufferSize);
        return;
    }

    const std::filesystem::path target(target_);
    const std::string name = target.filename().string();
    if (name.size() > NAME_MAX)
        throw InOutError(InOutError::InvalidFilename);
    // The temporary name must fit too: shorten it rather than fail on a long but valid name.
    constexpr std::size_t Decoration = 1 + 11;  // "." in front, ".tmp-XXXXXX" behind
    const std::string stem =
        "." + name.substr(0, std::min<std::size_t>(name.size(), NAME_MAX - Decoration));
    temporary_ = (target.parent_path() / (stem + ".tmp-XXXXXX")).string();
    fd_ = mkostemp(temporary_.data(), O_CLOEXEC);
    if (fd_ < 0) {
        temporary_.clear();
        ThrowErrno(InOutError::Operation::Creating);
    }
    // mkostemp creates the file private; give it the mode the replaced (or a new) file has.
    fchmod(fd_, exists ? (existing.st_mode & 07777) : NewFileMode());
    buffer_.reserve(BufferSize);
}

AtomicFile::~AtomicFile() {
    Discard();
}

void AtomicFile::Discard() noexcept {
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        unlink(temporary_.c_str());
        temporary_.clear();
    }
}

void AtomicFile::WriteOut(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = write(fd_, bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno(InOutError::Operation::Writing);
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
        written_ += static_cast<std::uint64_t>(put);
    }
    StartWriteBack();
}

void AtomicFile::StartWriteBack() {
    if (!Seekable() || written_ - handedToDisk_ < WriteBackStep)
        return;
    // Advice only: the final fsync writes whatever this does not.
    sync_file_range(fd_, static_cast<off_t>(handedToDisk_),
                    static_cast<off_t>(written_ - handedToDisk_), SYNC_FILE_RANGE_WRITE);
    handedToDisk_ = written_;
}

void AtomicFile::Flush() {
    WriteOut(buffer_);
    buffer_.clear();
}

void AtomicFile::Write(std::string_view bytes) {
    if (fd_ < 0)
        throw InOutError(InOutError::AccessDenied);
    if (buffer_.size() + bytes.size() <= BufferSize) {
        buffer_.append(bytes);
        return;
    }
    Flush();
    if (bytes.size() < BufferSize) {
        buffer_.append(bytes);
        return;
    }
    // Large pieces go straight to the file without a copy.
    WriteOut(bytes);
}

void AtomicFile::CopyFrom(int fd, std::uint64_t offset, std::uint64_t length) {
    if (fd_ < 0)
        throw InOutError(InOutError::AccessDenied);
    Flush();
    while (length > 0 && Seekable()) {
        auto from = static_cast<off_t>(offset);
        const ssize_t copied = copy_file_range(fd, &from, fd_, nullptr, length, 0);
        if (copied < 0 && errno == EINTR)
            continue;
        if (copied <= 0) {
            // Not between these two files: the bytes go through memory instead.
            if (copied < 0 && errno != EXDEV && errno != EINVAL && errno != ENOSYS &&
                errno != EOPNOTSUPP && errno != EBADF)
                ThrowErrno(InOutError::Operation::Writing);
            break;
        }
        offset += static_cast<std::uint64_t>(copied);
        length -= static_cast<std::uint64_t>(copied);
        written_ += static_cast<std::uint64_t>(copied);
        StartWriteBack();
    }
    detail::ReadRange(fd, offset, length, [&](std::string_view bytes) { WriteOut(bytes); });
}

std::string TemporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder && *folder ? folder : "/tmp";
}

std::string AtomicFile::SpillFolderFor(const std::string& path) {
    const std::string target = ResolveTarget(path);
    struct stat existing {};
    if (stat(target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
        return TemporaryFolder();
    const std::string folder = std::filesystem::path(target).parent_path().string();
    return folder.empty() ? "." : folder;
}

SpillWriter AtomicFile::InPlace() {
    if (fd_ < 0 || !Seekable())
        throw InOutError(InOutError::AccessDenied);
    Flush();
    return [fd = fd_, start = written_](std::string_view bytes, std::uint64_t offset) {
        detail::WriteAt(fd, bytes, start + offset);
        sync_file_range(fd, static_cast<off_t>(start + offset), static_cast<off_t>(bytes.size()),
                        SYNC_FILE_RANGE_WRITE);
    };
}

void AtomicFile::Skip(std::uint64_t length) {
    Flush();
    written_ += length;
    handedToDisk_ = written_;
    if (lseek(fd_, static_cast<off_t>(written_), SEEK_SET) < 0)
        ThrowErrno(InOutError::Operation::Writing);
}

void AtomicFile::Commit() {
    if (fd_ < 0)
        throw InOutError(InOutError::AccessDenied);
    Flush();
    // Whatever was written in place beyond the end is not part of the file.
    if (Seekable() && ftruncate(fd_, static_cast<off_t>(written_)) != 0)
        ThrowErrno(InOutError::Operation::Writing);
    // Devices and pipes may not support fsync; only a file of our own needs it.
    if (fsync(fd_) != 0 && !(temporary_.empty() && (errno == EINVAL || errno == EROFS)))
        ThrowErrno(InOutError::Operation::Writing);
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0)
        ThrowErrno(InOutError::Operation::Writing);
    if (temporary_.empty())
        return;
    if (rename(temporary_.c_str(), target_.c_str()) != 0)
        ThrowErrno(InOutError::Operation::Creating);
    temporary_.clear();
}

}  // namespace zb
