/*
 * Keeps a bin's free space as maximal free rectangles that may overlap. Find scores each free
 * rectangle for a shape, as it is and turned, and keeps the first lowest score. Occupy splits each
 * free rectangle the new board touches into up to four maximal pieces. It drops pieces that lie
 * inside another rectangle, then records the board as used so that ContactLength can measure the
 * edges it shares with later boards.
 */
#include "pack/MaxRects.h"

#include <algorithm>
#include <utility>

namespace zb::detail {
namespace {

// Lower is better; areas of an unbounded strip pass 64 bits.
struct Score {
    // Only BestArea needs the width; the other rules fit their leftovers and coordinates in 64
    // bits.
    __int128 First = 0;
    std::int64_t Second = 0;
    // Lexicographic: Second only breaks ties. Equal scores compare false, so an earlier place is
    // never displaced by an equal one.
    bool operator<(const Score& other) const {
        return First != other.First ? First < other.First : Second < other.Second;
    }
};

// Open at the far edges: rectangles that only touch along an edge do not intersect, so a free
// rectangle merely adjoining the board is kept whole by Occupy.
bool Intersects(const PackRect& a, const PackRect& b) {
    return a.X < b.Right() && b.X < a.Right() && a.Y < b.Top() && b.Y < a.Top();
}

// Inclusive, so equal rectangles contain each other; Occupy relies on this to drop all but one of
// duplicate pieces.
bool Contains(const PackRect& outer, const PackRect& inner) {
    return inner.X >= outer.X && inner.Y >= outer.Y && inner.Right() <= outer.Right() &&
           inner.Top() <= outer.Top();
}

// Length shared by two parallel ranges.
std::int64_t Overlap(std::int64_t from1, std::int64_t to1, std::int64_t from2, std::int64_t to2) {
    // Ranges [0,5) and [3,9) share 2; disjoint ranges give 0, never a negative length.
    return std::max<std::int64_t>(0, std::min(to1, to2) - std::max(from1, from2));
}

}  // namespace

// A bin with a side of zero or less starts with no free rectangle, so Find never places anything
// in it.
MaxRectsBin::MaxRectsBin(std::int64_t width, std::int64_t height) : width_(width), height_(height) {
    if (width > 0 && height > 0)
        free_.push_back({0, 0, width, height});
}

// Sums the edges the rectangle shares with the bin's walls and with used boards. In an empty 10×10
// bin, {0,0,3,2} touches the left wall (2) and the bottom (3), giving 5.
std::int64_t MaxRectsBin::ContactLength(const PackRect& rect) const {
    std::int64_t length = 0;
    if (rect.X == 0 || rect.Right() == width_)
        length += rect.Height;
    if (rect.Y == 0 || rect.Top() == height_)
        length += rect.Width;
    // A side edge of a used board lying on one of rect's side edges adds their shared height; a
    // top or bottom edge adds their shared width.
    for (const PackRect& used : used_) {
        if (used.X == rect.Right() || used.Right() == rect.X)
            length += Overlap(used.Y, used.Top(), rect.Y, rect.Top());
        if (used.Y == rect.Top() || used.Top() == rect.Y)
            length += Overlap(used.X, used.Right(), rect.X, rect.Right());
    }
    return length;
}

std::optional<FoundPlace> MaxRectsBin::Find(const PackShape& shape, FitRule rule) const {
    std::optional<FoundPlace> best;
    Score bestScore;
    // Leftovers are the free rectangle's width and height not taken by the shape.
    auto consider = [&](const PackRect& free, std::int64_t w, std::int64_t h, bool turned) {
        if (w > free.Width || h > free.Height)
            return;
        const std::int64_t leftW = free.Width - w;
        const std::int64_t leftH = free.Height - h;
        Score score;
        switch (rule) {
            case FitRule::BestShortSide:
                // Free 10×6 with shape 7×5 leaves 3 and 1, scoring {1, 3}.
                score = {std::min(leftW, leftH), std::max(leftW, leftH)};
                break;
            case FitRule::BestLongSide:
                score = {std::max(leftW, leftH), std::min(leftW, leftH)};
                break;
            case FitRule::BestArea:
                score = {__int128{free.Width} * free.Height - __int128{w} * h,
                         std::min(leftW, leftH)};
                break;
            case FitRule::BottomLeft:
                score = {free.Y + h, free.X};
                break;
            case FitRule::ContactPoint:
                // Negated so that more contact scores lower; ties go to the lower top edge.
                score = {-ContactLength({free.X, free.Y, w, h}), free.Y + h};
                break;
        }
        // The order of free_, and the unturned shape before the turned one, decide ties.
        if (!best || score < bestScore) {
            best = FoundPlace{{free.X, free.Y, w, h}, turned};
            bestScore = score;
        }
    };
    for (const PackRect& free : free_) {
        consider(free, shape.Width, shape.Height, false);
        if (shape.MayTurn)
            consider(free, shape.TurnedWidth, shape.TurnedHeight, true);
    }
    return best;
}

void MaxRectsBin::Occupy(const PackRect& rect) {
    // Both scratch lists are reused across calls; clearing them leaves no rectangles from the
    // previous board.
    pieces_.clear();
    kept_.clear();
    for (const PackRect& free : free_) {
        if (!Intersects(free, rect)) {
            kept_.push_back(free);
            continue;
        }
        // The parts of the free rectangle left, right, below and above the board, each as
        // large as it can be.
        if (rect.X > free.X)
            pieces_.push_back({free.X, free.Y, rect.X - free.X, free.Height});
        if (rect.Right() < free.Right())
            pieces_.push_back({rect.Right(), free.Y, free.Right() - rect.Right(), free.Height});
        if (rect.Y > free.Y)
            pieces_.push_back({free.X, free.Y, free.Width, rect.Y - free.Y});
        if (rect.Top() < free.Top())
            pieces_.push_back({free.X, rect.Top(), free.Width, free.Top() - rect.Top()});
    }
    // The untouched rectangles were maximal before and stay so; a piece lies inside one of the
    // rectangles it came from, so only the pieces can be redundant.
    const std::size_t untouched = kept_.size();
    // A piece is dropped if an untouched rectangle or another piece contains it.
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        const PackRect& piece = pieces_[i];
        bool redundant = false;
        for (std::size_t j = 0; j < untouched && !redundant; ++j)
            redundant = Contains(kept_[j], piece);
        for (std::size_t j = 0; j < pieces_.size() && !redundant; ++j) {
            // Of two equal pieces the first stays.
            redundant =
                j != i && Contains(pieces_[j], piece) && (j < i || !Contains(piece, pieces_[j]));
        }
        if (!redundant)
            kept_.push_back(piece);
    }
    // The former free list becomes next call's scratch, keeping its allocation.
    std::swap(free_, kept_);
    // Every occupied rectangle, whether or not it came from Find, counts for later contact scores.
    used_.push_back(rect);
}

}  // namespace zb::detail
