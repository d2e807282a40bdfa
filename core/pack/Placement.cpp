/*
 * Places boards in columns by a running column origin and the widest board so far; the mils
 * constructor turns a limit of 0 or less into no limit.
 */
#include "pack/Placement.h"

#include <algorithm>

#include "pack/PackLengths.h"

namespace zb {

using detail::CappedSum;

ColumnPlacement::ColumnPlacement(std::int32_t verticalGapMils, std::int32_t horizontalGapMils,
                                 std::int32_t maxBoardHeightMils)
    : ColumnPlacement(
          Mils(verticalGapMils), Mils(horizontalGapMils),
          maxBoardHeightMils > 0 ? std::optional(Mils(maxBoardHeightMils)) : std::nullopt) {}

ColumnPlacement::ColumnPlacement(Length verticalGap, Length horizontalGap,
                                 std::optional<Length> maxHeight)
    : verticalGap_(verticalGap), horizontalGap_(horizontalGap), maxHeight_(maxHeight) {}

ColumnPlacement ColumnPlacement::InLayoutUnits(Length verticalGap, Length horizontalGap,
                                               std::optional<Length> maxHeight) {
    return ColumnPlacement(verticalGap, horizontalGap, maxHeight);
}

std::optional<PanelPosition> ColumnPlacement::Place(Size board) {
    PanelPosition position;
    // A column may come out exactly at the limit; only a board that would pass it moves on.
    if (maxHeight_ && CappedSum(column_.Y, board.Height) > *maxHeight_) {
        if (columnWidth_ == 0)
            return std::nullopt;
        // A column at 0 with a gap of 10 and a widest board of 50 opens the next at 60.
        column_ = {CappedSum(column_.X, CappedSum(horizontalGap_, columnWidth_)), 0};
        columnWidth_ = 0;
        position.StartedColumn = true;
    }
    position.At = column_;
    // The gap is added now, so the next board's check includes it.
    column_.Y = CappedSum(column_.Y, CappedSum(board.Height, verticalGap_));
    columnWidth_ = std::max(columnWidth_, board.Width);
    return position;
}

}  // namespace zb
