#include "base/LargeBuffer.h"

#include <sys/mman.h>

#include <new>

namespace zb {

namespace {

constexpr std::size_t HugePage = std::size_t{2} << 20;

}  // namespace

ByteBlock AllocateBytes(std::size_t size, std::size_t& capacity) {
    void* block = nullptr;
    if (size >= HugePage) {
        capacity = (size + HugePage - 1) / HugePage * HugePage;
        block = std::aligned_alloc(HugePage, capacity);
#ifdef MADV_HUGEPAGE
        // Advice only: without huge pages the buffer works the same, just slower to fill.
        if (block)
            madvise(block, capacity, MADV_HUGEPAGE);
#endif
    } else {
        capacity = size > 0 ? size : 1;
        block = std::malloc(capacity);
    }
    if (!block)
        throw std::bad_alloc();
    return ByteBlock(static_cast<char*>(block));
}

}  // namespace zb
