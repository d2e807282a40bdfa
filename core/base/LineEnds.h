#pragma once

#include <cstddef>

namespace zb::detail {

// Where a project's lines end: CR LF, LF or CR, the last line needing none. The first CR or LF
// at or after pos, or size.
std::size_t FindLineEnd(const char* data, std::size_t pos, std::size_t size);

// Where the line after the one that ends at `end` (as FindLineEnd found it) begins: past its
// CR LF, LF or CR.
inline std::size_t NextLineStart(const char* data, std::size_t end, std::size_t size) {
    return end + (end + 1 < size && data[end] == '\r' && data[end + 1] == '\n' ? 2 : 1);
}

}  // namespace zb::detail
