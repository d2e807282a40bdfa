/*
 * Builds a pad's outline as a core ring plus a rounding distance, in board coordinates. Each shape
 * is laid out in the pad's own frame, along its direction and across it, then turned by the pad's
 * angle and moved to its pin. Round pads keep only their centre. Ovals and rounded rectangles
 * shrink the rectangle by the rounding, which the caller grows back; rectangles and octagons keep
 * their full corners.
 */
#include "drawing/PadOutline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace zb {

PadOutline OutlineOf(const DrawnPad& pad) {
    const double half = static_cast<double>(pad.Width) / 2;
    if (pad.Shape == PadShape::None)
        return {};
    if (pad.Shape == PadShape::Round)
        return {Contour{{{pad.At, 0}}}, half};
    const double a = pad.Angle * std::numbers::pi / 180;
    const double ux = std::cos(a), uy = std::sin(a);  // along the pad
    const double vx = -uy, vy = ux;                   // across it
    const double front = static_cast<double>(pad.Front);
    const double back = -static_cast<double>(pad.Back);
    // This is half the shorter of width and length, and it caps the rounding so that opposite
    // rounded corners never pass each other. An oval 600 wide and 1000 long gets 300, which leaves
    // core corners at along -200 and 200, across 0.
    const double shortest = std::min(half, (front - back) / 2);
    double round = 0;
    if (pad.Shape == PadShape::Oval)
        round = shortest;
    else if (pad.Shape == PadShape::RoundedRectangle)
        round = std::min(static_cast<double>(pad.Radius), shortest);
    // Along and across the pad: made for every pad of a dense board, so without allocating.
    std::array<std::pair<double, double>, 8> corners{};
    std::size_t count = 4;
    if (pad.Shape == PadShape::Octagon) {
        // Along each side, of the shorter side: the regular octagon's corner.
        const double cut = 2 * shortest * (1 - 1 / std::numbers::sqrt2);
        corners = {{{back + cut, -half},
                    {front - cut, -half},
                    {front, -half + cut},
                    {front, half - cut},
                    {front - cut, half},
                    {back + cut, half},
                    {back, half - cut},
                    {back, -half + cut}}};
        count = 8;
    } else {
        corners = {{{back + round, -half + round},
                    {front - round, -half + round},
                    {front - round, half - round},
                    {back + round, half - round}}};
    }
    PadOutline outline{{}, round};
    outline.Core.Vertices.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto [along, across] = corners[i];
        outline.Core.Vertices.push_back({{pad.At.X + std::llround(along * ux + across * vx),
                                          pad.At.Y + std::llround(along * uy + across * vy)},
                                         0});
    }
    return outline;
}

}  // namespace zb
