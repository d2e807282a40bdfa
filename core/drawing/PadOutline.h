#pragma once

// A pad's outline, worked out once for every picture of it: the picture in a file and the
// window's preview both draw it from here.

#include "drawing/DrawnItems.h"
#include "geometry/Contour.h"

namespace zb {

// The pad as the ring Core grown by Rounding on every side: its rounded corners and oval ends
// are the arcs about Core's corners. A round pad is its centre alone, grown by its radius; a
// rectangle or an octagon is its own corners, grown by nothing. Core's corners run
// counter-clockwise (y up), each to the nearest layout unit, and may repeat one another where
// a rounding takes a whole side (an oval's straight side of no length).
struct PadOutline {
    Contour Core;
    double Rounding = 0;  // layout units
};

// The outline of a pad of any shape but None (which is not drawn and gives an empty Core).
PadOutline OutlineOf(const DrawnPad& pad);

}  // namespace zb
