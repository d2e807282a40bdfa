#pragma once

#include <optional>
#include <vector>

#include "geometry/Point.h"
#include "panel/clipping/Clipping.h"

namespace zb {

// Where two sides of a board's outline cross, each through the other's inside: of one ring (a
// bow tie) or of two (a cut-out through the edge). A board house cannot route such an outline.
// Sides that only touch, and rings that share a corner, are not counted.
std::optional<Point> FirstCrossing(const std::vector<Ring>& rings);

}  // namespace zb
