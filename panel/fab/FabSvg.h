#pragma once

#include <functional>
#include <string>

#include "panel/fab/FabPanel.h"

namespace zb {

// Picture coordinates of layout ones, as the panel's picture maps them.
struct SvgMapping {
    std::function<std::string(Length)> X;
    std::function<std::string(Length)> Y;
    std::function<std::string(Length)> Distance;
};

// The panel's edge, filled, beneath the boards: the routed gaps are what it leaves open.
std::string FabEdgeSvg(const FabPanel& panel, const SvgMapping& map);

// Above the boards: the tabs, the holes, the fiducials, the label and the scoring lines.
std::string FabMarksSvg(const FabPanel& panel, const SvgMapping& map);

}  // namespace zb
