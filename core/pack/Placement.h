#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "geometry/Length.h"

namespace zb {

struct PanelPosition {
    std::int64_t X = 0;  // where the board's left edge goes, layout units
    std::int64_t Y = 0;  // where its bottom edge goes
    bool StartedColumn = false;
};

// The column rule of the panel: boards stack upward with the vertical gap; a board that would
// take the column past the maximum height opens a new column to the right, spaced by the widest
// board of the column before plus the horizontal gap. All in signed 64-bit layout units.
class ColumnPlacement {
  public:
    ColumnPlacement(std::int32_t verticalGapMils, std::int32_t horizontalGapMils,
                    std::int32_t maxBoardHeightMils);

    // Places the next board; nullopt when it would pass the maximum height while the column
    // holds no board of any width yet (the first board, or boards of width 0 before it), since
    // a new column would start at the same place.
    std::optional<PanelPosition> Place(std::int64_t width, std::int64_t height);

  private:
    std::int64_t verticalGap_;
    std::int64_t horizontalGap_;
    std::int64_t maxHeight_;
    std::int64_t columnX_ = 0;
    std::int64_t columnY_ = 0;
    std::int64_t columnWidth_ = 0;
};

}  // namespace zb
