/*
 * Finds the first place where two sides of an outline properly cross, comparing every pair of
 * sides from all rings. Orientation tests decide exactly whether two sides cross; the point itself
 * is then computed in floating point and rounded.
 */
#include "panel/fab/OutlineCrossing.h"

#include <cmath>
#include <cstddef>

namespace zb {

namespace {

struct Side {
    Point A, B;
};

// The sign of the turn from a-b to a-c, exact: corners are 64-bit.
int Turn(const Point& a, const Point& b, const Point& c) {
    const __int128 cross = static_cast<__int128>(b.X - a.X) * (c.Y - a.Y) -
                           static_cast<__int128>(b.Y - a.Y) * (c.X - a.X);
    return cross > 0 ? 1 : cross < 0 ? -1 : 0;
}

// Both products are strictly negative only when each side's ends lie strictly on both sides of the
// other's line. Touching ends and collinear overlap give 0 and are not counted.
bool CrossEachOther(const Side& s, const Side& t) {
    return Turn(s.A, s.B, t.A) * Turn(s.A, s.B, t.B) < 0 &&
           Turn(t.A, t.B, s.A) * Turn(t.A, t.B, s.B) < 0;
}

Point CrossingOf(const Side& s, const Side& t) {
    const double dx = double(s.B.X - s.A.X), dy = double(s.B.Y - s.A.Y);
    const double ex = double(t.B.X - t.A.X), ey = double(t.B.Y - t.A.Y);
    // `along` is the fraction of s from its A end to the crossing. A proper crossing rules out
    // parallel sides, so the denominator is not 0.
    const double along =
        (double(t.A.X - s.A.X) * ey - double(t.A.Y - s.A.Y) * ex) / (dx * ey - dy * ex);
    return {static_cast<Length>(std::llround(double(s.A.X) + along * dx)),
            static_cast<Length>(std::llround(double(s.A.Y) + along * dy))};
}

}  // namespace

std::optional<Point> FirstCrossing(const std::vector<Ring>& rings) {
    // Every pair is compared, so the time grows with the square of the side count. The first
    // crossing pair in ring order is returned.
    std::vector<Side> sides;
    for (const Ring& ring : rings)
        for (std::size_t k = 0; k < ring.size(); ++k)
            sides.push_back({ring[k], ring[(k + 1) % ring.size()]});
    // Neighbouring sides share a corner and never cross each other's inside.
    for (std::size_t i = 0; i < sides.size(); ++i)
        for (std::size_t j = i + 1; j < sides.size(); ++j)
            if (CrossEachOther(sides[i], sides[j]))
                return CrossingOf(sides[i], sides[j]);
    return std::nullopt;
}

}  // namespace zb
