#pragma once

#include <string>

#include "panel/fab/FabPanel.h"
#include "picture/SvgPath.h"

namespace zb {

// The panel's edge, filled, beneath the boards: the routed gaps are what it leaves open.
std::string FabEdgeSvg(const FabPanel& panel, const SvgMapping& map);

// Above the boards: the tabs, the holes, the fiducials, the label and the scoring lines.
std::string FabMarksSvg(const FabPanel& panel, const SvgMapping& map);

}  // namespace zb
