#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace zb::detail {

struct PackRect {
    std::int64_t X = 0;
    std::int64_t Y = 0;
    std::int64_t Width = 0;
    std::int64_t Height = 0;

    std::int64_t Right() const { return X + Width; }
    std::int64_t Top() const { return Y + Height; }
};

// How the bin chooses among the free places a board fits into.
enum class FitRule {
    BestShortSide,  // the least leftover along the tighter side
    BestLongSide,   // the least leftover along the looser side
    BestArea,       // the smallest free rectangle
    BottomLeft,     // the lowest top edge, then the leftmost
    ContactPoint,   // the longest edge shared with boards and bin walls; costs a pass per place
};

// A board as the bin sees it: its size with the gaps added, as it is and turned.
struct PackShape {
    std::int64_t Width = 0;
    std::int64_t Height = 0;
    std::int64_t TurnedWidth = 0;
    std::int64_t TurnedHeight = 0;
    bool MayTurn = false;
};

struct FoundPlace {
    PackRect Rect;
    bool Turned = false;
};

// The free space of a rectangular bin as the list of its maximal free rectangles, which may
// overlap each other. Every choice is made by integer scores, the first of equals winning, so
// the same sequence of calls always gives the same places.
class MaxRectsBin {
  public:
    MaxRectsBin(std::int64_t width, std::int64_t height);

    std::optional<FoundPlace> Find(const PackShape& shape, FitRule rule) const;

    // Takes the rectangle out of the free space; it need not come from Find.
    void Occupy(const PackRect& rect);

    const std::vector<PackRect>& FreeRects() const { return free_; }

  private:
    std::int64_t ContactLength(const PackRect& rect) const;

    std::int64_t width_;
    std::int64_t height_;
    std::vector<PackRect> free_;
    std::vector<PackRect> used_;
    std::vector<PackRect> pieces_;  // scratch of Occupy, kept to save allocations
    std::vector<PackRect> kept_;
};

}  // namespace zb::detail
