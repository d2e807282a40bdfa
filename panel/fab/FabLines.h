#pragma once

#include "combine/PanelAdditions.h"
#include "combine/PanelPlan.h"
#include "panel/fab/FabPanel.h"

namespace zb {

// The lines that make the fab panel in the combined project: its edge as board outlines, the
// holes and fiducials as parts of footprints of their own, the label and the options that keep
// the panel from being repeated. Raises FabError when the file would hold more parts than the
// layout program reads.
PanelAdditions FabAdditions(const PanelPlan& plan, const FabPanel& panel);

}  // namespace zb
