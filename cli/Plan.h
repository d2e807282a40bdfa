#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "combine/PanelPlan.h"
#include "panel/fab/FabPanel.h"

namespace zb::cli {

// The table, one line per instance, then a fab panel's frame, tabs, holes and marks, then the
// size of the whole panel.
std::string FormatPlan(const PanelPlan& plan, const FabPanel* fab = nullptr);

// Takes the text piece by piece, in order.
using TextSink = std::function<void(std::string_view)>;
// The same text, handed on a line or a few at a time, so that a plan of many copies never
// stands whole in memory.
void WritePlan(const PanelPlan& plan, const FabPanel* fab, const TextSink& write);

}  // namespace zb::cli
