#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/LineList.h"

namespace zb {

namespace detail {
// open(2) that never waits for the other end of a pipe, then reads and writes as usual; -1 and
// errno as open(2) gives them.
int OpenWithoutWaiting(const std::string& path, int flags);

// The read loop of every reader: reads `fd` into the room that `room(free)` gives (free is set
// to how much fits there), telling `took(got)` of every read, until the end or until `took`
// says false. Gives 0, or the errno of a read that failed.
template <typename Room, typename Took>
int ReadUntilEnd(int fd, Room&& room, Took&& took) {
    for (;;) {
        std::size_t free = 0;
        char* const into = room(free);
        const ssize_t got = read(fd, into, free);
        if (got == 0)
            return 0;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (!took(static_cast<std::size_t>(got)))
            return 0;
    }
}
}  // namespace detail

// The content of a file; raises InOutError ("File not found", ...) when it cannot be read.
// `keep` is given each piece as it is read and gives how many of its first bytes belong to the
// content: fewer than all end the reading there, so that an endless source is read only so far.
// It may raise to refuse the file.
std::string ReadWholeFile(const std::string& path,
                          const std::function<std::size_t(std::string_view)>& keep);
// With `endAtNul`, the first NUL byte ends the content.
std::string ReadWholeFile(const std::string& path, bool endAtNul = false);

// $TMPDIR, else /tmp.
std::string TemporaryFolder();

// Writes a file so that it is replaced whole or not at all: the bytes go to a temporary file in
// the target's folder, which is flushed to disk and renamed over the target by Commit(). Until
// then, and after any failure, the former file is untouched; the temporary file never outlives
// the object. Errors are InOutError with the system's message ("Disk full", ...).
class AtomicFile {
  public:
    explicit AtomicFile(const std::string& path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    void Write(std::string_view bytes);
    // Appends `length` bytes of another file from `offset`, copied by the kernel where it can.
    void CopyFrom(int fd, std::uint64_t offset, std::uint64_t length);

    // Whether bytes can be written in place ahead of the end: true for the temporary file, false
    // for a device or a pipe that is written into.
    bool Seekable() const { return !temporary_.empty(); }
    // Where files that feed the one at `path` go: the target's folder, so that they use the
    // same disk; the temporary folder for a device or a pipe.
    static std::string SpillFolderFor(const std::string& path);
    // A seekable file only: writes a spilling list's pieces in place from the current end on,
    // and starts writing them to disk at once. Skip() then moves the end past the list.
    SpillWriter InPlace();
    void Skip(std::uint64_t length);

    void Commit();

  private:
    void Flush();
    void WriteOut(std::string_view bytes);
    void StartWriteBack();
    void Discard() noexcept;

    std::string target_;
    std::string temporary_;
    std::string buffer_;
    int fd_ = -1;
    std::uint64_t written_ = 0;  // bytes in the file, before those in buffer_
    std::uint64_t handedToDisk_ = 0;
};

}  // namespace zb
