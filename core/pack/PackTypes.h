#pragma once

// What the packer takes and gives, shared by its entry point and its rules.

#include <cstddef>
#include <optional>
#include <vector>

#include "geometry/Length.h"
#include "geometry/Point.h"
#include "pack/PackLengths.h"

namespace zb {

// One copy of a board, in job order: its measured board size in layout units and the job row it
// comes from.
struct PackItem {
    Size Board;
    std::size_t Row = 0;
};

// Lengths in layout units, each a ValidLength. A panel side left out has no limit.
struct PackSettings {
    Length HorizontalGap = 0;  // between boards side by side
    Length VerticalGap = 0;    // between boards one above the other
    Length Margin = 0;         // kept free along the panel's edges
    std::optional<Length> PanelWidth;
    std::optional<Length> PanelHeight;
    bool AllowTurns = false;  // a copy may get one more quarter turn
    bool Fill = false;        // after the job, more copies while any fits; needs both panel sides
};

struct PackedCopy {
    std::size_t Item = 0;  // index into the items; for an extra copy its row's first item
    bool Placed = false;
    Point At;             // lower-left corner of the board, panel coordinates, margin included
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
    Size Extent;

    friend bool operator==(const PackResult&, const PackResult&) = default;
};

}  // namespace zb
