#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "combine/PanelPlan.h"
#include "panel/fab/FabPanel.h"
#include "picture/BoardSvg.h"

namespace zb {

// An SVG picture of the plan in mils, y axis up as in the layout program: every board's outline
// and box with its prefix and file name, and the panel's size; a fab panel's edge beneath them
// and its tabs, holes, fiducials and label above. With `layers`, a plan made with its drawings
// shows those layers of every board, one group each, beneath the names.
std::string PanelSvg(const PanelPlan& plan, const FabPanel* fab = nullptr,
                     const SvgLayers* layers = nullptr);
// The same picture handed on a board at a time, so that a plan of many copies never stands
// whole in memory.
void WritePanelSvg(const PanelPlan& plan, const FabPanel* fab, const SvgLayers* layers,
                   const std::function<void(std::string_view)>& write);

}  // namespace zb
