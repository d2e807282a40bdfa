/*
 * Returns the part of a path after its last slash or backslash, or the whole path.
 */
#include "combine/FileName.h"

namespace zb {

std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace zb
