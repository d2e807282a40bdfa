#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "geometry/Box.h"
#include "panel/clipping/Clipping.h"
#include "panel/fab/FabPanel.h"
#include "panel/fab/TabBoard.h"
#include "panel/fab/TabKeepOuts.h"
#include "panel/fab/TabReach.h"

namespace zb::detail {

struct PlacedTabs {
    std::vector<Tab> Tabs;
    std::vector<PanelHole> Bites;
    std::vector<MovedTab> Moved;
};

// A board that tabs cannot hold, without the way out, which the caller words for its reader:
// keep-outs in the way of every place left (a smaller clearance), or no side with room.
class UnheldBoard : public FabError {
  public:
    UnheldBoard(const std::string& what, bool keptOut) : FabError(what), KeptOut(keptOut) {}
    bool KeptOut = false;
};

// Tabs wherever a neighbour board or a frame piece faces a board's side, at least two for every
// board, with the mouse bites along each board's edge of them; two tabs of a side stand at least
// the routed gap apart. A tab meets the edge along its whole face, fills no notch, leaves no slot
// narrower than the routed gap beside it and keeps the clearance from the boards' keep-outs,
// sliding along its side to the nearest place that does. Raises UnheldBoard naming a board
// that cannot be held by two.
PlacedTabs PlaceTabs(const std::vector<TabBoard>& boards, const std::vector<Box>& frame,
                     const FabSettings& settings, Length routedGap);

}  // namespace zb::detail
