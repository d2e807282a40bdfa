#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

namespace detail {
// Whether the temporary file may be one without a name (O_TMPFILE) where the filesystem has
// them; tests turn it off to try the named one that other filesystems get.
void AllowUnnamedTemporaries(bool allowed);
}  // namespace detail

// Writes a file so that it is replaced whole or not at all: the bytes go to a temporary file in
// the target's folder, without a name where the filesystem allows, which is flushed to disk and
// put in place of the target by Commit(). Until then, and after any failure, the former file is
// untouched; the temporary file never outlives the object, nor a signal that ends the program.
// The new file keeps the owner, group, permissions (without set-user-ID and set-group-ID),
// access list and extended attributes of the one it replaces, or is refused.
//
// "-", "/dev/stdout", "/dev/stderr", an existing character device, FIFO or socket are written
// into as streams; a directory, a block device, a file the runner may not write and a link not
// to be followed are refused before anything is written. Errors are InOutError with the
// system's message ("Disk full", ...) or Error with a reason.
class HeldFiles;

class AtomicFile {
  private:
    struct Handover {};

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
    bool Seekable() const { return !stream_; }
    // Where files that feed the one at `path` go: the target's folder, so that they use the
    // same disk; the temporary folder for a device or a pipe.
    static std::string SpillFolderFor(const std::string& path);
    // A seekable file only: writes a spilling list's pieces in place from the current end on,
    // and starts writing them to disk at once. Skip() then moves the end past the list.
    SpillWriter InPlace();
    void Skip(std::uint64_t length);

    // Prepare() writes out what is buffered and flushes the file to disk; Place() then puts it
    // where the target was and syncs the folder. Apart, several files can be prepared first
    // and placed only when all of them were. Commit() does both.
    // A file opened while a HeldFiles collects is only prepared by Commit() and handed to it.
    void Prepare();
    void Place();
    void Commit();

    // For HeldFiles only (the tag is private): takes over a prepared file.
    AtomicFile(Handover, AtomicFile&& other) noexcept;

  private:
    friend class HeldFiles;

    void OpenStream(int fd);  // takes `fd`, -1 with errno set to fail
    void OpenTemporary(const struct stat* existing);
    void Flush();
    void WriteOut(std::string_view bytes);
    void StartWriteBack();
    void Discard() noexcept;

    std::string target_;
    std::string folder_;
    // The target's folder, open: the file is made, linked and renamed in it even after the
    // folder has moved.
    int folderFd_ = -1;
    std::string name_;       // of the target in its folder
    std::string temporary_;  // the name of the temporary file; empty for an unnamed one
    int ticket_ = -1;        // of temporary_ with the signal handler
    bool stream_ = false;
    bool prepared_ = false;
    // The holder collecting when the file was opened: a stream then keeps its bytes until put
    // in place.
    HeldFiles* heldBy_ = nullptr;
    std::string buffer_;
    int fd_ = -1;
    std::uint64_t written_ = 0;  // bytes in the file, before those in buffer_
    std::uint64_t handedToDisk_ = 0;
};

// The outputs of one run, all or nothing: files committed while Collect()'s guard lives are
// prepared and kept; PlaceAll() puts them in place, and whatever it did not place is discarded
// when the holder goes. One holder collects on a thread at a time.
class HeldFiles {
  public:
    HeldFiles() = default;
    ~HeldFiles();
    HeldFiles(const HeldFiles&) = delete;
    HeldFiles& operator=(const HeldFiles&) = delete;

    class Collecting {
      public:
        explicit Collecting(HeldFiles& holder);
        ~Collecting();
        Collecting(const Collecting&) = delete;
        Collecting& operator=(const Collecting&) = delete;

      private:
        HeldFiles* former_;
    };
    [[nodiscard]] Collecting Collect() { return Collecting(*this); }

    void PlaceAll();

  private:
    friend class AtomicFile;
    static HeldFiles* Current();
    void Keep(AtomicFile& file);

    std::vector<std::unique_ptr<AtomicFile>> files_;
};

}  // namespace zb
