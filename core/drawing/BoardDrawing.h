#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

#include "drawing/DrawnItems.h"

namespace zb {

// Reads the drawing of a project from its lines (as turned for a copy: `lineAt(i)` for i below
// `count`; a line need stay valid only until the next call). `newer`: the file version numbers
// layers as the newer version does. Coordinates are the file's, y upwards. Angles in the file
// turn clockwise, as the combine's quarter turn shows ((x, y) becomes (y, -x) and an angle
// a + 90): the drawing gives them counter-clockwise. Never throws for a line it cannot read.
BoardDrawing DrawBoard(std::size_t count,
                       const std::function<std::string_view(std::size_t)>& lineAt, bool newer);

// The same drawing held for the copies that share it: what a plan draws its boards with
// (combine/PanelPlan.h's BoardDrawer).
std::shared_ptr<const BoardDrawing> DrawShared(
    std::size_t count, const std::function<std::string_view(std::size_t)>& lineAt, bool newer);

}  // namespace zb
