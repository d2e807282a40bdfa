#pragma once

#include <vector>

#include "geometry/Contour.h"
#include "geometry/Point.h"

namespace zb {

// A closed ring of straight sides: the last corner joins the first.
using Ring = std::vector<Point>;

// An area given by its rings, read even-odd: a board's outline and its cut-outs.
struct RingArea {
    std::vector<Ring> Rings;
};

// The union of areas, each read even-odd first: regions of an outer ring and its holes, every
// region inside a hole its own. Rings run counter-clockwise, holes clockwise.
std::vector<Region> UnionOf(const std::vector<RingArea>& areas);

// The signed area of a ring, positive counter-clockwise; as a double, since it overflows 64 bits.
double AreaOf(const Ring& ring);

}  // namespace zb
