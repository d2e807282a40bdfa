#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zb {

// One copy of a board, in job order: its measured board size in layout units and the job row it
// comes from.
struct PackItem {
    std::int64_t Width = 0;
    std::int64_t Height = 0;
    std::size_t Row = 0;
};

// Lengths in layout units, none negative. A panel side left out has no limit.
struct PackSettings {
    std::int64_t HorizontalGap = 0;  // between boards side by side
    std::int64_t VerticalGap = 0;    // between boards one above the other
    std::int64_t Margin = 0;         // kept free along the panel's edges
    std::optional<std::int64_t> PanelWidth;
    std::optional<std::int64_t> PanelHeight;
    bool AllowTurns = false;  // a copy may get one more quarter turn
    bool Fill = false;        // after the job, more copies while any fits; needs both panel sides
};

struct PackedCopy {
    std::size_t Item = 0;  // index into the items; for an extra copy its row's first item
    bool Placed = false;
    std::int64_t X = 0;  // lower-left corner of the board, panel coordinates, margin included
    std::int64_t Y = 0;
    bool Turned = false;  // one more quarter turn: width and height swap
    bool Extra = false;

    friend bool operator==(const PackedCopy&, const PackedCopy&) = default;
};

struct PackResult {
    std::vector<PackedCopy> Copies;  // the job's copies in job order, then the extra copies
    std::size_t PlacedCount = 0;     // extra copies included
    bool AllFit = true;              // every copy of the job is placed
    // From the margin to the far edges of the placed boards: the panel needs this plus twice the
    // margin.
    std::int64_t Width = 0;
    std::int64_t Height = 0;

    friend bool operator==(const PackResult&, const PackResult&) = default;
};

// Places the copies on a panel as tightly as it can: of a portfolio of packing rules and orders,
// the column rule among them, it keeps the placement with the most copies placed, then the
// smallest box of the boards, then the lowest. The same input always gives the same result.
// Throws std::invalid_argument on a negative length.
PackResult Pack(const std::vector<PackItem>& items, const PackSettings& settings);

}  // namespace zb
