#include "pack/Placement.h"

#include <algorithm>

namespace zb {

ColumnPlacement::ColumnPlacement(std::int32_t verticalGapMils, std::int32_t horizontalGapMils,
                                 std::int32_t maxBoardHeightMils)
    : verticalGap_(std::int64_t{verticalGapMils} * LayoutUnitsPerMil),
      horizontalGap_(std::int64_t{horizontalGapMils} * LayoutUnitsPerMil),
      maxHeight_(std::int64_t{maxBoardHeightMils} * LayoutUnitsPerMil) {}

std::optional<PanelPosition> ColumnPlacement::Place(std::int64_t width, std::int64_t height) {
    PanelPosition position;
    // A column may come out exactly at the limit; only a board that would pass it moves on.
    if (maxHeight_ > 0 && columnY_ + height > maxHeight_) {
        if (columnWidth_ == 0)
            return std::nullopt;
        columnX_ += horizontalGap_ + columnWidth_;
        columnY_ = 0;
        columnWidth_ = 0;
        position.StartedColumn = true;
    }
    position.X = columnX_;
    position.Y = columnY_;
    columnY_ += height + verticalGap_;
    columnWidth_ = std::max(columnWidth_, width);
    return position;
}

}  // namespace zb
