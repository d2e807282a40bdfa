#pragma once

#include <vector>

#include "panel/clipping/RealShape.h"

namespace zb::clipping {

// The union of shapes, each valid on its own. Neighbours are joined first, and a hole that no
// shape still to come can reach is set aside until the end: the overlay tests every ring it
// does not cross against the whole of the other shape, so a panel's thousands of gaps carried
// from join to join would cost the square of the boards.
RealShape UnionOfShapes(std::vector<RealShape> shapes);

}  // namespace zb::clipping
