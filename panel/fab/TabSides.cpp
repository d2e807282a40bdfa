#include "panel/fab/TabSides.h"

#include <algorithm>
#include <cmath>

namespace zb::detail {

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

std::optional<Length> Depth(const Target& target, SideOf side, Length t, Length reach) {
    const SideGeometry g = GeometryOf(side);
    const auto [lo, hi] = AlongRange(*target.Bounds, g.AcrossX);
    if (t < lo || t > hi)
        return std::nullopt;
    if (!target.Rings)
        return 0;
    std::optional<Length> nearest;
    for (const Ring& ring : *target.Rings) {
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const Point p = ring[i];
            const Point q = ring[(i + 1) % ring.size()];
            const Length ap = Along(p, g.AcrossX);
            const Length aq = Along(q, g.AcrossX);
            // Half-open, so that a line through a corner meets one of its two sides.
            if (!((ap <= t && t < aq) || (aq <= t && t < ap)))
                continue;
            const double share = static_cast<double>(t - ap) / static_cast<double>(aq - ap);
            const Length across =
                Across(p, g.AcrossX) +
                std::llround(share * static_cast<double>(Across(q, g.AcrossX) - Across(p, g.AcrossX)));
            if (!nearest || (g.Out > 0 ? across > *nearest : across < *nearest))
                nearest = across;
        }
    }
    if (!nearest)
        return std::nullopt;
    const Length depth = g.Out * (Face(*target.Bounds, side) - *nearest);
    if (depth > reach)
        return std::nullopt;
    return std::max<Length>(depth, 0);
}

}  // namespace zb::detail
