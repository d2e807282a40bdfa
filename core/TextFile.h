#pragma once

#include <string>
#include <string_view>

namespace zb {

namespace detail {
// open(2) that never waits for the other end of a pipe, then reads and writes as usual; -1 and
// errno as open(2) gives them.
int OpenWithoutWaiting(const std::string& path, int flags);
}  // namespace detail

// The whole content of a file; raises InOutError ("File not found", ...) when it cannot be read.
// With `endAtNul`, reading stops at the first NUL byte, which is then the end of the content:
// an endless source such as /dev/zero is read only up to it.
std::string ReadWholeFile(const std::string& path, bool endAtNul = false);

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
    void Commit();

  private:
    void Flush();
    void Discard() noexcept;

    std::string target_;
    std::string temporary_;
    std::string buffer_;
    int fd_ = -1;
};

}  // namespace zb
