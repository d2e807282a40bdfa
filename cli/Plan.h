#pragma once

#include <string>

#include "combine/PanelPlan.h"
#include "panel/fab/FabPanel.h"

namespace zb::cli {

// The table, one line per instance, then a fab panel's frame, tabs, holes and marks, then the
// size of the whole panel.
std::string FormatPlan(const PanelPlan& plan, const FabPanel* fab = nullptr);

}  // namespace zb::cli
