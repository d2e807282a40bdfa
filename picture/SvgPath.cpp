#include "picture/SvgPath.h"

#include <algorithm>
#include <cstdlib>

namespace zb {

std::string RingPath(const Contour& ring, const SvgMapping& map, PathSpacing spacing) {
    const auto& vertices = ring.Vertices;
    const std::string gap = spacing == PathSpacing::Spaced ? " " : "";
    const bool arcs =
        std::any_of(vertices.begin(), vertices.end(), [](const Vertex& v) { return v.Arc != 0; });
    const auto at = [&](Point p) { return map.X(p.X) + " " + map.Y(p.Y); };
    std::string d;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Point from = vertices[i].At;
        if (i == 0)
            d += "M" + gap + at(from);
        if (!arcs) {
            if (i + 1 < vertices.size())
                d += " L" + gap + at(vertices[i + 1].At);
            continue;
        }
        const Point to = vertices[(i + 1) % vertices.size()].At;
        if (vertices[i].Arc == 0)
            d += " L" + gap;
        else
            d += " A " + map.Distance(std::abs(to.X - from.X)) + " " +
                 map.Distance(std::abs(to.Y - from.Y)) + " 0 0 " +
                 (vertices[i].Arc < 0 ? "1 " : "0 ");
        d += at(to);
    }
    return d + " Z";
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
