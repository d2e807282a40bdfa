#include "drawing/PadOutline.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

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
    const double shortest = std::min(half, (front - back) / 2);
    double round = 0;
    if (pad.Shape == PadShape::Oval)
        round = shortest;
    else if (pad.Shape == PadShape::RoundedRectangle)
        round = std::min(static_cast<double>(pad.Radius), shortest);
    std::vector<std::pair<double, double>> corners;  // along, across
    if (pad.Shape == PadShape::Octagon) {
        // Along each side, of the shorter side: the regular octagon's corner.
        const double cut = 2 * shortest * (1 - 1 / std::numbers::sqrt2);
        corners = {{back + cut, -half}, {front - cut, -half}, {front, -half + cut},
                   {front, half - cut}, {front - cut, half},  {back + cut, half},
                   {back, half - cut},  {back, -half + cut}};
    } else {
        corners = {{back + round, -half + round},
                   {front - round, -half + round},
                   {front - round, half - round},
                   {back + round, half - round}};
    }
    PadOutline outline{{}, round};
    for (const auto& [along, across] : corners)
        outline.Core.Vertices.push_back({{pad.At.X + std::llround(along * ux + across * vx),
                                          pad.At.Y + std::llround(along * uy + across * vy)},
                                         0});
    return outline;
}

}  // namespace zb
