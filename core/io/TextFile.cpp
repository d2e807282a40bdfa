#include "io/TextFile.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>

#include "base/Errors.h"
#include "io/KeptAttributes.h"
#include "io/OutputPath.h"
#include "io/SpillFile.h"
#include "io/TemporaryNames.h"
#include "io/WriteAll.h"

namespace zb {

namespace {

constexpr std::size_t BufferSize = 1 << 16;
// Written bytes are handed to the disk in steps of this size while the file is still being
// made, so that the final flush waits for little.
constexpr std::uint64_t WriteBackStep = std::uint64_t{8} << 20;

[[noreturn]] void ThrowErrno(InOutError::Operation operation) {
    throw InOutError::FromErrno(errno, operation);
}

std::atomic<bool> unnamedAllowed{true};

// A socket is written into as a stream too, once connected.
int ConnectSocket(const std::string& path) {
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    for (const int type : {SOCK_STREAM, SOCK_SEQPACKET}) {
        const int fd = socket(AF_UNIX, type | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return -1;
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            return fd;
        const int error = errno;
        close(fd);
        errno = error;
        if (error != EPROTOTYPE)
            return -1;
    }
    return -1;
}

std::string QuotedName(const std::string& path) {
    return "\"" + path + "\"";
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

void detail::AllowUnnamedTemporaries(bool allowed) {
    unnamedAllowed = allowed;
}

AtomicFile::AtomicFile(const std::string& path) : heldBy_(HeldFiles::Current()) {
    const detail::OutputPath output = detail::FindOutputPath(path);
    target_ = output.Path;
    buffer_.reserve(BufferSize);
    if (output.StreamOf >= 0) {
        // Standard output stays open for the rest of the program: the stream writes into a copy.
        OpenStream(fcntl(output.StreamOf, F_DUPFD_CLOEXEC, 3));
        return;
    }
    const struct stat* existing = output.Existing ? &*output.Existing : nullptr;
    if (existing && S_ISDIR(existing->st_mode))
        throw InOutError(InOutError::AccessDenied);
    if (existing && (S_ISCHR(existing->st_mode) || S_ISFIFO(existing->st_mode))) {
        // A device or a pipe is written into: renaming a file over it would replace the node.
        const int fd = detail::OpenWithoutWaiting(target_, O_WRONLY);
        if (fd < 0)
            ThrowErrno(InOutError::Operation::Creating);
        OpenStream(fd);
        return;
    }
    if (existing && S_ISSOCK(existing->st_mode)) {
        const int fd = ConnectSocket(target_);
        if (fd < 0)
            ThrowErrno(InOutError::Operation::Creating);
        OpenStream(fd);
        return;
    }
    if (existing && !S_ISREG(existing->st_mode))
        throw Error("Cannot write over the device " + QuotedName(path) + "; choose a file");
    // As cp refuses: the folder's rights would allow the rename, the file's own do not.
    if (existing && faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0)
        ThrowErrno(InOutError::Operation::Creating);
    OpenTemporary(existing);
}

void AtomicFile::OpenStream(int fd) {
    fd_ = fd;
    if (fd_ < 0)
        ThrowErrno(InOutError::Operation::Creating);
    stream_ = true;
}

void AtomicFile::OpenTemporary(const struct stat* existing) {
    const std::filesystem::path target(target_);
    name_ = target.filename().string();
    if (name_.size() > NAME_MAX)
        throw InOutError(InOutError::InvalidFilename);
    folder_ = target.parent_path().string();
    if (folder_.empty())
        folder_ = ".";
    folderFd_ = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd_ < 0 && errno == EACCES)  // a folder one may write in but not list
        folderFd_ = open(folder_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folderFd_ < 0)
        ThrowErrno(InOutError::Operation::Creating);
    detail::RemoveStaleTemporaries(folder_, name_);
    if (unnamedAllowed)
        fd_ = openat(folderFd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    // Filesystems without unnamed files say so in several ways; whatever else fails the unnamed
    // file fails the named one just as well.
    for (int attempt = 0; fd_ < 0 && attempt < 16; ++attempt) {
        temporary_ = detail::TemporaryNameFor(name_);
        ticket_ = detail::RememberTemporary(folderFd_, temporary_);
        fd_ = openat(folderFd_, temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            const int error = errno;
            detail::ForgetTemporary(ticket_);
            ticket_ = -1;
            temporary_.clear();
            if (error != EEXIST) {
                Discard();
                throw InOutError::FromErrno(error, InOutError::Operation::Creating);
            }
        }
    }
    if (fd_ < 0) {
        Discard();
        throw InOutError::FromErrno(EEXIST, InOutError::Operation::Creating);
    }
    try {
        if (existing)
            detail::KeepAttributes(fd_, target_, *existing);
        else if (fchmod(fd_, NewFileMode()) != 0)
            ThrowErrno(InOutError::Operation::Creating);
    } catch (...) {
        Discard();
        throw;
    }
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
        unlinkat(folderFd_, temporary_.c_str(), 0);
        temporary_.clear();
    }
    detail::ForgetTemporary(ticket_);
    ticket_ = -1;
    if (folderFd_ >= 0) {
        close(folderFd_);
        folderFd_ = -1;
    }
}

void AtomicFile::WriteOut(std::string_view bytes) {
    WriteAll(fd_, bytes);
    written_ += bytes.size();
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
    if (stream_ && heldBy_)
        return;  // held whole until put in place
    WriteOut(buffer_);
    buffer_.clear();
}

void AtomicFile::Write(std::string_view bytes) {
    if (fd_ < 0)
        throw InOutError(InOutError::AccessDenied);
    if (buffer_.size() + bytes.size() <= BufferSize || (stream_ && heldBy_)) {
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
    ReadRange(fd, offset, length, [&](std::string_view bytes) { WriteOut(bytes); });
}

std::string TemporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder && *folder ? folder : "/tmp";
}

std::string AtomicFile::SpillFolderFor(const std::string& path) {
    try {
        const detail::OutputPath output = detail::FindOutputPath(path);
        if (output.StreamOf >= 0 || (output.Existing && !S_ISREG(output.Existing->st_mode)))
            return TemporaryFolder();
        const std::string folder = std::filesystem::path(output.Path).parent_path().string();
        return folder.empty() ? "." : folder;
    } catch (const Error&) {
        // Opening the file itself says what is wrong with it.
        return TemporaryFolder();
    }
}

SpillWriter AtomicFile::InPlace() {
    if (fd_ < 0 || !Seekable())
        throw InOutError(InOutError::AccessDenied);
    Flush();
    return [fd = fd_, start = written_](std::string_view bytes, std::uint64_t offset) {
        WriteAllAt(fd, bytes, start + offset);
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

void AtomicFile::Prepare() {
    if (fd_ < 0)
        throw InOutError(InOutError::AccessDenied);
    if (prepared_)
        return;
    Flush();
    // Whatever was written in place beyond the end is not part of the file.
    if (Seekable() && ftruncate(fd_, static_cast<off_t>(written_)) != 0)
        ThrowErrno(InOutError::Operation::Writing);
    // Devices and pipes may not support fsync; only a file of our own needs it.
    if (!(stream_ && heldBy_) && fsync(fd_) != 0 &&
        !(stream_ && (errno == EINVAL || errno == EROFS)))
        ThrowErrno(InOutError::Operation::Writing);
    prepared_ = true;
}

namespace {

// Links the unnamed file `fd` into `folder` under a fresh name, which is given. linkat cannot
// replace a name, so the file is renamed over the target afterwards.
std::string LinkUnnamed(int fd, int folder, const std::string& name, int& ticket) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string linked = detail::TemporaryNameFor(name);
        ticket = detail::RememberTemporary(folder, linked);
        int done = linkat(AT_FDCWD, self.c_str(), folder, linked.c_str(), AT_SYMLINK_FOLLOW);
        if (done != 0 && errno == ENOENT)  // no /proc: the call that needs privilege
            done = linkat(fd, "", folder, linked.c_str(), AT_EMPTY_PATH);
        if (done == 0)
            return linked;
        const int error = errno;
        detail::ForgetTemporary(ticket);
        ticket = -1;
        if (error != EEXIST)
            throw InOutError::FromErrno(error, InOutError::Operation::Creating);
    }
    throw InOutError::FromErrno(EEXIST, InOutError::Operation::Creating);
}

// Syncs and closes the folder.
void SyncFolder(int folder) {
    const int synced = fsync(folder);
    const int error = errno;
    close(folder);
    // A folder open only as a path (one that may not be listed) is synced by the filesystem in
    // its own time.
    if (synced != 0 && error != EINVAL && error != EROFS && error != EBADF)
        throw InOutError::FromErrno(error, InOutError::Operation::Writing);
}

}  // namespace

void AtomicFile::Place() {
    if (stream_ && heldBy_) {
        heldBy_ = nullptr;
        prepared_ = false;
    }
    Prepare();
    if (stream_) {
        const int fd = fd_;
        fd_ = -1;
        if (close(fd) != 0)
            ThrowErrno(InOutError::Operation::Writing);
        return;
    }
    if (temporary_.empty())
        temporary_ = LinkUnnamed(fd_, folderFd_, name_, ticket_);
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) {
        const int error = errno;
        Discard();
        throw InOutError::FromErrno(error, InOutError::Operation::Writing);
    }
    if (renameat(folderFd_, temporary_.c_str(), folderFd_, name_.c_str()) != 0) {
        const int error = errno;
        Discard();
        throw InOutError::FromErrno(error, InOutError::Operation::Creating);
    }
    temporary_.clear();
    detail::ForgetTemporary(ticket_);
    ticket_ = -1;
    SyncFolder(std::exchange(folderFd_, -1));
}

void AtomicFile::Commit() {
    Prepare();
    if (heldBy_)
        heldBy_->Keep(*this);
    else
        Place();
}

AtomicFile::AtomicFile(Handover, AtomicFile&& other) noexcept
    : target_(std::move(other.target_)),
      folder_(std::move(other.folder_)),
      folderFd_(std::exchange(other.folderFd_, -1)),
      name_(std::move(other.name_)),
      temporary_(std::exchange(other.temporary_, {})),
      ticket_(std::exchange(other.ticket_, -1)),
      stream_(other.stream_),
      prepared_(other.prepared_),
      heldBy_(other.heldBy_),
      buffer_(std::move(other.buffer_)),
      fd_(std::exchange(other.fd_, -1)),
      written_(other.written_),
      handedToDisk_(other.handedToDisk_) {}

namespace {
thread_local HeldFiles* collecting = nullptr;
}  // namespace

HeldFiles* HeldFiles::Current() {
    return collecting;
}

HeldFiles::Collecting::Collecting(HeldFiles& holder) : former_(collecting) {
    collecting = &holder;
}

HeldFiles::Collecting::~Collecting() {
    collecting = former_;
}

HeldFiles::~HeldFiles() = default;

void HeldFiles::Keep(AtomicFile& file) {
    files_.push_back(std::make_unique<AtomicFile>(AtomicFile::Handover{}, std::move(file)));
}

void HeldFiles::PlaceAll() {
    // Each placed file leaves the list, so that a failure discards only those not yet placed.
    while (!files_.empty()) {
        files_.front()->Place();
        files_.erase(files_.begin());
    }
}

}  // namespace zb
