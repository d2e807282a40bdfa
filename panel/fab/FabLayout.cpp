#include "panel/fab/FabPanel.h"

namespace zb {

FabPanel MakeFabPanel(const PanelPlan& plan, const CombineSettings& settings,
                      const FabSettings& fab) {
    FabPanel panel;
    panel.Settings = fab;
    panel.Outer = plan.Panel;
    (void)settings;
    return panel;
}

}  // namespace zb
