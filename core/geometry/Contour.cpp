#include "geometry/Contour.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace zb {

namespace {

// The corners inside a quarter ellipse from `from` to `to`, turning clockwise for a negative arc:
// its centre is the corner of their box from which `from` to `to` turns that way.
void AddArc(std::vector<Point>& out, Point from, Point to, int arc, Length tolerance) {
    const Point a{from.X, to.Y};
    const Point b{to.X, from.Y};
    // The turn from `from` to `to` about a centre c: counter-clockwise when the cross product of
    // (from - c) and (to - c) is positive.
    const auto cross = [&](Point c) {
        return static_cast<double>(from.X - c.X) * static_cast<double>(to.Y - c.Y) -
               static_cast<double>(from.Y - c.Y) * static_cast<double>(to.X - c.X);
    };
    const Point centre = (cross(a) > 0) == (arc > 0) ? a : b;
    const double rx = std::abs(static_cast<double>(to.X - from.X));
    const double ry = std::abs(static_cast<double>(to.Y - from.Y));
    const double start = std::atan2(static_cast<double>(from.Y - centre.Y) / std::max(ry, 1.0),
                                    static_cast<double>(from.X - centre.X) / std::max(rx, 1.0));
    const double sweep = (arc > 0 ? 1 : -1) * std::numbers::pi / 2;
    // A chord of angle t strays r (1 - cos(t / 2)) from a circle of radius r.
    const double r = std::max(rx, ry);
    const double most = tolerance > 0 && r > tolerance
                            ? 2 * std::acos(1 - static_cast<double>(tolerance) / r)
                            : std::numbers::pi / 2;
    const int pieces =
        std::clamp(static_cast<int>(std::ceil(std::numbers::pi / 2 / most)), 1, 1024);
    for (int k = 1; k < pieces; ++k) {
        const double t = start + sweep * k / pieces;
        out.push_back(
            {centre.X + std::llround(rx * std::cos(t)), centre.Y + std::llround(ry * std::sin(t))});
    }
}

}  // namespace

std::vector<Point> Flattened(const Contour& contour, Length tolerance) {
    std::vector<Point> out;
    const auto& vertices = contour.Vertices;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        out.push_back(vertices[i].At);
        const Point next = vertices[(i + 1) % vertices.size()].At;
        if (vertices[i].Arc != 0 && next.X != vertices[i].At.X && next.Y != vertices[i].At.Y)
            AddArc(out, vertices[i].At, next, vertices[i].Arc, tolerance);
    }
    return out;
}

}  // namespace zb
