#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/LineList.h"

namespace zb {

// A file without a name in a folder, for bytes that do not fit in memory until they are
// copied to their place: nothing of it is left on disk once it is closed, whatever happens to
// the program. Errors are InOutError with the system's message ("Disk full", ...).
class TemporaryFile {
  public:
    explicit TemporaryFile(const std::string& folder);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int Descriptor() const { return fd_; }

  private:
    int fd_ = -1;
};

// WriteAllAt, by the name its spilling callers know.
void WriteAt(int fd, std::string_view bytes, std::uint64_t offset);

// `length` bytes of `fd` from `offset`, handed on in pieces of at most a megabyte.
void ReadRange(int fd, std::uint64_t offset, std::uint64_t length,
               const std::function<void(std::string_view)>& sink);

}  // namespace zb
