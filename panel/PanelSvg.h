#pragma once

#include <string>

#include "combine/PanelPlan.h"

namespace zb {

// An SVG picture of the plan in mils, y axis up as in the layout program: every board's outline
// and box with its prefix and file name, and the panel's size.
std::string PanelSvg(const PanelPlan& plan);

}  // namespace zb
