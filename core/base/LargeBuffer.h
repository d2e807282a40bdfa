#pragma once

#include <cstddef>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace zb::detail {

struct FreeBytes {
    void operator()(char* bytes) const { std::free(bytes); }
};

}  // namespace zb::detail

namespace zb {

// A block of bytes from AllocateBytes: freed as it was allocated, with std::free.
using ByteBlock = std::unique_ptr<char[], detail::FreeBytes>;

// An uninitialised buffer of at least `size` bytes; gives how large it is. Buffers of
// megabytes are laid on huge pages where the system offers them: a combined project of hundreds
// of megabytes otherwise costs a page fault every 4 KiB. Raises std::bad_alloc when memory runs
// out.
ByteBlock AllocateBytes(std::size_t size, std::size_t& capacity);

}  // namespace zb

namespace zb::detail {

// For vectors that grow to megabytes (the lines of a large project, the recorded merges of its
// copies): their blocks from AllocateBytes, and so on huge pages.
template <typename T>
struct LargeAllocator {
    using value_type = T;
    static_assert(alignof(T) <= alignof(std::max_align_t));

    LargeAllocator() = default;
    template <typename U>
    explicit LargeAllocator(const LargeAllocator<U>&) {}

    T* allocate(std::size_t count) {
        if (count > std::numeric_limits<std::size_t>::max() / sizeof(T))
            throw std::bad_array_new_length();
        std::size_t capacity = 0;
        return reinterpret_cast<T*>(AllocateBytes(count * sizeof(T), capacity).release());
    }
    void deallocate(T* block, std::size_t) { std::free(block); }
    friend bool operator==(const LargeAllocator&, const LargeAllocator&) { return true; }
};

}  // namespace zb::detail

namespace zb {

template <typename T>
using LargeVector = std::vector<T, detail::LargeAllocator<T>>;

}  // namespace zb
