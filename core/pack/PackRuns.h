#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "geometry/Length.h"
#include "geometry/Point.h"
#include "pack/MaxRects.h"
#include "pack/PackTypes.h"

namespace zb::detail {

// The board of a copy as it lies, turned or not.
inline Size BoardOf(const PackItem& item, bool turned) {
    return turned ? item.Board.Turned() : item.Board;
}

// A board with the gaps added to its right and top, as it is and turned: boards that do not
// overlap so grown keep their gap in at least one axis, and a bin grows by one gap to match.
PackShape GrownShape(const PackItem& item, const PackSettings& settings);

// The panel less its margins; a side left out has no limit.
struct InnerPanel {
    std::optional<Length> Width;
    std::optional<Length> Height;
};
InnerPanel InnerPanelOf(const PackSettings& settings);

// The panel less its margins, grown by one gap each way; both its sides must be given.
Size GrownPanel(const PackSettings& settings);

// One way of placing the job: a copy per item, by item index, and its measures.
struct PackCandidate {
    std::vector<PackedCopy> Copies;
    std::size_t Placed = 0;
    Size Extent;  // the box of the placed boards, from the margin
};

// Counts the placed copies and measures their box.
void Measure(const std::vector<PackItem>& items, Length margin, PackCandidate& candidate);

// A copy's orientation in a MaxRects run: left to the fit rule, or fixed.
enum class Turn : std::uint8_t { Free, AsIs, Turned };

// What a MaxRects run needs besides the job, so that the search can vary it.
struct Setup {
    std::vector<std::size_t> Order;
    Size Bin;  // in grown sizes
    FitRule Rule = FitRule::BestShortSide;
    std::vector<Turn> Turns;  // by item; empty: all free
};

// The copies in the setup's order into a MaxRects bin, each where the fit rule puts it; the
// shapes are the items' grown ones.
PackCandidate RunMaxRects(const std::vector<PackItem>& items, const std::vector<PackShape>& shapes,
                          Length margin, const Setup& setup);

// The column rule with the panel's height as its limit, every copy turned or none; boards it
// puts outside the panel are left out.
PackCandidate RunColumns(const std::vector<PackItem>& items, const PackSettings& settings,
                         bool turned);

}  // namespace zb::detail
