/*
 * Test helpers for the packer. RandomJob makes random lists of board copies, and PanelOf and
 * Copies build settings and items from sizes in mils. Faults checks a PackResult against its items
 * and settings and returns one message per broken rule, or an empty list when none is broken. It
 * walks the copies in order: job copies must come first in item order with extra copies after
 * them, placed boards must stay inside the panel less the margin and keep the gaps, and the counts
 * and extent must match. When filling was asked for and possible, it also checks that no further
 * copy fits and that extra copies went to rows in rounds.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "pack/PackSearch.h"
#include "pack/Packing.h"
#include "pack/Placement.h"

#include "PackChecks.h"

namespace zb::test {

namespace {

struct Board {
    std::int64_t X, Y, Width, Height;
};

// Each rectangle is grown by the gap and then tested for overlap on both axes. The comparisons are
// strict, so lying exactly one gap apart is allowed: with a at X 0, width 10 and gap 5, b at X 15
// passes while b at X 14 is too close.
bool TooClose(const Board& a, const Board& b, const PackSettings& settings) {
    return a.X < b.X + b.Width + settings.HorizontalGap &&
           b.X < a.X + a.Width + settings.HorizontalGap &&
           a.Y < b.Y + b.Height + settings.VerticalGap &&
           b.Y < a.Y + a.Height + settings.VerticalGap;
}

// Whether a board of this size still has a place on the panel: if it has one, it has one pushed
// left and down against the margin or other boards' gaps.
bool HasRoom(const std::vector<Board>& boards, const PackSettings& settings, std::int64_t width,
             std::int64_t height) {
    // The candidate coordinates on each axis are the margin plus each board's far edge plus the
    // gap, and every pair of them is tried as a corner.
    std::vector<std::int64_t> xs = {settings.Margin}, ys = {settings.Margin};
    for (const Board& board : boards) {
        xs.push_back(board.X + board.Width + settings.HorizontalGap);
        ys.push_back(board.Y + board.Height + settings.VerticalGap);
    }
    for (const std::int64_t x : xs) {
        for (const std::int64_t y : ys) {
            const Board spot{x, y, width, height};
            // Both panel sides are dereferenced, so this may only run for a bounded panel, as
            // Faults ensures through filled.
            if (x + width <= *settings.PanelWidth - settings.Margin &&
                y + height <= *settings.PanelHeight - settings.Margin &&
                std::none_of(boards.begin(), boards.end(),
                             [&](const Board& board) { return TooClose(spot, board, settings); }))
                return true;
        }
    }
    return false;
}

}  // namespace

// Each design gets random sides of 300 to 2500 mils plus a random fraction of a mil, and 1 to
// maxCopies copies sharing its row index. Copies of one row are adjacent in the list.
std::vector<PackItem> RandomJob(Random& random, std::int64_t maxDesigns, std::int64_t maxCopies) {
    std::vector<PackItem> items;
    const std::int64_t designs = random.Between(1, maxDesigns);
    for (std::int64_t row = 0; row < designs; ++row) {
        const std::int64_t width = random.Between(300, 2500) * Mil + random.Between(0, Mil - 1);
        const std::int64_t height = random.Between(300, 2500) * Mil + random.Between(0, Mil - 1);
        for (std::int64_t copy = random.Between(1, maxCopies); copy > 0; --copy)
            items.push_back({{width, height}, static_cast<std::size_t>(row)});
    }
    return items;
}

std::vector<std::string> Faults(const std::vector<PackItem>& items, const PackSettings& settings,
                                const PackResult& result) {
    std::vector<std::string> faults;
    auto fault = [&](std::size_t copy, const std::string& what) {
        faults.push_back("copy " + std::to_string(copy) + ": " + what);
    };
    // Each item must have its own copy first; with fewer copies than items there is nothing to
    // match them against, so checking stops here.
    if (result.Copies.size() < items.size())
        return {"fewer copies than items"};
    std::vector<Board> boards;
    std::vector<std::size_t> extraRows;
    std::size_t placed = 0, jobPlaced = 0;
    std::int64_t right = 0, top = 0;
    for (std::size_t i = 0; i < result.Copies.size(); ++i) {
        const PackedCopy& copy = result.Copies[i];
        const bool extra = i >= items.size();
        // Copy i below items.size() must be item i and not extra; later copies must be extra and
        // name a valid item. A copy that breaks this is skipped, so its item index is never used.
        if (copy.Extra != extra || (!extra && copy.Item != i) || copy.Item >= items.size()) {
            fault(i, "out of order or not marked as extra");
            continue;
        }
        if (extra) {
            const std::size_t row = items[copy.Item].Row;
            // An extra copy must name the first item of its row, so that the row alone identifies
            // what was copied.
            const auto first = std::find_if(items.begin(), items.end(),
                                            [&](const PackItem& item) { return item.Row == row; });
            if (first - items.begin() != static_cast<std::ptrdiff_t>(copy.Item))
                fault(i, "extra copy not of its row's first item");
            extraRows.push_back(row);
        }
        if (copy.Turned && !settings.AllowTurns)
            fault(i, "turned without leave");
        if (!copy.Placed)
            continue;
        ++placed;
        jobPlaced += !extra;
        const PackItem& item = items[copy.Item];
        const Size sides = copy.Turned ? item.Board.Turned() : item.Board;
        const Board board{copy.At.X, copy.At.Y, sides.Width, sides.Height};
        const std::int64_t m = settings.Margin;
        // A missing panel side leaves that direction unbounded, so only the margin on the low side
        // is checked there.
        if (board.X < m || board.Y < m ||
            (settings.PanelWidth && board.X + board.Width > *settings.PanelWidth - m) ||
            (settings.PanelHeight && board.Y + board.Height > *settings.PanelHeight - m))
            fault(i, "outside the panel less the margin");
        for (const Board& other : boards) {
            if (TooClose(board, other, settings))
                fault(i, "closer than the gaps to a placed board");
        }
        boards.push_back(board);
        // The extent is measured from the margin: with margin 10, a board at X 10 and width 50
        // gives right 50. With no placed boards it stays {0, 0}.
        right = std::max(right, board.X + board.Width - m);
        top = std::max(top, board.Y + board.Height - m);
    }
    if (result.PlacedCount != placed || result.AllFit != (jobPlaced == items.size()))
        faults.push_back("placed count or all-fit wrong");
    if (result.Extent != Size{right, top})
        faults.push_back("box is not the boards' box");
    // Filling counts only when it was asked for, every job copy fit, and both panel sides are set.
    const bool filled =
        settings.Fill && result.AllFit && settings.PanelWidth && settings.PanelHeight;
    if (!extraRows.empty() && !filled)
        faults.push_back("extra copies where no filling was asked for or possible");
    // After filling, no item may still have a free spot pushed left and down, in its own
    // orientation or, when turns are allowed, turned.
    for (const PackItem& item : items) {
        const Size board = item.Board;
        if (filled &&
            (HasRoom(boards, settings, board.Width, board.Height) ||
             (settings.AllowTurns && HasRoom(boards, settings, board.Height, board.Width))))
            faults.push_back("room left for another copy after filling");
    }
    // Rows in turn: each pass over the rows goes up, and a row skipped once never comes back.
    std::vector<std::size_t> pass, previous;
    // extraRows holds the row of each extra copy in order, and a new pass starts whenever the row
    // does not go up. The loop runs one step past the end so that the last pass is checked too.
    // Each row of a pass must appear in the pass before it: rows 0, 1, 2, 0, 2 pass, while 0, 2,
    // 0, 1 reports row 1.
    for (std::size_t at = 0; at <= extraRows.size(); ++at) {
        if (at == extraRows.size() || (!pass.empty() && extraRows[at] <= pass.back())) {
            for (const std::size_t row : pass) {
                if (!previous.empty() &&
                    std::find(previous.begin(), previous.end(), row) == previous.end())
                    faults.push_back("row " + std::to_string(row) + " filled after a skip");
            }
            previous = std::move(pass);
            pass.clear();
        }
        if (at < extraRows.size())
            pass.push_back(extraRows[at]);
    }
    return faults;
}


// Gaps and panel sides are given in mils and scaled by Mil; the margin and all other settings keep
// their defaults.
PackSettings PanelOf(std::int64_t widthMils, std::int64_t heightMils, std::int64_t gapMils) {
    PackSettings settings;
    settings.HorizontalGap = settings.VerticalGap = gapMils * Mil;
    settings.PanelWidth = widthMils * Mil;
    settings.PanelHeight = heightMils * Mil;
    return settings;
}

// count copies of one design, all on the same row.
std::vector<PackItem> Copies(std::int64_t widthMils, std::int64_t heightMils, int count,
                             std::size_t row) {
    return std::vector<PackItem>(count, PackItem{{widthMils * Mil, heightMils * Mil}, row});
}

}  // namespace zb::test
