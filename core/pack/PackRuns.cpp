/*
 * Runs single packing attempts and measures them. GrownShape and GrownPanel add a gap to each
 * board and to the usable panel, so that boards spaced by gaps fit exactly. RunMaxRects places
 * copies in a setup's order into a MaxRects bin, and RunColumns places them through
 * ColumnPlacement. Both shift places by the margin and end with Measure, which counts the placed
 * copies and their bounding box.
 */
#include "pack/PackRuns.h"

#include <algorithm>
#include <utility>

#include "pack/PackLengths.h"
#include "pack/Placement.h"

namespace zb::detail {

// The horizontal gap always goes on the width: a 10×4 board with gaps 2 across and 1 up grows to
// 12×5 as it is and to 6×11 turned.
PackShape GrownShape(const PackItem& item, const PackSettings& settings) {
    const Size board = item.Board;
    return {CappedSum(board.Width, settings.HorizontalGap),
            CappedSum(board.Height, settings.VerticalGap),
            CappedSum(board.Height, settings.HorizontalGap),
            CappedSum(board.Width, settings.VerticalGap), settings.AllowTurns};
}

InnerPanel InnerPanelOf(const PackSettings& settings) {
    // The margin comes off both sides; a side that is not given stays empty.
    const Length margins = 2 * settings.Margin;
    InnerPanel inner;
    if (settings.PanelWidth)
        inner.Width = *settings.PanelWidth - margins;
    if (settings.PanelHeight)
        inner.Height = *settings.PanelHeight - margins;
    return inner;
}

Size GrownPanel(const PackSettings& settings) {
    const InnerPanel inner = InnerPanelOf(settings);
    // Both panel sides must be given, or value() raises. The added gap lets the last board's
    // trailing gap overhang: an inner width of 22 with gap 2 holds two 10-wide boards, grown to 12
    // each, in 24.
    return {CappedSum(inner.Width.value(), settings.HorizontalGap),
            CappedSum(inner.Height.value(), settings.VerticalGap)};
}

void Measure(const std::vector<PackItem>& items, Length margin, PackCandidate& candidate) {
    // Reset first, so a candidate can be measured again after its copies change.
    candidate.Placed = 0;
    candidate.Extent = {};
    for (const PackedCopy& copy : candidate.Copies) {
        if (!copy.Placed)
            continue;
        const Size board = BoardOf(items[copy.Item], copy.Turned);
        ++candidate.Placed;
        // Positions include the margin, so it is taken off; the extent counts board sizes without
        // gaps, measured from the inner corner.
        candidate.Extent.Width = std::max(candidate.Extent.Width, copy.At.X - margin + board.Width);
        candidate.Extent.Height =
            std::max(candidate.Extent.Height, copy.At.Y - margin + board.Height);
    }
}

PackCandidate RunMaxRects(const std::vector<PackItem>& items, const std::vector<PackShape>& shapes,
                          Length margin, const Setup& setup) {
    MaxRectsBin bin(setup.Bin.Width, setup.Bin.Height);
    PackCandidate candidate;
    // Every item gets a copy indexed by item, unplaced until a place is found.
    candidate.Copies.resize(items.size());
    for (std::size_t item = 0; item < items.size(); ++item)
        candidate.Copies[item].Item = item;
    for (const std::size_t item : setup.Order) {
        PackShape shape = shapes[item];
        // Empty Turns leaves every item free.
        const Turn turn = setup.Turns.empty() ? Turn::Free : setup.Turns[item];
        // A fixed turn of a board that may not turn is ignored: its shape stays as it is.
        const bool turnedFirst = shape.MayTurn && turn == Turn::Turned;
        if (turnedFirst) {
            std::swap(shape.Width, shape.TurnedWidth);
            std::swap(shape.Height, shape.TurnedHeight);
        }
        // With a fixed turn only one orientation is tried; it may already be swapped.
        if (turn != Turn::Free)
            shape.MayTurn = false;
        const auto place = bin.Find(shape, setup.Rule);
        // A copy that fits nowhere stays unplaced, and later copies are still tried.
        if (!place)
            continue;
        bin.Occupy(place->Rect);
        PackedCopy& copy = candidate.Copies[item];
        copy.Placed = true;
        // Bin coordinates start at the inner corner; the margin moves them onto the panel.
        copy.At = {place->Rect.X + margin, place->Rect.Y + margin};
        copy.Turned = place->Turned || turnedFirst;
    }
    Measure(items, margin, candidate);
    return candidate;
}

PackCandidate RunColumns(const std::vector<PackItem>& items, const PackSettings& settings,
                         bool turned) {
    const InnerPanel inner = InnerPanelOf(settings);
    ColumnPlacement columns =
        ColumnPlacement::InLayoutUnits(settings.VerticalGap, settings.HorizontalGap, inner.Height);
    PackCandidate candidate;
    for (std::size_t item = 0; item < items.size(); ++item) {
        PackedCopy& copy = candidate.Copies.emplace_back();
        copy.Item = item;
        const Size board = BoardOf(items[item], turned);
        const auto position = columns.Place(board);
        // A copy ColumnPlacement cannot place stays unplaced, and the rest are still tried.
        if (!position)
            continue;
        const Point at = position->At;
        // Checked only against given sides; CappedSum keeps very long columns from overflowing.
        copy.Placed = (!inner.Width || CappedSum(at.X, board.Width) <= *inner.Width) &&
                      (!inner.Height || CappedSum(at.Y, board.Height) <= *inner.Height);
        if (copy.Placed) {
            copy.At = at + Point{settings.Margin, settings.Margin};
            copy.Turned = turned;
        }
    }
    Measure(items, settings.Margin, candidate);
    return candidate;
}

}  // namespace zb::detail
