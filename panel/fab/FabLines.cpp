#include "panel/fab/FabPanel.h"

namespace zb {

PanelAdditions FabAdditions(const PanelPlan& plan, const FabPanel& panel) {
    (void)plan;
    (void)panel;
    return {};
}

}  // namespace zb
