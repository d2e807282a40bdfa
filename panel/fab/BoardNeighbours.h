#pragma once

#include <cstddef>
#include <vector>

#include "geometry/Box.h"

namespace zb::detail {

// The boards' boxes in a grid of square cells, so that what lies near a place is found without
// looking at every board of a large panel.
class BoardNeighbours {
  public:
    // `reach`: how far beyond a box the questions usually look; it widens the cells.
    BoardNeighbours(const std::vector<Box>& boxes, Length reach);

    // The boards whose boxes meet `box` or touch it, and perhaps a few more beside it: in
    // increasing order, each once. The caller keeps its own test of each.
    std::vector<std::size_t> Near(const Box& box) const;

  private:
    struct CellRange {
        std::size_t FromX = 0, ToX = 0, FromY = 0, ToY = 0;
    };
    CellRange CellsOf(const Box& box) const;

    Box extent_;
    Length cell_ = 1;
    std::size_t columns_ = 0;
    std::size_t rows_ = 0;
    // Board indices of cell (x, y), row by row: cells_[y * columns_ + x].
    std::vector<std::vector<std::size_t>> cells_;
};

}  // namespace zb::detail
