#pragma once

#include "combine/PanelPlan.h"
#include "combine/Walk.h"
#include "panel/fab/FabChecks.h"
#include "panel/fab/FabPanel.h"
#include "panel/fab/FabSettings.h"

namespace zb {

// The fab panel around a plan made with FabCombineSettings. Raises FabError, worded for the
// command line or the window, also for settings that FabSettingsProblem refuses.
FabPanel MakeFabPanel(const PanelPlan& plan, const CombineSettings& settings,
                      const FabSettings& fab, FabWording wording = FabWording::CommandLine);

}  // namespace zb
