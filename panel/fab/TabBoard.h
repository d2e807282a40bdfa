#pragma once

#include <memory>
#include <string>
#include <vector>

#include "geometry/Box.h"
#include "panel/clipping/Clipping.h"
#include "panel/fab/TabKeepOuts.h"

namespace zb::detail {

// A board as the tabs see it: its box, its outline's rings (arcs flattened), its name and what
// tabs keep clear of on it.
struct TabBoard {
    Box Bounds;
    std::vector<Ring> Rings;
    std::string Name;  // "A_ (file.zbd)", for the errors
    // In the coordinates of the board's drawing, which Offset moves onto the panel; shared by
    // the copies of a drawing. None: nothing is known to be on the board.
    std::shared_ptr<const std::vector<KeepOut>> KeepOuts = {};
    Point Offset = {};
};

}  // namespace zb::detail
