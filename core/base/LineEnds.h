#pragma once

#include <bit>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zb {

// Where a project's lines end: CR LF, LF or CR, the last line needing none. The first CR or LF
// at or after pos, or size. Inline: the line views find every line end again as they walk.
inline std::size_t FindLineEnd(const char* data, std::size_t pos, std::size_t size) {
    // Sixteen bytes at a time: lines are short, and a call to a library search per line end
    // costs more than the scan.
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    while (pos + 16 <= size) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos));
        const int hits =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr)));
        if (hits != 0)
            return pos + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(hits)));
        pos += 16;
    }
#endif
    while (pos < size && data[pos] != '\n' && data[pos] != '\r')
        ++pos;
    return pos;
}

}  // namespace zb

namespace zb::detail {

// Where the line after the one that ends at `end` (as FindLineEnd found it) begins: past its
// CR LF, LF or CR.
inline std::size_t NextLineStart(const char* data, std::size_t end, std::size_t size) {
    return end + (end + 1 < size && data[end] == '\r' && data[end + 1] == '\n' ? 2 : 1);
}

}  // namespace zb::detail
