/*
 * Builds the variations that a search over MaxRects runs draws from: the bins to pack into, the
 * orders of the copies, the fit rules and every distinct order of sizes. Bins is the grown panel
 * when its width is given, else strips whose widths are set near the side of a square of the
 * boards' total area. Orders and Rules keep fewer variations once a job passes LargeJobCopies.
 * DistinctOrders groups copies by board size and walks the permutations of those groups.
 */
#include "pack/PackSetups.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

#include "pack/PackLengths.h"
#include "pack/PackRuns.h"

namespace zb::detail {
namespace {

// Contact-point fit costs a pass over the placed boards for every free place it scores.
constexpr std::size_t ContactPointCopies = 80;

// Binary search for the floor of the square root; the middle rounds up so that low = middle always
// moves. For 10 it settles on 3.
Length SquareRoot(__int128 value) {
    Length low = 0, high = Unbounded;
    while (low < high) {
        const Length middle = low + (high - low + 1) / 2;
        if (__int128{middle} * middle <= value)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

// Widths near the side of a square of the boards' area, none narrower than the widest board
// (turned, where it may turn) or wider than all of them in a row; under a height limit the row
// too, which takes every board that fits the height.
std::vector<Length> StripWidths(const std::vector<PackShape>& shapes, bool heightLimited) {
    // narrowest is the widest of each board's narrowest allowed width, the least strip that holds
    // every board; row is every board side by side, each the wider way.
    Length narrowest = 0, row = 0;
    __int128 area = 0;
    for (const PackShape& shape : shapes) {
        const Length width = shape.MayTurn ? std::min(shape.Width, shape.TurnedWidth) : shape.Width;
        narrowest = std::max(narrowest, width);
        // A board that may not turn gives max(Width, 0), its own width.
        row = CappedSum(row, std::max(shape.Width, shape.MayTurn ? shape.TurnedWidth : 0));
        area += __int128{shape.Width} * shape.Height;
    }
    // For a total area of 1,000,000 the side is 1000, so the 90 to 300 percents give widths from
    // 900 to 3000 before clamping.
    const Length side = SquareRoot(area);
    std::vector<Length> widths;
    if (heightLimited)
        widths.push_back(row);
    const std::vector<Length> percents =
        shapes.size() > LargeJobCopies
            ? std::vector<Length>{100, 125, 150, 200}
            : std::vector<Length>{90, 100, 110, 125, 150, 175, 200, 250, 300};
    for (const Length percent : percents)
        widths.push_back(std::clamp(side / 100 * percent, narrowest, std::max(narrowest, row)));
    // Clamping can turn several percents into one width; sorting and std::unique leave each width
    // once.
    std::sort(widths.begin(), widths.end());
    widths.erase(std::unique(widths.begin(), widths.end()), widths.end());
    return widths;
}

}  // namespace

std::vector<Size> Bins(const std::vector<PackShape>& shapes, const PackSettings& settings) {
    const InnerPanel inner = InnerPanelOf(settings);
    // The height grows by one vertical gap to match the grown shapes; with no height limit it is
    // Unbounded.
    const Length height = inner.Height ? CappedSum(*inner.Height, settings.VerticalGap) : Unbounded;
    if (inner.Width)
        return {{CappedSum(*inner.Width, settings.HorizontalGap), height}};
    std::vector<Size> bins;
    for (const Length width : StripWidths(shapes, inner.Height.has_value()))
        bins.push_back({width, height});
    return bins;
}

std::vector<std::vector<std::size_t>> Orders(const std::vector<PackItem>& items) {
    std::vector<std::size_t> jobOrder(items.size());
    for (std::size_t item = 0; item < items.size(); ++item)
        jobOrder[item] = item;
    std::vector<std::vector<std::size_t>> orders = {jobOrder};
    // Sorts in descending order of the key; the stable sort keeps ties in job order.
    auto add = [&](auto key) {
        std::vector<std::size_t> order = jobOrder;
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return key(b) < key(a); });
        orders.push_back(std::move(order));
    };
    // By reference: minmax hands back references to the sides.
    auto board = [&](std::size_t i) -> const Size& { return items[i].Board; };
    auto sides = [&](std::size_t i) { return std::minmax(board(i).Width, board(i).Height); };
    add([&](std::size_t i) {
        return std::pair{__int128{board(i).Width} * board(i).Height, sides(i).second};
    });
    add([&](std::size_t i) { return std::pair{sides(i).second, sides(i).first}; });
    add([&](std::size_t i) { return std::pair{board(i).Height, board(i).Width}; });
    // Large jobs keep job order and three sorted orders.
    if (items.size() > LargeJobCopies)
        return orders;
    add([&](std::size_t i) { return std::pair{sides(i).first, sides(i).second}; });
    add([&](std::size_t i) {
        return std::pair{sides(i).first + sides(i).second, sides(i).second};
    });
    add([&](std::size_t i) { return std::pair{board(i).Width, board(i).Height}; });
    return orders;
}

// Large jobs get three rules, others add BestLongSide, and only jobs of at most ContactPointCopies
// add ContactPoint.
std::vector<FitRule> Rules(std::size_t copies) {
    std::vector<FitRule> rules = {FitRule::BestShortSide, FitRule::BottomLeft, FitRule::BestArea};
    if (copies > LargeJobCopies)
        return rules;
    rules.push_back(FitRule::BestLongSide);
    if (copies <= ContactPointCopies)
        rules.push_back(FitRule::ContactPoint);
    return rules;
}

std::vector<std::vector<std::size_t>> DistinctOrders(const std::vector<PackItem>& items) {
    // The map walks sizes in ascending order, so kinds starts sorted, as next_permutation needs in
    // order to visit every distinct arrangement. Sizes A, A, B give 001, 010 and 100: three
    // orders.
    std::map<std::pair<Length, Length>, std::vector<std::size_t>> copiesOfSize;
    for (std::size_t item = 0; item < items.size(); ++item)
        copiesOfSize[{items[item].Board.Width, items[item].Board.Height}].push_back(item);
    std::vector<std::size_t> kinds;
    std::vector<const std::vector<std::size_t>*> copiesOfKind;
    for (const auto& [size, copies] : copiesOfSize) {
        kinds.insert(kinds.end(), copies.size(), copiesOfKind.size());
        copiesOfKind.push_back(&copies);
    }
    std::vector<std::vector<std::size_t>> orders;
    do {
        std::vector<std::size_t>& order = orders.emplace_back();
        // Each size's copies are handed out in job order.
        std::vector<std::size_t> taken(copiesOfKind.size());
        for (const std::size_t kind : kinds)
            order.push_back((*copiesOfKind[kind])[taken[kind]++]);
    } while (std::next_permutation(kinds.begin(), kinds.end()));
    return orders;
}

}  // namespace zb::detail
