#pragma once

#include <vector>

#include "geometry/Box.h"
#include "geometry/Placement.h"
#include "geometry/Point.h"

namespace zb {

// A corner of a closed contour and how its side to the next corner runs: straight, or a quarter
// arc, clockwise (-90) or counter-clockwise (90), as board outlines draw them.
struct Vertex {
    Point At;
    int Arc = 0;  // degrees

    friend bool operator==(const Vertex&, const Vertex&) = default;
};

// A closed contour: the last corner's side runs back to the first.
struct Contour {
    std::vector<Vertex> Vertices;

    Box Bounds() const {
        Box box;
        for (const Vertex& v : Vertices)
            box.Include(v.At);
        return box;
    }
    friend bool operator==(const Contour&, const Contour&) = default;
};

// An area: an outer ring and the holes in it.
struct Region {
    Contour Outer;
    std::vector<Contour> Holes;

    friend bool operator==(const Region&, const Region&) = default;
};

// The contours placed as a copy is. A turn keeps an arc's direction.
inline Contour Placed(const Contour& contour, const Placement& placement) {
    Contour placed;
    for (const Vertex& v : contour.Vertices)
        placed.Vertices.push_back({placement.Of(v.At), v.Arc});
    return placed;
}

// The contour's corners with each arc side flattened into straight pieces whose corners lie on
// the arc and which stray from it by at most `tolerance`.
std::vector<Point> Flattened(const Contour& contour, Length tolerance);

// The tolerances of flattened arcs, by what the straight pieces serve. Measured and cut (the fab
// panel, the drawing's pads): 5 micrometres, far below what a router holds.
inline constexpr Length MeasuredArcTolerance = 5000;
// Drawn in a picture that may be enlarged: a tenth of a mil.
inline constexpr Length PictureArcTolerance = LayoutUnitsPerMil / 10;
// Painted on the screen: finer than a pixel at any sensible zoom.
inline constexpr Length ScreenArcTolerance = LayoutUnitsPerMil / 2;

inline Region Placed(const Region& region, const Placement& placement) {
    Region placed{Placed(region.Outer, placement), {}};
    for (const Contour& hole : region.Holes)
        placed.Holes.push_back(Placed(hole, placement));
    return placed;
}

}  // namespace zb
