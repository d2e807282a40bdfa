#pragma once

#include <cstdint>
#include <optional>

#include "geometry/Length.h"
#include "geometry/Point.h"

namespace zb {

struct PanelPosition {
    Point At;  // where the board's lower-left corner goes, layout units
    bool StartedColumn = false;
};

// The column rule of the panel: boards stack upward with the vertical gap; a board that would
// take the column past the maximum height opens a new column to the right, spaced by the widest
// board of the column before plus the horizontal gap. The column run and the packer both place
// by it. All in signed 64-bit layout units; sums stop at a bound far beyond any panel.
class ColumnPlacement {
  public:
    // The settings as a job gives them: mils, and no limit for a maximum of 0 or less.
    ColumnPlacement(std::int32_t verticalGapMils, std::int32_t horizontalGapMils,
                    std::int32_t maxBoardHeightMils);

    // In layout units; without a maximum height the column never ends, with one every height
    // counts, 0 and below too.
    static ColumnPlacement InLayoutUnits(Length verticalGap, Length horizontalGap,
                                         std::optional<Length> maxHeight);

    // Places the next board; nullopt when it would pass the maximum height while the column
    // holds no board of any width yet (the first board, or boards of width 0 before it), since
    // a new column would start at the same place.
    std::optional<PanelPosition> Place(Size board);

  private:
    ColumnPlacement(Length verticalGap, Length horizontalGap, std::optional<Length> maxHeight);

    Length verticalGap_;
    Length horizontalGap_;
    std::optional<Length> maxHeight_;
    Point column_;  // where the next board of the column goes
    Length columnWidth_ = 0;
};

}  // namespace zb
