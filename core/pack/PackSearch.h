#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "pack/MaxRects.h"

namespace zb::detail {

struct SearchedPlace {
    PackRect Rect;  // in the bin, the grown size
    bool Turned = false;
};

// Looks for places for every shape at once by a depth-first search: the largest board left goes
// into the lower-left corner of any free rectangle, either way round where it may turn, the
// tightest fits first. Three orders of "largest" (area, longer side, shorter side) are searched,
// then a broad search by area that also tries the smaller boards next, as a packing may need a
// small board under a large one. Each gets at most `nodeLimit` partial placements, so the search
// is bounded and, like the rest, deterministic. The places are by shape index.
std::optional<std::vector<SearchedPlace>> SearchPlacesForAll(const std::vector<PackShape>& shapes,
                                                             std::int64_t binWidth,
                                                             std::int64_t binHeight,
                                                             std::size_t nodeLimit);

}  // namespace zb::detail
