#pragma once

#include <cstddef>
#include <string>

#include "TestFiles.h"

namespace zb::test {

// A tmpfs of a few kilobytes mounted on a fresh folder, for a disk that fills up. The mount is
// made in a mount namespace of this process alone, so that nothing is left behind on the machine
// even if the test dies; the destructor unmounts and removes the folder all the same.
class TinyDisk {
  public:
    explicit TinyDisk(std::size_t bytes);
    ~TinyDisk();
    TinyDisk(const TinyDisk&) = delete;
    TinyDisk& operator=(const TinyDisk&) = delete;

    // False where the machine cannot mount (not root, no namespaces); `Why()` says why, and
    // the caller skips.
    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }

    const std::string& Root() const { return root_; }
    std::string Path(const std::string& name) const { return root_ + "/" + name; }
    // Remounts the disk read-only: a folder that nobody can write, root included.
    bool MakeReadOnly();

  private:
    TempDir folder_;
    std::string root_;
    bool mounted_ = false;
    std::string why_;
};

// While it lives, permission bits hold for this process even when it runs as root: the
// capabilities that override them are taken out of the effective set and put back afterwards.
class PermissionBitsHold {
  public:
    PermissionBitsHold();
    ~PermissionBitsHold();
    PermissionBitsHold(const PermissionBitsHold&) = delete;
    PermissionBitsHold& operator=(const PermissionBitsHold&) = delete;

    // False when the capabilities could not be dropped; then `Why()` says why.
    bool Holding() const { return holding_; }
    const std::string& Why() const { return why_; }

  private:
    bool holding_ = false;
    bool restore_ = false;
    unsigned effective_[2] = {0, 0};
    std::string why_;
};

// True when `path` cannot be opened for reading by this process as it is now; tells a test
// whether a permission fault was really made.
bool Unreadable(const std::string& path);
bool Unwritable(const std::string& folder);

}  // namespace zb::test
