/*
 * Test helpers that create Linux file-system faults on purpose: a small tmpfs mounted in a private
 * mount namespace, which can fill up or be remounted read-only; a hold that removes the
 * capabilities that let the process ignore permission bits; and probes that test reading and
 * writing by actually opening files. When the system refuses, the helpers do not throw; they store
 * the reason in why_ so a caller can skip the test. The mount namespace is entered once per
 * process, before the first tmpfs mount.
 */
#include "FaultSupport.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>

namespace zb::test {

namespace {

// Call this right after the failing call, before anything else can overwrite errno.
std::string Reason(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Once per process: from here on its mounts are its own and vanish with it.
bool EnterPrivateMounts(std::string& why) {
    // Both are static, so once entry succeeds or fails, every later call returns the same result
    // and reason without trying again.
    static bool entered = false;
    static std::string failure;
    if (!entered && failure.empty()) {
        // After unshare, the mounts are marked recursively private so that a tmpfs mounted here
        // does not propagate back to the parent namespace.
        if (unshare(CLONE_NEWNS) != 0)
            failure = Reason("cannot make a private mount namespace (unshare)");
        else if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            failure = Reason("cannot make the mounts private");
        else
            entered = true;
    }
    why = failure;
    return entered;
}

}  // namespace

// If mounting fails, mounted_ stays false and why_ holds the reason. The object then stands for an
// ordinary folder with no size limit.
TinyDisk::TinyDisk(std::size_t bytes) : root_(folder_.Root()) {
    if (!EnterPrivateMounts(why_))
        return;
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (mount("tmpfs", root_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        why_ = Reason("cannot mount a tmpfs");
        return;
    }
    mounted_ = true;
}

// MNT_DETACH unmounts lazily, so the unmount succeeds even while files on the tmpfs are still
// open.
TinyDisk::~TinyDisk() {
    // The folder itself goes with folder_.
    if (mounted_)
        umount2(root_.c_str(), MNT_DETACH);
}

// The remount repeats MS_NOSUID and MS_NODEV because a remount replaces the mount flags.
bool TinyDisk::MakeReadOnly() {
    if (mount("tmpfs", root_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
              nullptr) != 0) {
        why_ = Reason("cannot remount the tmpfs read-only");
        return false;
    }
    return true;
}

namespace {

// Both capability numbers are below 32, so both bits sit in the first word of the two-word
// capability set.
constexpr unsigned OverrideBits = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

// Version 3 of the capability interface uses two data structs to cover 64 bits. A pid of 0 means
// the calling thread.
bool Capabilities(__user_cap_data_struct (&data)[2], bool set) {
    __user_cap_header_struct header{};
    header.version = _LINUX_CAPABILITY_VERSION_3;
    header.pid = 0;
    return syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}

}  // namespace

// Only the effective bits are dropped and the permitted set is left alone. That is what lets the
// destructor raise them again.
PermissionBitsHold::PermissionBitsHold() {
    __user_cap_data_struct data[2]{};
    if (!Capabilities(data, false)) {
        why_ = Reason("capget");
        return;
    }
    effective_[0] = data[0].effective;
    effective_[1] = data[1].effective;
    if ((data[0].effective & OverrideBits) == 0) {
        holding_ = true;  // nothing overrides the bits: an ordinary user
        return;
    }
    data[0].effective &= ~OverrideBits;
    if (!Capabilities(data, true)) {
        why_ = Reason("cannot drop the capabilities that override permission bits");
        return;
    }
    holding_ = true;
    restore_ = true;
}

// The destructor restores the two saved effective words over the current ones, but only when the
// constructor actually dropped bits.
PermissionBitsHold::~PermissionBitsHold() {
    if (!restore_)
        return;
    __user_cap_data_struct data[2]{};
    if (Capabilities(data, false)) {
        data[0].effective = effective_[0];
        data[1].effective = effective_[1];
        Capabilities(data, true);
    }
}

// Any failure to open counts as unreadable, including a file that does not exist.
bool Unreadable(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return true;
    close(fd);
    return false;
}

// Because of O_EXCL, a probe file left in the folder makes the open fail, and the folder is then
// reported as unwritable.
bool Unwritable(const std::string& folder) {
    // A real try: access() judges root by its real identity and would say yes.
    const std::string probe = folder + "/.write-probe";
    const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return true;
    close(fd);
    unlink(probe.c_str());
    return false;
}

}  // namespace zb::test
