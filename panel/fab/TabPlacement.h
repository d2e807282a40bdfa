#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "geometry/Box.h"
#include "panel/fab/FabPanel.h"
#include "panel/geometry/Clipping.h"

namespace zb::detail {

// A board as the tabs see it: its box, its outline's rings (arcs flattened) and its name.
struct TabBoard {
    Box Bounds;
    std::vector<Ring> Rings;
    std::string Name;  // "A_ (file.zbd)", for the errors
};

struct PlacedTabs {
    std::vector<Tab> Tabs;
    std::vector<PanelHole> Bites;
};

// How far a tab reaches into a board's box from its side to meet a board that is not a
// rectangle, and how far it bridges between two boxes.
inline constexpr Length MaxTabReach = Millimetres(10);
// Tabs along a side stand at most this far apart.
inline constexpr Length MaxTabSpacing = Millimetres(60);

// Tabs wherever a neighbour board or a frame piece faces a board's side, at least two for every
// board, with the mouse bites along each board's edge of them; two tabs of a side stand at least
// the routed gap apart. Raises FabError naming a board that cannot be held by two.
PlacedTabs PlaceTabs(const std::vector<TabBoard>& boards, const std::vector<Box>& frame,
                     const FabSettings& settings, Length routedGap);

}  // namespace zb::detail
