#include "panel/fab/BoardNeighbours.h"

#include <algorithm>

namespace zb::detail {

namespace {

// Cells past this many in all would cost more memory than the search saves.
constexpr std::size_t MostCells = std::size_t{1} << 16;

std::size_t CellIndex(Length at, Length from, Length cell, std::size_t count) {
    if (at <= from)
        return 0;
    return std::min(static_cast<std::size_t>((at - from) / cell), count - 1);
}

}  // namespace

BoardNeighbours::BoardNeighbours(const std::vector<Box>& boxes, Length reach) {
    if (boxes.empty())
        return;
    double sides = 0;
    for (const Box& box : boxes) {
        extent_.Include(box);
        sides += double(box.Width()) + double(box.Height());
    }
    // About a board and its reach a cell: a question then looks at a few cells of few boards.
    cell_ = std::max<Length>(1, static_cast<Length>(sides / (2.0 * double(boxes.size()))) + reach);
    const auto count = [&](Length length) { return static_cast<std::size_t>(length / cell_) + 1; };
    while (count(extent_.Width()) * count(extent_.Height()) > MostCells)
        cell_ *= 2;
    columns_ = count(extent_.Width());
    rows_ = count(extent_.Height());
    cells_.resize(columns_ * rows_);
    for (std::size_t b = 0; b < boxes.size(); ++b) {
        const CellRange range = CellsOf(boxes[b]);
        for (std::size_t y = range.FromY; y <= range.ToY; ++y)
            for (std::size_t x = range.FromX; x <= range.ToX; ++x)
                cells_[y * columns_ + x].push_back(b);
    }
}

BoardNeighbours::CellRange BoardNeighbours::CellsOf(const Box& box) const {
    // Clamped to the grid: every board lies inside it, so what lies beyond holds none.
    return {CellIndex(box.MinX, extent_.MinX, cell_, columns_),
            CellIndex(box.MaxX, extent_.MinX, cell_, columns_),
            CellIndex(box.MinY, extent_.MinY, cell_, rows_),
            CellIndex(box.MaxY, extent_.MinY, cell_, rows_)};
}

std::vector<std::size_t> BoardNeighbours::Near(const Box& box) const {
    std::vector<std::size_t> near;
    if (cells_.empty() || box.Empty() || box.MaxX < extent_.MinX || box.MinX > extent_.MaxX ||
        box.MaxY < extent_.MinY || box.MinY > extent_.MaxY)
        return near;
    const CellRange range = CellsOf(box);
    for (std::size_t y = range.FromY; y <= range.ToY; ++y)
        for (std::size_t x = range.FromX; x <= range.ToX; ++x)
            for (const std::size_t b : cells_[y * columns_ + x])
                near.push_back(b);
    std::sort(near.begin(), near.end());
    near.erase(std::unique(near.begin(), near.end()), near.end());
    return near;
}

}  // namespace zb::detail
