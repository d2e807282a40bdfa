#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>

namespace zb::detail {

struct FreeBytes {
    void operator()(char* bytes) const { std::free(bytes); }
};
using Bytes = std::unique_ptr<char[], FreeBytes>;

// An uninitialised buffer of at least `size` bytes; gives how large it is. Buffers of
// megabytes are laid on huge pages where the system offers them: a combined project of hundreds
// of megabytes otherwise costs a page fault every 4 KiB. Raises std::bad_alloc when memory runs
// out.
Bytes AllocateBytes(std::size_t size, std::size_t& capacity);

}  // namespace zb::detail
