/*
 * Turns contours into SVG path data or polygon point lists through an SvgMapping. Without arcs,
 * RingPath draws straight sides and leaves the last one to Z. With any arc, it writes every side,
 * including the one back to the first corner, because that side may be an arc itself.
 */
#include "picture/SvgPath.h"

#include <algorithm>
#include <cstdlib>

namespace zb {

namespace {

// Appended in place: a board's layers hold hundreds of thousands of corners.
void AppendPoint(std::string& d, const SvgMapping& map, Point p) {
    d += map.X(p.X);
    d += ' ';
    d += map.Y(p.Y);
}

}  // namespace

std::string RingPath(const Contour& ring, const SvgMapping& map, PathSpacing spacing) {
    const auto& vertices = ring.Vertices;
    const bool spaced = spacing == PathSpacing::Spaced;
    const bool arcs =
        std::any_of(vertices.begin(), vertices.end(), [](const Vertex& v) { return v.Arc != 0; });
    std::string d;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Point from = vertices[i].At;
        if (i == 0) {
            d += spaced ? "M " : "M";
            AppendPoint(d, map, from);
        }
        // With no arcs, the side back to the first corner is drawn by Z, so it is skipped here.
        if (!arcs && i + 1 == vertices.size())
            break;  // Z closes it
        const Point to = vertices[(i + 1) % vertices.size()].At;
        if (vertices[i].Arc == 0) {
            d += spaced ? " L " : " L";
        } else {
            d += " A ";
            // The radii are the x and y distances between the two corners. For example, from (0,0)
            // to (100,50) the radii are 100 and 50, which gives a quarter ellipse.
            d += map.Distance(std::abs(to.X - from.X));
            d += ' ';
            d += map.Distance(std::abs(to.Y - from.Y));
            // A negative Arc takes sweep flag 1 and any other nonzero value takes 0. The large-arc
            // flag is always 0.
            d += vertices[i].Arc < 0 ? " 0 0 1 " : " 0 0 0 ";
        }
        AppendPoint(d, map, to);
    }
    d += " Z";
    return d;
}

std::string RingPoints(const Contour& ring, const SvgMapping& map) {
    std::string points;
    for (std::size_t i = 0; i < ring.Vertices.size(); ++i) {
        const Point at = ring.Vertices[i].At;
        points += (i > 0 ? " " : "") + map.X(at.X) + "," + map.Y(at.Y);
    }
    return points;
}

}  // namespace zb
