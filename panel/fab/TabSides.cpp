/*
 * Maps each side of a box to an axis and an outward sign, then measures how deep a target's
 * outline lies below that side's face. Depth crosses the outline with one line across the side and
 * keeps the crossing nearest the face, reading the sorted index when the target has one and every
 * ring edge otherwise. CornersBetween gives the places where that depth can bend. EdgeBetween
 * samples Depth at both ends and around each corner into a profile of straight pieces, and
 * EdgeLength sums that profile's length.
 */
#include "panel/fab/TabSides.h"

#include <algorithm>
#include <cmath>

namespace zb::detail {

// Left and right sides run along Y, so their across axis is X; Out is -1 for left and bottom
// because leaving the box there lowers the coordinate.
SideGeometry GeometryOf(SideOf side) {
    switch (side) {
        case SideOf::Left:
            return {true, -1};
        case SideOf::Right:
            return {true, 1};
        case SideOf::Bottom:
            return {false, -1};
        case SideOf::Top:
            break;
    }
    return {false, 1};
}

SideOf Opposite(SideOf side) {
    switch (side) {
        case SideOf::Left:
            return SideOf::Right;
        case SideOf::Right:
            return SideOf::Left;
        case SideOf::Bottom:
            return SideOf::Top;
        case SideOf::Top:
            break;
    }
    return SideOf::Bottom;
}

Length Face(const Box& box, SideOf side) {
    switch (side) {
        case SideOf::Left:
            return box.MinX;
        case SideOf::Right:
            return box.MaxX;
        case SideOf::Bottom:
            return box.MinY;
        case SideOf::Top:
            break;
    }
    return box.MaxY;
}

// A frame piece has no rings and a straight edge, so any line within its range meets it at depth
// 0.
std::optional<Length> Depth(const Target& target, SideOf side, Length t, Length reach) {
    const SideGeometry g = GeometryOf(side);
    const auto [lo, hi] = AlongRange(*target.Bounds, g.AcrossX);
    if (t < lo || t > hi)
        return std::nullopt;
    if (!target.Rings)
        return 0;
    std::optional<Length> nearest;
    const auto meet = [&](Point p, Point q) {
        const Length ap = Along(p, g.AcrossX);
        const Length aq = Along(q, g.AcrossX);
        // Half-open, so that a line through a corner meets one of its two sides.
        if (!((ap <= t && t < aq) || (aq <= t && t < ap)))
            return;
        // Only reached when ap and aq differ, since the half-open test fails for a segment that
        // lies along the line, so this never divides by zero.
        const double share = static_cast<double>(t - ap) / static_cast<double>(aq - ap);
        const Length across =
            Across(p, g.AcrossX) +
            std::llround(share * static_cast<double>(Across(q, g.AcrossX) - Across(p, g.AcrossX)));
        // The crossing furthest in the Out direction is the one nearest the face, which is what
        // the tab meets first.
        if (!nearest || (g.Out > 0 ? across > *nearest : across < *nearest))
            nearest = across;
    };
    if (target.Index) {
        for (const OutlineEdges::Edge& edge : target.Index->For(g.AcrossX).Meeting(t))
            meet(edge.P, edge.Q);
    } else {
        for (const Ring& ring : *target.Rings)
            for (std::size_t i = 0; i < ring.size(); ++i)
                meet(ring[i], ring[(i + 1) % ring.size()]);
    }
    if (!nearest)
        return std::nullopt;
    // Right side with face MaxX = 100 and nearest crossing at 97: depth is 1 * (100 - 97) = 3; an
    // edge sticking out past the face gives a negative depth, clamped to 0.
    const Length depth = g.Out * (Face(*target.Bounds, side) - *nearest);
    if (depth > reach)
        return std::nullopt;
    return std::max<Length>(depth, 0);
}

std::vector<Length> CornersBetween(const Target& target, SideOf side, Length from, Length to) {
    std::vector<Length> corners;
    if (!target.Rings)
        return corners;
    const bool acrossX = GeometryOf(side).AcrossX;
    if (target.Index) {
        // The index's corner list is sorted, so the corners strictly between from and to are one
        // slice of it.
        if (from >= to)
            return corners;
        const std::vector<Length>& all = target.Index->For(acrossX).Corners();
        return {std::upper_bound(all.begin(), all.end(), from),
                std::lower_bound(all.begin(), all.end(), to)};
    }
    for (const Ring& ring : *target.Rings)
        for (const Point p : ring)
            if (const Length t = Along(p, acrossX); t > from && t < to)
                corners.push_back(t);
    std::sort(corners.begin(), corners.end());
    corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
    return corners;
}

std::optional<std::vector<EdgePoint>> EdgeBetween(const Target& target, SideOf side, Length from,
                                                  Length to, Length reach) {
    std::vector<Length> places{from};
    for (const Length t : CornersBetween(target, side, from, to)) {
        // Just before a corner, the side that ends there.
        places.push_back(t - 1);
        places.push_back(t);
    }
    places.push_back(to);
    std::vector<EdgePoint> edge;
    for (const Length t : places) {
        // The last line meets the sides that end there, as the one before it.
        const std::optional<Length> depth =
            Depth(target, side, t == to && t > from ? t - 1 : t, reach);
        if (!depth)
            return std::nullopt;
        // Drops places that do not move forward, such as t - 1 for a corner one unit after from.
        if (!edge.empty() && edge.back().Along >= t)
            continue;
        edge.push_back({t, *depth});
    }
    return edge;
}

double EdgeLength(const std::vector<EdgePoint>& edge) {
    double length = 0;
    for (std::size_t k = 1; k < edge.size(); ++k)
        length += std::hypot(double(edge[k].Along - edge[k - 1].Along),
                             double(edge[k].Depth - edge[k - 1].Depth));
    return length;
}

}  // namespace zb::detail
