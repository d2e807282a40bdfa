#pragma once

#include "geometry/Length.h"

namespace zb::detail {

// How far a tab reaches into a board's box from its side to meet a board that is not a
// rectangle, and how far it bridges between two boxes.
inline constexpr Length MaxTabReach = Millimetres(10);
// Tabs along a side stand at most this far apart.
inline constexpr Length MaxTabSpacing = Millimetres(60);

}  // namespace zb::detail
