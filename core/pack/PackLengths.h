#pragma once

#include <limits>

#include "geometry/Length.h"

namespace zb {

// Far beyond any panel a board house makes, and far inside what the packer adds up safely.
inline constexpr Length MaxPanelLength = Length{1} << 50;

// A length the packer takes: a size, a gap or a margin.
constexpr bool ValidLength(Length length) {
    return length >= 0 && length <= MaxPanelLength;
}

namespace detail {

// Beyond any panel, yet sums of a few such lengths stay in range: the height of a strip without
// limit.
inline constexpr Length Unbounded = std::numeric_limits<Length>::max() / 4;

// A sum that stops at Unbounded, so that long runs of boards cannot overflow.
constexpr Length CappedSum(Length a, Length b) {
    return a >= Unbounded - b ? Unbounded : a + b;
}

}  // namespace detail
}  // namespace zb
