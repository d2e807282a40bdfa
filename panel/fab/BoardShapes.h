#pragma once

#include <cstddef>
#include <vector>

#include "panel/fab/TabBoard.h"

namespace zb::detail {

// For each board, a number shared by the boards whose boxes and outlines are the same once moved
// onto one another: copies of a project in one turn. What a board's own edge says about a tab
// at a place along it holds for every board of its number at the same place.
std::vector<std::size_t> ShapeNumbers(const std::vector<TabBoard>& boards);

}  // namespace zb::detail
