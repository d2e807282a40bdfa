#pragma once

#include <string>

#include "combine/PanelPlan.h"

namespace zb::cli {

// The table, one line per instance, then the size of the whole panel.
std::string FormatPlan(const PanelPlan& plan);

}  // namespace zb::cli
