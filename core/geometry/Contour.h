#pragma once

#include <vector>

#include "geometry/Box.h"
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

// The contours turned and moved as a copy is: quarter turns about the origin, then the offset.
// A turn keeps an arc's direction.
inline Contour Placed(const Contour& contour, long long turns, Point offset) {
    Contour placed;
    for (const Vertex& v : contour.Vertices)
        placed.Vertices.push_back({Turned(v.At, turns) + offset, v.Arc});
    return placed;
}

// The contour's corners with each arc side flattened into straight pieces whose corners lie on
// the arc and which stray from it by at most `tolerance`.
std::vector<Point> Flattened(const Contour& contour, Length tolerance);

inline Region Placed(const Region& region, long long turns, Point offset) {
    Region placed{Placed(region.Outer, turns, offset), {}};
    for (const Contour& hole : region.Holes)
        placed.Holes.push_back(Placed(hole, turns, offset));
    return placed;
}

}  // namespace zb
