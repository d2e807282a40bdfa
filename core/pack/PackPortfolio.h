#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "pack/MaxRects.h"
#include "pack/Packing.h"

namespace zb::detail {

// Beyond any panel, yet sums of a few such lengths stay in range: the height of a strip without
// limit.
constexpr std::int64_t Unbounded = std::numeric_limits<std::int64_t>::max() / 4;

inline std::int64_t CappedSum(std::int64_t a, std::int64_t b) {
    return a >= Unbounded - b ? Unbounded : a + b;
}

// A board with the gaps added to its right and top, as it is and turned: boards that do not
// overlap so grown keep their gap in at least one axis, and a bin grows by one gap to match.
PackShape GrownShape(const PackItem& item, const PackSettings& settings);

// The panel less its margins, grown by one gap each way; both its sides must be given.
std::pair<std::int64_t, std::int64_t> GrownPanel(const PackSettings& settings);

// One way of placing the job: a copy per item, by item index, and its measures.
struct PackCandidate {
    std::vector<PackedCopy> Copies;
    std::size_t Placed = 0;
    std::int64_t Width = 0;  // the box of the placed boards, from the margin
    std::int64_t Height = 0;
};

// Counts the placed copies and measures their box.
void Measure(const std::vector<PackItem>& items, std::int64_t margin, PackCandidate& candidate);

// The best placement of a portfolio of packing rules and orders, the column rule among them:
// the most copies placed, then the smallest box, then the lowest.
PackCandidate BestPlacement(const std::vector<PackItem>& items, const PackSettings& settings);

}  // namespace zb::detail
