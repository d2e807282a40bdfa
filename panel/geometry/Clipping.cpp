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

// Square corners stay square: a miter of a right angle is 1.41 times the offset.
ClipperLib::Paths Grown(const ClipperLib::Paths& paths, double by) {
    ClipperLib::ClipperOffset offset(4.0);
    offset.AddPaths(paths, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    ClipperLib::Paths out;
    offset.Execute(out, by);
    return out;
}

// Less than 10 x 10 µm is rounding, not a piece.
ClipperLib::Paths Pieces(const ClipperLib::Paths& paths) {
    ClipperLib::Paths pieces;
    for (const ClipperLib::Path& path : paths)
        if (ClipperLib::Area(path) > 1e8)
            pieces.push_back(path);
    return pieces;
}

// Where a round router of twice `by` can stand: away from every side by `by`, round about the
// corners that stand into the hole (a mitred corner would close a neck the router passes).
ClipperLib::Paths Eroded(const ClipperLib::Paths& paths, double by) {
    ClipperLib::ClipperOffset offset(2.0, 1000.0);  // arcs within 1 um
    offset.AddPaths(paths, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    ClipperLib::Paths out;
    offset.Execute(out, -by);
    return out;
}

Box BoundsOf(const ClipperLib::Paths& paths) {
    Box box;
    for (const ClipperLib::Path& path : paths)
        for (const ClipperLib::IntPoint& p : path)
            box.Include(Point{p.X, p.Y});
    return box;
}

}  // namespace

std::optional<Box> NarrowPartOf(const Contour& hole, Length router) {
    ClipperLib::Path path;
    for (const Vertex& v : hole.Vertices)
        path.push_back({v.At.X, v.At.Y});
    if (!ClipperLib::Orientation(path))
        ClipperLib::ReversePath(path);
    const ClipperLib::Paths whole{path};
    // A little less than half, so that a gap of exactly the router's width counts as cut.
    const double by = static_cast<double>(router) / 2 - 4000;
    if (by <= 0)
        return std::nullopt;
    const ClipperLib::Paths opened = Pieces(Eroded(whole, by));
    if (opened.empty())
        return BoundsOf(whole);
    ClipperLib::Clipper missed;
    missed.AddPaths(whole, ClipperLib::ptSubject, true);
    missed.AddPaths(Grown(opened, by), ClipperLib::ptClip, true);
    ClipperLib::Paths left;
    missed.Execute(ClipperLib::ctDifference, left, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    left = Pieces(left);
    double lost = 0;
    for (const ClipperLib::Path& piece : left)
        lost += ClipperLib::Area(piece);
    const double r = static_cast<double>(router);
    // A router's round corners miss a little in every corner; more is a wedge it cannot reach.
    if (opened.size() == 1 && lost <= r * r / 32)
        return std::nullopt;
    if (left.empty())
        return BoundsOf(whole);
    return BoundsOf(left);
}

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
