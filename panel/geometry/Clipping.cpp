#include "panel/geometry/Clipping.h"

#include <polyclipping/clipper.hpp>

namespace zb {

namespace {

ClipperLib::Path PathOf(const Ring& ring) {
    ClipperLib::Path path;
    path.reserve(ring.size());
    for (const Point& p : ring)
        path.push_back({p.X, p.Y});
    return path;
}

Contour ContourOf(const ClipperLib::Path& path) {
    Contour contour;
    contour.Vertices.reserve(path.size());
    for (const ClipperLib::IntPoint& p : path)
        contour.Vertices.push_back({{p.X, p.Y}, 0});
    return contour;
}

// Outer rings of the tree's level and their holes; islands inside holes follow as regions.
void CollectRegions(const ClipperLib::PolyNode& node, std::vector<Region>& regions) {
    for (const ClipperLib::PolyNode* outer : node.Childs) {
        Region region{ContourOf(outer->Contour), {}};
        for (const ClipperLib::PolyNode* hole : outer->Childs)
            region.Holes.push_back(ContourOf(hole->Contour));
        regions.push_back(std::move(region));
        for (const ClipperLib::PolyNode* hole : outer->Childs)
            CollectRegions(*hole, regions);
    }
}

}  // namespace

std::vector<Region> UnionOf(const std::vector<RingArea>& areas) {
    ClipperLib::Paths oriented;
    for (const RingArea& area : areas) {
        ClipperLib::Clipper own;
        own.StrictlySimple(true);
        for (const Ring& ring : area.Rings)
            own.AddPath(PathOf(ring), ClipperLib::ptSubject, true);
        ClipperLib::Paths solved;
        own.Execute(ClipperLib::ctUnion, solved, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
        oriented.insert(oriented.end(), solved.begin(), solved.end());
    }
    // Each area's rings now run outer counter-clockwise and holes clockwise, so the non-zero
    // rule keeps a board's cut-out open unless a tab or another area covers it.
    ClipperLib::Clipper all;
    // Rings that touch themselves or each other at a corner would be outlines a board house
    // cannot route.
    all.StrictlySimple(true);
    all.AddPaths(oriented, ClipperLib::ptSubject, true);
    ClipperLib::PolyTree tree;
    all.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    std::vector<Region> regions;
    CollectRegions(tree, regions);
    return regions;
}

double AreaOf(const Ring& ring) {
    double twice = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const Point& a = ring[i];
        const Point& b = ring[(i + 1) % ring.size()];
        twice += static_cast<double>(a.X) * static_cast<double>(b.Y) -
                 static_cast<double>(b.X) * static_cast<double>(a.Y);
    }
    return twice / 2;
}

}  // namespace zb
