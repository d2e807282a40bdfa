#pragma once

#include <cstddef>

namespace zb::detail {

// Where a project's lines end: CR LF, LF or CR, the last line needing none. The first CR or LF
// at or after pos, or size.
std::size_t FindLineEnd(const char* data, std::size_t pos, std::size_t size);

}  // namespace zb::detail
