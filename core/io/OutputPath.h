#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

namespace zb::detail {

// Where an output goes, found before anything is written.
struct OutputPath {
    // The file that is replaced or made; links followed.
    std::string Path;
    // The file there now, if any.
    std::optional<struct stat> Existing;
    // Standard output or standard error for "-", "/dev/stdout" and "/dev/stderr": written
    // into as they are, whatever they lead to; -1 otherwise.
    int StreamOf = -1;
};

// Follows links as the kernel's protected-symlinks rule does: in a sticky folder that everyone
// may write to, only a link owned by the runner or by the folder's owner. Raises Error for a
// link that is not followed, leads nowhere or loops, and InOutError as opening would.
OutputPath FindOutputPath(const std::string& path);

}  // namespace zb::detail
