#pragma once

#include <vector>

#include "pack/PackTypes.h"

namespace zb {

// Whether every length of the settings is a ValidLength, as Pack needs them.
bool ValidLengths(const PackSettings& settings);

// Places the copies on a panel as tightly as it can: of a portfolio of packing rules and orders,
// the column rule among them, it keeps the placement with the most copies placed; without a panel
// size, one at most twice as long as wide where any is, else the squarest; then the smallest box
// of the boards, then the lowest. With turns allowed it places at least as many copies (extra
// ones included) as without. The same input always gives the same result.
// Throws std::invalid_argument on a length that is not a ValidLength.
PackResult Pack(const std::vector<PackItem>& items, const PackSettings& settings);

}  // namespace zb
