#pragma once

#include <sys/stat.h>

#include <string>

namespace zb::detail {

// Gives the new file `fd`, which replaces `path`, what the file there has: its owner and group,
// its permission bits without set-user-ID and set-group-ID, its access list and its other
// extended attributes. Raises Error where one of them cannot be kept, so that a file is never
// replaced by one its owner could no longer use.
void KeepAttributes(int fd, const std::string& path, const struct stat& existing);

}  // namespace zb::detail
