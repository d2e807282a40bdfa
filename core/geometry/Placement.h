#pragma once

#include "geometry/Point.h"

namespace zb {

// Where a copy stands: turned by quarter turns about the origin, as the layout program turns a
// project, then moved by the offset. The two always go together; apart, one is easily dropped.
struct Placement {
    Point Offset = {};
    long long QuarterTurns = 0;

    Point Of(Point p) const { return Turned(p, QuarterTurns) + Offset; }
    friend bool operator==(const Placement&, const Placement&) = default;
};

}  // namespace zb
