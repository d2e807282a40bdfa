#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "MaxRects.h"

namespace zb::detail {

struct SearchedPlace {
    PackRect Rect;  // in the bin, the grown size
    bool Turned = false;
};

// Looks for places for every shape at once by a depth-first search: the largest board left goes
// into the lower-left corner of any free rectangle, either way round, best fits first. Stops after
// `nodeLimit` partial placements, so it is bounded and, like the rest, deterministic. The places
// are by shape index.
std::optional<std::vector<SearchedPlace>> SearchPlacesForAll(const std::vector<PackShape>& shapes,
                                                             std::int64_t binWidth,
                                                             std::int64_t binHeight,
                                                             std::size_t nodeLimit);

}  // namespace zb::detail
