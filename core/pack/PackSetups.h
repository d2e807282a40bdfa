#pragma once

#include <cstddef>
#include <vector>

#include "geometry/Point.h"
#include "pack/MaxRects.h"
#include "pack/PackTypes.h"

namespace zb::detail {

// Jobs of more copies try fewer orders, fit rules and strip widths, so that 500 copies take well
// under a second.
inline constexpr std::size_t LargeJobCopies = 150;

// The bins to pack into, in grown sizes: the panel, or strips of several widths where a side
// has no limit. The shapes are the items' grown ones.
std::vector<Size> Bins(const std::vector<PackShape>& shapes, const PackSettings& settings);

// Job order and the usual "largest first" orders, ties kept in job order.
std::vector<std::vector<std::size_t>> Orders(const std::vector<PackItem>& items);

// The fit rules worth their time for a job of this many copies.
std::vector<FitRule> Rules(std::size_t copies);

// Every distinct order of the copies: copies of one size are alike, so these are the orders of
// the sizes, each size's copies taken in job order, the same orders everywhere.
std::vector<std::vector<std::size_t>> DistinctOrders(const std::vector<PackItem>& items);

}  // namespace zb::detail
