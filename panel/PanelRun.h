#pragma once

#include <optional>

#include "combine/JobRows.h"
#include "combine/PanelAdditions.h"
#include "combine/PanelPlan.h"
#include "combine/Walk.h"
#include "panel/fab/FabChecks.h"
#include "panel/fab/FabPanel.h"
#include "panel/fab/FabSettings.h"

namespace zb {

// The settings of a run: under a fab panel the packer's border and gaps are the frame's.
CombineSettings RunSettings(const CombineSettings& settings, const std::optional<FabSettings>& fab);

// What both front ends make of a job before anything is merged or written: the plan, and around
// a plan that holds every copy the fab panel and the lines it adds to the project.
struct PreparedPanel {
    PanelPlan Plan;
    std::optional<FabPanel> Fab;
    PanelAdditions Additions;
};

// `settings` are the run's (RunSettings); `draw` draws the boards for the plan, when wanted. A
// fab panel draws them whatever `draw` is, for its tabs to keep clear of what is on the boards; it
// fails (FabError) before anything is written. Errors of reading pass through.
PreparedPanel PreparePanel(const JobRows& job, const CombineSettings& settings,
                           const std::optional<FabSettings>& fab, const BoardDrawer& draw,
                           FabWording wording, const ProgressCallback& progress = {});

}  // namespace zb
