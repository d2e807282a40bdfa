#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "geometry/Box.h"
#include "panel/fab/OutlineEdges.h"
#include "panel/clipping/Clipping.h"

namespace zb::detail {

// The sides of a board's box as tabs see them, and how deep the board's edge lies below one.

enum class SideOf { Left, Right, Bottom, Top };
inline constexpr SideOf AllSides[] = {SideOf::Left, SideOf::Right, SideOf::Bottom, SideOf::Top};

// A side seen from outside: the axis across it and the way out.
struct SideGeometry {
    bool AcrossX = true;
    Length Out = 1;
};

SideGeometry GeometryOf(SideOf side);
SideOf Opposite(SideOf side);

inline Length Across(Point p, bool acrossX) {
    return acrossX ? p.X : p.Y;
}
inline Length Along(Point p, bool acrossX) {
    return acrossX ? p.Y : p.X;
}
inline Point PointAt(Length across, Length along, bool acrossX) {
    return acrossX ? Point{across, along} : Point{along, across};
}

Length Face(const Box& box, SideOf side);

inline std::pair<Length, Length> AlongRange(const Box& box, bool acrossX) {
    return acrossX ? std::pair{box.MinY, box.MaxY} : std::pair{box.MinX, box.MaxX};
}

inline bool Overlap(const Box& a, const Box& b) {
    return a.MinX < b.MaxX && b.MinX < a.MaxX && a.MinY < b.MaxY && b.MinY < a.MaxY;
}

// What a tab joins: a board, with the rings of its outline, or a frame piece.
struct Target {
    const Box* Bounds = nullptr;
    const std::vector<Ring>* Rings = nullptr;  // none: the straight edge of a frame piece
    std::optional<std::size_t> Board;
    const OutlineIndex* Index = nullptr;  // the rings' edges sorted, when built; else read all
};

// How deep below the side's face the target's edge lies on the line `along` = t, looking in
// from the gap; none when it is out of reach (deeper than `reach`).
std::optional<Length> Depth(const Target& target, SideOf side, Length t, Length reach);

// The target's edge as seen from the side between two lines `along` = from and to: the depth
// at both ends and on either hand of every corner between, so that the edge runs straight
// from one point to the next (a step shows as two points at one place along). None where the
// edge is out of reach anywhere between.
struct EdgePoint {
    Length Along = 0;
    Length Depth = 0;
};
std::optional<std::vector<EdgePoint>> EdgeBetween(const Target& target, SideOf side, Length from,
                                                  Length to, Length reach);

// The places along the side of the target's corners strictly between from and to.
std::vector<Length> CornersBetween(const Target& target, SideOf side, Length from, Length to);

// How far the edge runs between its first and last point.
double EdgeLength(const std::vector<EdgePoint>& edge);

}  // namespace zb::detail
