#pragma once

#include <optional>
#include <vector>

#include "geometry/Box.h"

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

// Where a router of the given width, run through a routed hole, misses more than its corners or
// parts the hole in two: the box of what it misses; none where it clears the hole.
std::optional<Box> NarrowPartOf(const Contour& hole, Length router);

}  // namespace zb
