#pragma once

#include <vector>

#include "pack/PackRuns.h"
#include "pack/PackTypes.h"

namespace zb::detail {

// The best placement of a portfolio of packing rules and orders, the column rule among them:
// the most copies placed; without a panel size a box at most twice as long as wide, else the
// squarest; then the smallest box, then the lowest.
PackCandidate BestPlacement(const std::vector<PackItem>& items, const PackSettings& settings);

}  // namespace zb::detail
