/*
 * Picks a run's settings and prepares a panel from a job. It plans the job, and only when fab
 * settings are given and every copy fits does it also build the fab panel and the lines it adds.
 */
#include "panel/PanelRun.h"

#include "drawing/BoardDrawing.h"
#include "panel/fab/FabLayout.h"
#include "panel/fab/FabLines.h"
#include "panel/fab/FabPanel.h"

namespace zb {

CombineSettings RunSettings(const CombineSettings& settings,
                            const std::optional<FabSettings>& fab) {
    return fab ? FabCombineSettings(settings, *fab) : settings;
}

PreparedPanel PreparePanel(const JobRows& job, const CombineSettings& settings,
                           const std::optional<FabSettings>& fab, const BoardDrawer& draw,
                           FabWording wording, const ProgressCallback& progress) {
    // With fab settings the plan is drawn through DrawShared whatever `draw` is; the fab panel and
    // additions stay empty until filled below.
    PreparedPanel prepared{
        MakePanelPlan(job, settings, progress, fab ? BoardDrawer(DrawShared) : draw), {}, {}};
    // A panel with copies left over is never made, so neither is its frame.
    if (fab && prepared.Plan.AllFit()) {
        prepared.Fab = MakeFabPanel(prepared.Plan, settings, *fab, wording);
        prepared.Additions = FabAdditions(prepared.Plan, *prepared.Fab);
    }
    return prepared;
}

}  // namespace zb
