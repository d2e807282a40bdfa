#include "panel/clipping/Clipping.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "panel/clipping/RealShape.h"
#include "panel/clipping/ShapeUnion.h"

namespace zb {

namespace {

using clipping::RealPoint;
using clipping::RealPolygon;
using clipping::RealShape;
namespace bg = clipping::bg;

template <typename Polygon>
Polygon PolygonOf(const std::vector<Point>& corners) {
    Polygon polygon;
    for (const Point& p : corners)
        bg::append(polygon.outer(), typename Polygon::point_type(p.X, p.Y));
    bg::correct(polygon);
    return polygon;
}

// Even-odd: each ring toggles what it covers.
RealShape EvenOddOf(const RingArea& area) {
    RealShape shape;
    for (const Ring& ring : area.Rings) {
        if (ring.size() < 3)
            continue;
        RealShape toggled;
        bg::sym_difference(shape, PolygonOf<RealPolygon>(ring), toggled);
        shape = std::move(toggled);
    }
    return shape;
}

// Twice the signed area of the corner at b, as a cross product; zero where a, b, c are in line.
bool InLine(const Point& a, const Point& b, const Point& c) {
    const __int128 cross = static_cast<__int128>(b.X - a.X) * (c.Y - b.Y) -
                           static_cast<__int128>(b.Y - a.Y) * (c.X - b.X);
    return cross == 0;
}

// A closed ring's corners without the repeated last one, without repeated corners and without
// corners in line with their neighbours.
std::vector<Point> CornersOf(const bg::model::ring<RealPoint, false>& ring) {
    std::vector<Point> corners;
    for (const RealPoint& p : ring)
        corners.push_back({std::llround(p.x()), std::llround(p.y())});
    if (corners.size() > 1 && corners.front() == corners.back())
        corners.pop_back();
    bool removed = true;
    while (removed && corners.size() >= 3) {
        removed = false;
        for (std::size_t i = 0; i < corners.size() && corners.size() >= 3; ++i) {
            const std::size_t n = corners.size();
            const Point& a = corners[(i + n - 1) % n];
            const Point& b = corners[i];
            const Point& c = corners[(i + 1) % n];
            if (a == b || InLine(a, b, c)) {
                corners.erase(corners.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
                --i;
            }
        }
    }
    return corners;
}

// The ring from the corner that `first` ranks highest, so that the same area always writes the
// same lines whatever the order the overlay found its corners in.
template <typename Rank>
Contour ContourOf(const std::vector<Point>& corners, Rank first) {
    Contour contour;
    if (corners.empty())
        return contour;
    const auto start =
        std::max_element(corners.begin(), corners.end(),
                         [&](const Point& a, const Point& b) { return first(a) < first(b); });
    contour.Vertices.reserve(corners.size());
    for (auto at = start; at != corners.end(); ++at)
        contour.Vertices.push_back({*at, 0});
    for (auto at = corners.begin(); at != start; ++at)
        contour.Vertices.push_back({*at, 0});
    return contour;
}

// An outer ring starts at its highest corner, the rightmost of them; a hole at its lowest, the
// leftmost of them.
Contour OuterOf(const std::vector<Point>& corners) {
    return ContourOf(corners, [](const Point& p) { return std::pair{p.Y, p.X}; });
}

Contour HoleOf(const std::vector<Point>& corners) {
    return ContourOf(corners, [](const Point& p) { return std::pair{-p.Y, -p.X}; });
}

// Regions from the top down, then from the left.
bool Above(const Contour& a, const Contour& b) {
    const Box boxA = a.Bounds();
    const Box boxB = b.Bounds();
    return std::pair{-boxA.MaxY, boxA.MinX} < std::pair{-boxB.MaxY, boxB.MinX};
}

// The left end of a ring's top side.
Length TopLeftX(const Contour& ring, Length top) {
    Length x = std::numeric_limits<Length>::max();
    for (const Vertex& v : ring.Vertices)
        if (v.At.Y == top)
            x = std::min(x, v.At.X);
    return x;
}

// Holes from the top down: those under the highest from the left, every lower row from the
// right, the order in which panels have always listed them, so that a panel made again is the
// same file.
void SortHoles(std::vector<Contour>& holes) {
    Length highest = std::numeric_limits<Length>::min();
    for (const Contour& hole : holes)
        highest = std::max(highest, hole.Bounds().MaxY);
    const auto key = [&](const Contour& hole) {
        const Length top = hole.Bounds().MaxY;
        const Length x = TopLeftX(hole, top);
        return std::pair{-top, top == highest ? x : -x};
    };
    std::stable_sort(holes.begin(), holes.end(),
                     [&](const Contour& a, const Contour& b) { return key(a) < key(b); });
}

// The shape moved out (by > 0) or in by `by`, its corners joined as `join` says.
template <typename Join>
RealShape Buffered(const RealShape& shape, double by, const Join& join) {
    const bg::strategy::buffer::distance_symmetric<double> distance(by);
    const bg::strategy::buffer::end_flat end;
    const bg::strategy::buffer::point_square point;
    const bg::strategy::buffer::side_straight side;
    RealShape out;
    bg::buffer(shape, out, distance, side, join, end, point);
    return out;
}

// Square corners stay square: a miter of a right angle is 1.41 times the offset.
RealShape Grown(const RealShape& shape, double by) {
    return Buffered(shape, by, bg::strategy::buffer::join_miter(4.0));
}

// Where a round router of twice `by` can stand: away from every side by `by`, round about the
// corners that stand into the hole (a mitred corner would close a neck the router passes).
RealShape Eroded(const RealShape& shape, double by) {
    // Enough points that each arc's chord stays within 1 µm of the circle.
    const double step = std::acos(1 - std::min(1.0, 1000.0 / by));
    const auto points = static_cast<std::size_t>(std::ceil(2 * std::numbers::pi / step));
    return Buffered(shape, -by, bg::strategy::buffer::join_round(std::max<std::size_t>(points, 8)));
}

// Less than 10 x 10 µm is rounding, not a piece.
RealShape Pieces(const RealShape& shape) {
    RealShape pieces;
    for (const RealPolygon& polygon : shape)
        if (bg::area(polygon.outer()) > 1e8)
            pieces.push_back(polygon);
    return pieces;
}

Box BoundsOf(const RealShape& shape) {
    Box box;
    for (const RealPolygon& polygon : shape)
        for (const RealPoint& p : polygon.outer())
            box.Include(Point{std::llround(p.x()), std::llround(p.y())});
    return box;
}

}  // namespace

std::optional<Box> NarrowPartOf(const Contour& hole, Length router) {
    std::vector<Point> corners;
    for (const Vertex& v : hole.Vertices)
        corners.push_back(v.At);
    const RealShape whole{PolygonOf<RealPolygon>(corners)};
    // A little less than half, so that a gap of exactly the router's width counts as cut.
    const double by = static_cast<double>(router) / 2 - 4000;
    if (by <= 0)
        return std::nullopt;
    const RealShape opened = Pieces(Eroded(whole, by));
    if (opened.empty())
        return BoundsOf(whole);
    RealShape left;
    bg::difference(whole, Grown(opened, by), left);
    left = Pieces(left);
    double lost = 0;
    for (const RealPolygon& piece : left)
        lost += bg::area(piece.outer());
    const double r = static_cast<double>(router);
    // A router's round corners miss a little in every corner; more is a wedge it cannot reach.
    if (opened.size() == 1 && lost <= r * r / 32)
        return std::nullopt;
    if (left.empty())
        return BoundsOf(whole);
    return BoundsOf(left);
}

std::vector<Region> UnionOf(const std::vector<RingArea>& areas) {
    std::vector<RealShape> shapes;
    shapes.reserve(areas.size());
    for (const RingArea& area : areas)
        shapes.push_back(EvenOddOf(area));
    const RealShape all = clipping::UnionOfShapes(std::move(shapes));
    std::vector<Region> regions;
    for (const RealPolygon& polygon : all) {
        Region region{OuterOf(CornersOf(polygon.outer())), {}};
        for (const auto& inner : polygon.inners())
            region.Holes.push_back(HoleOf(CornersOf(inner)));
        SortHoles(region.Holes);
        regions.push_back(std::move(region));
    }
    std::sort(regions.begin(), regions.end(),
              [](const Region& a, const Region& b) { return Above(a.Outer, b.Outer); });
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
