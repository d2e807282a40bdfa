// The packer against checks of its own: every placement is checked by rules written out here
// (inside the panel less the margin, the gaps kept between every pair, each board its copy's
// measured board, turned or not), over seeded random jobs; and it must fit every job that the
// column rule (ColumnPlacement itself) fits.
#include <gtest/gtest.h>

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

namespace zb {
namespace {

// Converts a length in mils to layout units; every length in these tests is written in mils and
// multiplied by it.
constexpr std::int64_t Mil = LayoutUnitsPerMil;

// A small seeded generator: each call adds a fixed step to the state and scrambles the sum with
// shifts and multiplies, so a seed always replays the same jobs and panels.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::int64_t Between(std::int64_t low, std::int64_t high) {
        state_ += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        z ^= z >> 31;
        // Maps the scrambled value into low to high inclusive by remainder, so high must not be
        // below low; Between(1, 4) takes z % 4, which is 0 to 3, and adds 1.
        return low + static_cast<std::int64_t>(z % static_cast<std::uint64_t>(high - low + 1));
    }

  private:
    std::uint64_t state_;
};

// Designs of sizes in mils and odd units, each with some copies, rows in job order.
std::vector<PackItem> RandomJob(Random& random, std::int64_t maxDesigns, std::int64_t maxCopies) {
    std::vector<PackItem> items;
    const std::int64_t designs = random.Between(1, maxDesigns);
    for (std::int64_t row = 0; row < designs; ++row) {
        // Whole mils from 300 to 2500 plus up to one unit short of another mil, so most sides fall
        // between whole mils.
        const std::int64_t width = random.Between(300, 2500) * Mil + random.Between(0, Mil - 1);
        const std::int64_t height = random.Between(300, 2500) * Mil + random.Between(0, Mil - 1);
        // Every copy of a design gets the same row number, the design's index, and the copies sit
        // next to one another, so each row's first item has the lowest index in that row.
        for (std::int64_t copy = random.Between(1, maxCopies); copy > 0; --copy)
            items.push_back({{width, height}, static_cast<std::size_t>(row)});
    }
    return items;
}

// A placed board as the checks see it: its lower-left corner and its sides after any turn, in
// layout units.
struct Board {
    std::int64_t X, Y, Width, Height;
};

// Too close only when the boards come within the horizontal gap across and within the vertical gap
// up and down at the same time; exactly the gap apart passes. With b at X 0, width 100 and a gap
// of 10, a board at X 110 is clear, and one at X 109 is too close if the two also overlap in
// height.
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
    // Candidate corners are the margin plus every board's right and top edge with its gap added,
    // and each candidate x is tried with each candidate y. Both panel sides are read unchecked, so
    // this is only called when both are set, which the filling condition below ensures.
    std::vector<std::int64_t> xs = {settings.Margin}, ys = {settings.Margin};
    for (const Board& board : boards) {
        xs.push_back(board.X + board.Width + settings.HorizontalGap);
        ys.push_back(board.Y + board.Height + settings.VerticalGap);
    }
    for (const std::int64_t x : xs) {
        for (const std::int64_t y : ys) {
            const Board spot{x, y, width, height};
            if (x + width <= *settings.PanelWidth - settings.Margin &&
                y + height <= *settings.PanelHeight - settings.Margin &&
                std::none_of(boards.begin(), boards.end(),
                             [&](const Board& board) { return TooClose(spot, board, settings); }))
                return true;
        }
    }
    return false;
}

// Everything wrong with the result, one line each.
std::vector<std::string> Faults(const std::vector<PackItem>& items, const PackSettings& settings,
                                const PackResult& result) {
    std::vector<std::string> faults;
    auto fault = [&](std::size_t copy, const std::string& what) {
        faults.push_back("copy " + std::to_string(copy) + ": " + what);
    };
    // The checks below look up items by copy index, so a result with too few copies is reported on
    // its own.
    if (result.Copies.size() < items.size())
        return {"fewer copies than items"};
    std::vector<Board> boards;
    std::vector<std::size_t> extraRows;
    std::size_t placed = 0, jobPlaced = 0;
    std::int64_t right = 0, top = 0;
    for (std::size_t i = 0; i < result.Copies.size(); ++i) {
        const PackedCopy& copy = result.Copies[i];
        // The job's items come first, with copy i being item i, and only copies after them may be
        // extras.
        const bool extra = i >= items.size();
        // The bound on Item also guards the item lookups below for extras, whose Item is not tied
        // to i.
        if (copy.Extra != extra || (!extra && copy.Item != i) || copy.Item >= items.size()) {
            fault(i, "out of order or not marked as extra");
            continue;
        }
        if (extra) {
            const std::size_t row = items[copy.Item].Row;
            // An extra copy must name the first item of its row, the lowest index with that row,
            // not a later copy of the same design.
            const auto first = std::find_if(items.begin(), items.end(),
                                            [&](const PackItem& item) { return item.Row == row; });
            if (first - items.begin() != static_cast<std::ptrdiff_t>(copy.Item))
                fault(i, "extra copy not of its row's first item");
            // The rows of the extras, in result order, feed the pass check at the end.
            extraRows.push_back(row);
        }
        if (copy.Turned && !settings.AllowTurns)
            fault(i, "turned without leave");
        // An unplaced copy has already had its order and turn checked, but it takes no space.
        if (!copy.Placed)
            continue;
        ++placed;
        // Extras count toward PlacedCount but not toward AllFit, which asks only whether every job
        // item went on.
        jobPlaced += !extra;
        const PackItem& item = items[copy.Item];
        const Size sides = copy.Turned ? item.Board.Turned() : item.Board;
        const Board board{copy.At.X, copy.At.Y, sides.Width, sides.Height};
        // A panel side that is not set puts no limit on that side, but the margin still holds at
        // the left and bottom.
        const std::int64_t m = settings.Margin;
        if (board.X < m || board.Y < m ||
            (settings.PanelWidth && board.X + board.Width > *settings.PanelWidth - m) ||
            (settings.PanelHeight && board.Y + board.Height > *settings.PanelHeight - m))
            fault(i, "outside the panel less the margin");
        // Each new board is checked against every earlier one, so every pair is tested once.
        for (const Board& other : boards) {
            if (TooClose(board, other, settings))
                fault(i, "closer than the gaps to a placed board");
        }
        boards.push_back(board);
        // The box is measured from the margin, not from zero: in MarginKeepsBoardsOffTheEdges, a
        // 1000 mil board placed at 100 mils with a 100 mil margin gives a width of 1000 mils.
        right = std::max(right, board.X + board.Width - m);
        top = std::max(top, board.Y + board.Height - m);
    }
    if (result.PlacedCount != placed || result.AllFit != (jobPlaced == items.size()))
        faults.push_back("placed count or all-fit wrong");
    // With nothing placed, the box stays at zero by zero, as the empty job expects.
    if (result.Extent != Size{right, top})
        faults.push_back("box is not the boards' box");
    // Filling is only owed when it was asked for, when the whole job fit, and when both panel
    // sides bound the area.
    const bool filled =
        settings.Fill && result.AllFit && settings.PanelWidth && settings.PanelHeight;
    if (!extraRows.empty() && !filled)
        faults.push_back("extra copies where no filling was asked for or possible");
    // After filling, no design may still have a spot left, either lying as given or, where turns
    // are allowed, turned.
    for (const PackItem& item : items) {
        const Size board = item.Board;
        if (filled &&
            (HasRoom(boards, settings, board.Width, board.Height) ||
             (settings.AllowTurns && HasRoom(boards, settings, board.Height, board.Width))))
            faults.push_back("room left for another copy after filling");
    }
    // Rows in turn: each pass over the rows goes up, and a row skipped once never comes back.
    std::vector<std::size_t> pass, previous;
    // Runs one step past the end to close the last pass. A pass ends when a row is not above the
    // one before it, and each row in a pass must have appeared in the pass before. Rows 0, 1, 1, 0
    // split into [0, 1], [1], [0], and the last pass is a fault because row 0 was skipped in [1].
    // Rows 0, 1, 0, 1, 1 give [0, 1], [0, 1], [1] and pass.
    for (std::size_t at = 0; at <= extraRows.size(); ++at) {
        if (at == extraRows.size() || (!pass.empty() && extraRows[at] <= pass.back())) {
            for (const std::size_t row : pass) {
                if (!previous.empty() &&
                    std::find(previous.begin(), previous.end(), row) == previous.end())
                    faults.push_back("row " + std::to_string(row) + " filled after a skip");
            }
            // The pass is cleared after the move because a moved-from vector is valid but holds
            // unspecified contents.
            previous = std::move(pass);
            pass.clear();
        }
        if (at < extraRows.size())
            pass.push_back(extraRows[at]);
    }
    return faults;
}

// Which panel sides a case sets; a side that is left out puts no limit on the packer there.
enum class Panel { Both, None, WidthOnly, HeightOnly };

// The fields have defaults, so a case lists only as many leading fields as it needs, in this
// order.
struct CheckCase {
    std::string Name;
    Panel Sides = Panel::Both;
    bool Turns = false;
    std::int64_t MarginMils = 0;
    bool Fill = false;
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const CheckCase& c, std::ostream* out) {
    *out << c.Name;
}

class PackingChecked : public testing::TestWithParam<CheckCase> {};

TEST_P(PackingChecked, EveryPlacementKeepsPanelMarginAndGaps) {
    const CheckCase& c = GetParam();
    // A fixed seed gives every run the same sixty jobs, so a failing job number can be replayed.
    Random random(1400);
    std::size_t allFit = 0, extras = 0;
    constexpr int Jobs = 60;
    for (int job = 0; job < Jobs; ++job) {
        const std::vector<PackItem> items = RandomJob(random, 4, 5);
        PackSettings settings;
        settings.HorizontalGap = random.Between(0, 150) * Mil;
        // Seven layout units on top keep the vertical gap off whole mils and mostly unlike the
        // horizontal gap.
        settings.VerticalGap = random.Between(0, 150) * Mil + 7;
        settings.Margin = c.MarginMils * Mil;
        // Twice the margin is added, so the room inside the margin is 3000 to 6000 mils whatever
        // the margin is, while no board side reaches 2501 mils.
        const std::int64_t side = random.Between(3000, 6000) * Mil + 2 * settings.Margin;
        if (c.Sides == Panel::Both || c.Sides == Panel::WidthOnly)
            settings.PanelWidth = side;
        // On one side only, the side must take the largest board.
        if (c.Sides == Panel::Both)
            settings.PanelHeight = side + random.Between(-1000, 1000) * Mil;
        if (c.Sides == Panel::HeightOnly)
            settings.PanelHeight = side;
        settings.AllowTurns = c.Turns;
        settings.Fill = c.Fill;
        const PackResult result = Pack(items, settings);
        const std::vector<std::string> faults = Faults(items, settings, result);
        // gtest builds the message only when the expectation fails, so front() is never read from
        // an empty list.
        EXPECT_TRUE(faults.empty()) << "job " << job << ": " << faults.front();
        allFit += result.AllFit;
        // Every copy past the job's items is an extra that filling added.
        extras += result.Copies.size() - items.size();
    }
    // The checks must have met both outcomes, and filling must have filled.
    if (c.Sides == Panel::Both) {
        // With both sides set, the height inside the margin can drop to 2000 mils, below the
        // largest boards, so the counts require some jobs to fail and some to fit; with at most
        // one side set, every job fits.
        EXPECT_GT(allFit, 0u);
        EXPECT_LT(allFit, std::size_t{Jobs});
    } else {
        EXPECT_EQ(allFit, std::size_t{Jobs});
    }
    // Extras must appear exactly when filling is asked for with both sides set; NoPanelMarginFill
    // asks for filling and must add none.
    EXPECT_EQ(extras > 0, c.Fill && c.Sides == Panel::Both);
}

// The fields follow CheckCase by position: name, sides, turns, margin in mils, fill. The name also
// becomes the test's name.
INSTANTIATE_TEST_SUITE_P(
    SeededJobs, PackingChecked,
    testing::Values(CheckCase{"Panel", Panel::Both}, CheckCase{"PanelTurns", Panel::Both, true},
                    CheckCase{"PanelMargin", Panel::Both, false, 150},
                    CheckCase{"PanelTurnsMarginFill", Panel::Both, true, 80, true},
                    CheckCase{"PanelFill", Panel::Both, false, 0, true},
                    CheckCase{"NoPanel", Panel::None}, CheckCase{"NoPanelTurns", Panel::None, true},
                    CheckCase{"NoPanelMarginFill", Panel::None, true, 50, true},
                    CheckCase{"WidthOnly", Panel::WidthOnly, true, 20},
                    CheckCase{"HeightOnly", Panel::HeightOnly, false, 20}),
    [](const testing::TestParamInfo<CheckCase>& info) { return info.param.Name; });

// Jobs like a board house's panel sees: the column rule fits some of them wholly.
class PackingAgainstColumnRule : public testing::TestWithParam<bool> {};

TEST_P(PackingAgainstColumnRule, FitsEveryJobTheColumnRuleFits) {
    const bool turns = GetParam();
    constexpr std::int32_t PanelMils = 3937, GapMils = 100;
    // Replays the column rule on the job in order, with every board lying as given or every board
    // turned, and reports whether all of them fit. The rule's own limit is the column height; the
    // panel's width, and the height again, are checked here for each position.
    auto columnRuleFits = [&](const std::vector<PackItem>& items, bool turned) {
        // The arguments are the vertical gap, the horizontal gap and the column limit, in mils, as
        // the ColumnRule cases below show.
        ColumnPlacement placement(GapMils, GapMils, PanelMils);
        for (const PackItem& item : items) {
            const Size board = turned ? item.Board.Turned() : item.Board;
            const auto position = placement.Place(board);
            if (!position || position->At.X + board.Width > PanelMils * Mil ||
                position->At.Y + board.Height > PanelMils * Mil)
                return false;
        }
        return true;
    };
    PackSettings settings;
    settings.HorizontalGap = settings.VerticalGap = GapMils * Mil;
    settings.PanelWidth = settings.PanelHeight = PanelMils * Mil;
    settings.AllowTurns = turns;
    Random random(31);
    int columnFits = 0;
    for (int job = 0; job < 300; ++job) {
        const std::vector<PackItem> items = RandomJob(random, 5, 4);
        // Jobs the column rule can fit neither way are skipped; the turned placement is only tried
        // when the packer may turn too.
        if (!columnRuleFits(items, false) && !(turns && columnRuleFits(items, true)))
            continue;
        ++columnFits;
        EXPECT_TRUE(Pack(items, settings).AllFit) << "job " << job;
    }
    // At least 20 of the 300 jobs must reach the comparison, so the test cannot pass on skips
    // alone.
    EXPECT_GT(columnFits, 20);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutTurns, PackingAgainstColumnRule, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Turns" : "NoTurns");
                         });

TEST(Packing, TheSameJobGivesTheSameResult) {
    Random random(7);
    for (int job = 0; job < 20; ++job) {
        const std::vector<PackItem> items = RandomJob(random, 5, 6);
        PackSettings settings;
        settings.HorizontalGap = 100 * Mil;
        settings.VerticalGap = 50 * Mil;
        settings.Margin = 20 * Mil;
        settings.PanelWidth = settings.PanelHeight = 5000 * Mil;
        settings.AllowTurns = job % 2 == 0;
        settings.Fill = true;
        const PackResult first = Pack(items, settings);
        const std::vector<PackItem> copy(items.begin(), items.end());
        // A second vector holding the same items, packed with the same settings, must compare
        // equal to the first result.
        EXPECT_EQ(Pack(copy, settings), first) << "job " << job;
    }
}

// No margin and no fill; PanelOf(0, ...) sets a panel width of zero, not an unset one.
PackSettings PanelOf(std::int64_t widthMils, std::int64_t heightMils, std::int64_t gapMils = 0) {
    PackSettings settings;
    settings.HorizontalGap = settings.VerticalGap = gapMils * Mil;
    settings.PanelWidth = widthMils * Mil;
    settings.PanelHeight = heightMils * Mil;
    return settings;
}

std::vector<PackItem> Copies(std::int64_t widthMils, std::int64_t heightMils, int count,
                             std::size_t row = 0) {
    return std::vector<PackItem>(count, PackItem{{widthMils * Mil, heightMils * Mil}, row});
}

TEST(Packing, EmptyJobFitsInNothing) {
    const PackResult result = Pack({}, PanelOf(1000, 1000));
    // With no items, every job item counts as fit, nothing is listed and the box is zero by zero.
    EXPECT_TRUE(result.AllFit);
    EXPECT_TRUE(result.Copies.empty());
    EXPECT_EQ(result.Extent, Size{});
}

TEST(Packing, GapsAreKeptToTheUnit) {
    // Side by side with exactly the horizontal gap: both fit; one unit less and only one does.
    PackSettings settings = PanelOf(0, 1000);
    settings.HorizontalGap = 100 * Mil;
    settings.VerticalGap = 900 * Mil;
    // 1000 + 100 + 1000 mils is exactly 2100, and a 900 mil vertical gap under a 1000 mil panel
    // height leaves no room to stack the second board.
    settings.PanelWidth = 2100 * Mil;
    EXPECT_TRUE(Pack(Copies(1000, 1000, 2), settings).AllFit);
    *settings.PanelWidth -= 1;
    // One layout unit narrower, the pair fits neither side by side nor stacked, so one board goes
    // on.
    const PackResult tight = Pack(Copies(1000, 1000, 2), settings);
    EXPECT_FALSE(tight.AllFit);
    EXPECT_EQ(tight.PlacedCount, 1u);
    // One above the other the vertical gap counts, not the horizontal one.
    settings.PanelWidth = 1000 * Mil;
    settings.PanelHeight = 2900 * Mil;
    // 1000 + 900 + 1000 mils fills the 2900 mil height exactly, and the box reaches all of it.
    const PackResult stacked = Pack(Copies(1000, 1000, 2), settings);
    EXPECT_TRUE(stacked.AllFit);
    EXPECT_EQ(stacked.Extent.Height, 2900 * Mil);
}

TEST(Packing, MarginKeepsBoardsOffTheEdges) {
    PackSettings settings = PanelOf(1200, 1200);
    // 100 + 1000 + 100 mils is exactly the 1200 mil panel, so the board sits at the margin's
    // corner.
    settings.Margin = 100 * Mil;
    const PackResult result = Pack(Copies(1000, 1000, 1), settings);
    ASSERT_TRUE(result.AllFit);
    EXPECT_EQ(result.Copies[0].At, (Point{100 * Mil, 100 * Mil}));
    EXPECT_EQ(result.Extent.Width, 1000 * Mil);
    settings.Margin += 1;
    // One layout unit more of margin leaves less than 1000 mils inside, so the single board no
    // longer fits.
    EXPECT_FALSE(Pack(Copies(1000, 1000, 1), settings).AllFit);
}

TEST(Packing, SaysWhichCopiesDoNotFit) {
    // The second row's board is too large either way round; the third fits only turned.
    std::vector<PackItem> items = Copies(500, 500, 2, 0);
    items.push_back({{2500 * Mil, 2100 * Mil}, 1});
    items.push_back({{600 * Mil, 1900 * Mil}, 2});
    PackSettings settings = PanelOf(2000, 1200);
    // Without turns, only the two 500 mil squares go on; the 600 x 1900 board is taller than the
    // 1200 mil panel.
    const PackResult result = Pack(items, settings);
    EXPECT_FALSE(result.AllFit);
    EXPECT_EQ(result.PlacedCount, 2u);
    EXPECT_FALSE(result.Copies[2].Placed);
    EXPECT_FALSE(result.Copies[3].Placed);

    settings.AllowTurns = true;
    // Turned, the third row's board lies 1900 x 600 and fits within 2000 x 1200, while the second
    // row's 2500 x 2100 board is too large either way.
    const PackResult turned = Pack(items, settings);
    EXPECT_EQ(turned.PlacedCount, 3u);
    EXPECT_FALSE(turned.Copies[2].Placed);
    EXPECT_TRUE(turned.Copies[3].Placed);
    EXPECT_TRUE(turned.Copies[3].Turned);
}

TEST(Packing, WithoutPanelThePlacementIsTight) {
    // Four squares: two by two is the smallest box; of equal boxes the lower wins, so without
    // gaps they lie in a row, and a width limit stacks them.
    PackSettings settings;
    const PackResult row = Pack(Copies(1000, 1000, 4), settings);
    EXPECT_EQ(row.Extent, (Size{4000 * Mil, 1000 * Mil}));
    settings.PanelWidth = 2500 * Mil;
    const PackResult square = Pack(Copies(1000, 1000, 4), settings);
    // The 2500 mil limit allows only two 1000 mil squares side by side, so the four make two rows
    // of two.
    EXPECT_EQ(square.Extent, (Size{2000 * Mil, 2000 * Mil}));
    // Turned, two 1000 x 2000 boards and a 2000 x 1000 one make a 3000 x 2000 block.
    std::vector<PackItem> items = Copies(1000, 2000, 2);
    items.push_back({{2000 * Mil, 1000 * Mil}, 1});
    settings = {};
    settings.AllowTurns = true;
    const PackResult block = Pack(items, settings);
    // Only the area is compared, so the block may lie either way; it is computed in __int128 so
    // multiplying two lengths cannot overflow, and 6000000 square mils is 3000 x 2000.
    EXPECT_EQ(__int128{block.Extent.Width} * block.Extent.Height, __int128{6000000} * Mil * Mil);
}

TEST(Packing, FillingTakesTheRowsInTurnUntilNoneFits) {
    PackSettings settings = PanelOf(1000, 1000);
    settings.Fill = true;
    // Without gaps, sixteen 250 mil boards fill the 1000 mil panel four by four; the fourteen
    // extras all name item 0, the first item of the only row.
    const PackResult grid = Pack(Copies(250, 250, 2), settings);
    ASSERT_EQ(grid.Copies.size(), 16u);
    EXPECT_EQ(grid.PlacedCount, 16u);
    for (std::size_t i = 2; i < grid.Copies.size(); ++i)
        EXPECT_TRUE(grid.Copies[i].Extra && grid.Copies[i].Item == 0);

    // A 600 board leaves room for no second one: only the small row goes on.
    std::vector<PackItem> items = Copies(600, 600, 1, 0);
    items.push_back({{200 * Mil, 200 * Mil}, 1});
    // Beside or above the 600 board only 400 mils remain, so only the 200 mil row gets extras, and
    // the result must also pass every rule in Faults.
    const PackResult mixed = Pack(items, settings);
    ASSERT_GT(mixed.Copies.size(), 2u);
    for (std::size_t i = 2; i < mixed.Copies.size(); ++i)
        EXPECT_EQ(mixed.Copies[i].Item, 1u);
    EXPECT_TRUE(Faults(items, settings, mixed).empty());

    // Nothing is added to a job that does not fit, nor without a panel.
    EXPECT_EQ(Pack(Copies(600, 600, 2), settings).Copies.size(), 2u);
    settings.PanelHeight.reset();
    // With the panel height unset, filling is skipped even though the job fits.
    EXPECT_EQ(Pack(Copies(250, 250, 2), settings).Copies.size(), 2u);
}

TEST(Packing, RejectsLengthsOutOfRange) {
    PackSettings settings = PanelOf(1000, 1000);
    settings.Margin = -1;
    EXPECT_THROW(Pack(Copies(100, 100, 1), settings), std::invalid_argument);
    EXPECT_THROW(Pack({{{-1, 5}, 0}}, PanelOf(1000, 1000)), std::invalid_argument);
    settings.Margin = 0;
    // A gap of INT64_MAX is outside the allowed range and is refused.
    settings.HorizontalGap = INT64_MAX;
    EXPECT_THROW(Pack(Copies(100, 100, 1), settings), std::invalid_argument);
}

// Each length at the ceiling passes; one unit more, or below zero, it is refused.
TEST(Packing, ChecksEveryLengthAgainstTheOneRange) {
    using Setter = std::function<void(PackSettings&, std::vector<PackItem>&, Length)>;
    // One length to try: its setter writes the length into the settings or into the first item's
    // board.
    struct LengthCase {
        std::string Name;
        Setter Set;
        bool OfSettings = true;  // one of the lengths ValidLengths checks
    };
    const LengthCase lengths[] = {
        {"horizontal gap", [](PackSettings& s, auto&, Length l) { s.HorizontalGap = l; }},
        {"vertical gap", [](PackSettings& s, auto&, Length l) { s.VerticalGap = l; }},
        {"margin", [](PackSettings& s, auto&, Length l) { s.Margin = l; }},
        {"panel width", [](PackSettings& s, auto&, Length l) { s.PanelWidth = l; }},
        {"panel height", [](PackSettings& s, auto&, Length l) { s.PanelHeight = l; }},
        {"board width", [](PackSettings&, auto& items, Length l) { items[0].Board.Width = l; },
         false},
        {"board height", [](PackSettings&, auto& items, Length l) { items[0].Board.Height = l; },
         false},
    };
    for (const LengthCase& c : lengths) {
        // Zero and MaxPanelLength are the valid ends of the range; one past the top and minus one
        // fall outside it.
        for (const Length length : {Length{0}, MaxPanelLength, MaxPanelLength + 1, Length{-1}}) {
            PackSettings settings;
            std::vector<PackItem> items = Copies(100, 100, 1);
            c.Set(settings, items, length);
            const bool valid = length >= 0 && length <= MaxPanelLength;
            EXPECT_EQ(ValidLength(length), valid) << length;
            // ValidLengths looks only at the settings, so a bad board side leaves it true, yet
            // Pack still throws for that side.
            EXPECT_EQ(ValidLengths(settings), valid || !c.OfSettings) << c.Name << " " << length;
            // A panel side of zero is valid and must not throw, even though the 100 mil board then
            // cannot fit.
            if (valid)
                EXPECT_NO_THROW(Pack(items, settings)) << c.Name << " " << length;
            else
                EXPECT_THROW(Pack(items, settings), std::invalid_argument)
                    << c.Name << " " << length;
        }
    }
}

// The column rule alone, as the column run and the packer use it. Boards in mils, each expected
// at a place in mils with whether it opened a column, or refused.
struct ColumnCase {
    std::string Name;
    std::function<ColumnPlacement()> Make;
    std::vector<Size> Boards;
    std::vector<std::optional<std::array<Length, 3>>> Expected;  // x, y, started a column
};

void PrintTo(const ColumnCase& c, std::ostream* out) {
    *out << c.Name;
}

class ColumnRule : public testing::TestWithParam<ColumnCase> {};

// Boards go through one placement object in order, so each expectation depends on the boards
// before it; a refused board is checked only for being refused.
TEST_P(ColumnRule, PlacesEveryBoardAsTheRuleSays) {
    const ColumnCase& c = GetParam();
    ASSERT_EQ(c.Boards.size(), c.Expected.size());
    ColumnPlacement placement = c.Make();
    for (std::size_t i = 0; i < c.Boards.size(); ++i) {
        // The case's board sizes and expected places are in mils and are converted to layout units
        // here.
        const auto position = placement.Place({c.Boards[i].Width * Mil, c.Boards[i].Height * Mil});
        ASSERT_EQ(position.has_value(), c.Expected[i].has_value()) << "board " << i;
        if (!position)
            continue;
        const auto& [x, y, started] = *c.Expected[i];
        EXPECT_EQ(position->At, (Point{x * Mil, y * Mil})) << "board " << i;
        EXPECT_EQ(position->StartedColumn, started != 0) << "board " << i;
    }
}

using Place = std::optional<std::array<Length, 3>>;
constexpr std::nullopt_t Refused = std::nullopt;

// The arguments are the vertical gap, the horizontal gap and the column limit. In
// OpensAColumnPastTheLimit, the second board ends at 550; the third would end at 800, past 600, so
// a column opens at the widest width, 500, plus the 100 gap. The fifth board would end at 700 and
// opens a column at 600 + 200 + 100 = 900. In CountsInLayoutUnits, the second board ends exactly
// at the 1000 mil limit, and the next opens a column at 300 + 40 = 340.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnRule,
    testing::Values(
        ColumnCase{"StacksWithTheVerticalGap",
                   [] { return ColumnPlacement(50, 100, 0); },
                   {{300, 200}, {500, 100}, {100, 400}},
                   {Place{{0, 0, 0}}, Place{{0, 250, 0}}, Place{{0, 400, 0}}}},
        // The second column starts past the widest board of the first and the horizontal gap.
        ColumnCase{"OpensAColumnPastTheLimit",
                   [] { return ColumnPlacement(50, 100, 600); },
                   {{300, 200}, {500, 300}, {200, 200}, {100, 100}, {50, 300}},
                   {Place{{0, 0, 0}}, Place{{0, 250, 0}}, Place{{600, 0, 1}}, Place{{600, 250, 0}},
                    Place{{900, 0, 1}}}},
        ColumnCase{"MayReachTheLimitExactly",
                   [] { return ColumnPlacement(0, 10, 500); },
                   {{100, 300}, {100, 200}, {100, 1}},
                   {Place{{0, 0, 0}}, Place{{0, 300, 0}}, Place{{110, 0, 1}}}},
        // Refused without a move: the next board still starts the column.
        ColumnCase{"RefusesTooTallForAnEmptyColumn",
                   [] { return ColumnPlacement(0, 10, 500); },
                   {{100, 600}, {100, 400}, {0, 100}, {80, 50}},
                   {Refused, Place{{0, 0, 0}}, Place{{0, 400, 0}}, Place{{110, 0, 1}}}},
        ColumnCase{"RefusesWhileOnlyBoardsOfNoWidthStand",
                   [] { return ColumnPlacement(0, 10, 500); },
                   {{0, 300}, {100, 300}},
                   {Place{{0, 0, 0}}, Refused}},
        ColumnCase{"HasNoLimitAtZeroOrBelowInMils",
                   [] { return ColumnPlacement(10, 10, -5); },
                   {{100, 3000}, {100, 3000}},
                   {Place{{0, 0, 0}}, Place{{0, 3010, 0}}}},
        ColumnCase{"HasNoLimitLeftOutInLayoutUnits",
                   [] { return ColumnPlacement::InLayoutUnits(10 * Mil, 10 * Mil, std::nullopt); },
                   {{100, 3000}, {100, 3000}},
                   {Place{{0, 0, 0}}, Place{{0, 3010, 0}}}},
        // A limit of 0 is a limit in layout units: only flat boards fit under it.
        ColumnCase{"KeepsALimitOfZeroInLayoutUnits",
                   [] { return ColumnPlacement::InLayoutUnits(0, 10 * Mil, Length{0}); },
                   {{100, 1}, {100, 0}, {100, 0}},
                   {Refused, Place{{0, 0, 0}}, Place{{0, 0, 0}}}},
        ColumnCase{"CountsInLayoutUnits",
                   [] { return ColumnPlacement::InLayoutUnits(25 * Mil, 40 * Mil, 1000 * Mil); },
                   {{200, 600}, {300, 375}, {100, 1}},
                   {Place{{0, 0, 0}}, Place{{0, 625, 0}}, Place{{340, 0, 1}}}}),
    [](const testing::TestParamInfo<ColumnCase>& info) { return info.param.Name; });

// Placements the portfolio gives a few jobs, each won by another of its parts: a tiny job that
// tries every order and turn, a larger one that the reordering walk fits, strips without a
// panel, the column run, and the fill. A change of a rule, an order or a tie moves a board here.
struct PinnedCase {
    std::string Name;
    std::vector<std::array<std::int64_t, 3>> Rows;  // width and height in mils, copies
    PackSettings Settings;
    Size Extent;                                      // in mils
    std::vector<std::array<std::int64_t, 5>> Copies;  // item, x and y in mils, turned, extra
};

void PrintTo(const PinnedCase& c, std::ostream* out) {
    *out << c.Name;
}

// Builds settings from lengths in mils; a panel side left as nullopt stays unset and bounds
// nothing.
PackSettings InMils(std::int64_t horizontalGap, std::int64_t verticalGap, std::int64_t margin,
                    std::optional<std::int64_t> width, std::optional<std::int64_t> height,
                    bool turns, bool fill = false) {
    PackSettings settings;
    settings.HorizontalGap = horizontalGap * Mil;
    settings.VerticalGap = verticalGap * Mil;
    settings.Margin = margin * Mil;
    if (width)
        settings.PanelWidth = *width * Mil;
    if (height)
        settings.PanelHeight = *height * Mil;
    settings.AllowTurns = turns;
    settings.Fill = fill;
    return settings;
}

class PinnedPlacement : public testing::TestWithParam<PinnedCase> {};

// Items are built row by row, so the item numbers in the expected copies count through the rows in
// order.
TEST_P(PinnedPlacement, StaysWhereItWas) {
    const PinnedCase& c = GetParam();
    std::vector<PackItem> items;
    for (std::size_t row = 0; row < c.Rows.size(); ++row) {
        const auto& [width, height, count] = c.Rows[row];
        for (const PackItem& item : Copies(width, height, static_cast<int>(count), row))
            items.push_back(item);
    }
    const PackResult result = Pack(items, c.Settings);
    EXPECT_TRUE(Faults(items, c.Settings, result).empty());
    EXPECT_TRUE(result.AllFit);
    EXPECT_EQ(result.Extent, (Size{c.Extent.Width * Mil, c.Extent.Height * Mil}));
    ASSERT_EQ(result.Copies.size(), c.Copies.size());
    for (std::size_t i = 0; i < c.Copies.size(); ++i) {
        const auto& [item, x, y, turned, extra] = c.Copies[i];
        // Every expected copy is placed; the fields follow PackedCopy's order: item, placed,
        // position, turned, extra.
        const PackedCopy expected{
            static_cast<std::size_t>(item), true, {x * Mil, y * Mil}, turned != 0, extra != 0};
        EXPECT_EQ(result.Copies[i], expected)
            << "copy " << i << " at " << result.Copies[i].At.X / Mil << ", "
            << result.Copies[i].At.Y / Mil << (result.Copies[i].Turned ? " turned" : "");
    }
}

// Extents exclude the margin: in EveryOrderAndTurn, copy 4 is 1600 x 400 turned to 400 x 1600 at x
// 1840, so it ends at 2240, and less the 40 mil margin that gives the width of 2200. In ColumnRun,
// the 1100 mil boards' column is full at 1400, so the 200 mil boards open a column at 1100 + 100 =
// 1200, and the 500 x 1100 boards open columns at 1500 and 2100. In Fill, the extras' rows run 0,
// 1, 0, 1, 0, 1, then only 1 once row 0 has no room.
INSTANTIATE_TEST_SUITE_P(
    Jobs, PinnedPlacement,
    testing::Values(PinnedCase{"EveryOrderAndTurn",
                               {{1200, 700, 2}, {500, 900, 2}, {1600, 400, 1}},
                               InMils(100, 50, 40, 3000, 2000, true),
                               {2200, 1750},
                               {{{0, 1040, 40, 1, 0}},
                                {{1, 40, 590, 1, 0}},
                                {{2, 40, 40, 1, 0}},
                                {{3, 840, 1290, 1, 0}},
                                {{4, 1840, 40, 1, 0}}}},
                    PinnedCase{"ReorderingWalk",
                               {{900, 600, 4}, {700, 700, 3}, {1100, 400, 2}, {300, 1300, 1}},
                               InMils(100, 50, 40, 2600, 2600, false),
                               {2300, 2500},
                               {{{0, 40, 40, 0, 0}},
                                {{1, 40, 690, 0, 0}},
                                {{2, 1040, 690, 0, 0}},
                                {{3, 1040, 40, 0, 0}},
                                {{4, 40, 1790, 0, 0}},
                                {{5, 1640, 1840, 0, 0}},
                                {{6, 840, 1840, 0, 0}},
                                {{7, 1240, 1390, 0, 0}},
                                {{8, 40, 1340, 0, 0}},
                                {{9, 2040, 40, 0, 0}}}},
                    PinnedCase{"StripsWithoutAPanel",
                               {{800, 500, 3}, {400, 1000, 3}, {1200, 300, 2}},
                               InMils(100, 100, 0, std::nullopt, std::nullopt, true),
                               {1700, 2500},
                               {{{0, 1100, 1100, 1, 0}},
                                {{1, 0, 1800, 0, 0}},
                                {{2, 900, 2000, 0, 0}},
                                {{3, 1300, 0, 0, 0}},
                                {{4, 0, 800, 1, 0}},
                                {{5, 0, 1300, 1, 0}},
                                {{6, 0, 0, 0, 0}},
                                {{7, 0, 400, 0, 0}}}},
                    // Three columns, each opened by a board that would pass the panel's height.
                    PinnedCase{"ColumnRun",
                               {{1100, 400, 3}, {200, 400, 3}, {500, 1100, 2}},
                               InMils(100, 100, 0, 2800, 1800, false),
                               {2600, 1400},
                               {{{0, 0, 0, 0, 0}},
                                {{1, 0, 500, 0, 0}},
                                {{2, 0, 1000, 0, 0}},
                                {{3, 1200, 0, 0, 0}},
                                {{4, 1200, 500, 0, 0}},
                                {{5, 1200, 1000, 0, 0}},
                                {{6, 1500, 0, 0, 0}},
                                {{7, 2100, 0, 0, 0}}}},
                    PinnedCase{"Fill",
                               {{900, 600, 1}, {400, 300, 1}},
                               InMils(100, 50, 40, 2500, 1800, true, true),
                               {2300, 1700},
                               {{{0, 40, 40, 0, 0}},
                                {{1, 1040, 40, 1, 0}},
                                {{0, 1440, 40, 0, 1}},
                                {{1, 1040, 490, 1, 1}},
                                {{0, 40, 690, 0, 1}},
                                {{1, 40, 1340, 1, 1}},
                                {{0, 1440, 690, 0, 1}},
                                {{1, 1040, 940, 1, 1}},
                                {{1, 440, 1340, 1, 1}},
                                {{1, 1440, 1340, 1, 1}},
                                {{1, 1840, 1340, 1, 1}},
                                {{1, 840, 1390, 0, 1}}}}),
    [](const testing::TestParamInfo<PinnedCase>& info) { return info.param.Name; });

TEST(Packing, FindsThePinwheel) {
    // Four 3000 x 2000 boards round a 1000 square fill a 5000 square only as a pinwheel.
    std::vector<PackItem> items = Copies(3000, 2000, 2);
    for (const PackItem& standing : Copies(2000, 3000, 2, 1))
        items.push_back(standing);
    items.push_back({{1000 * Mil, 1000 * Mil}, 2});
    PackSettings settings = PanelOf(5000, 5000);
    EXPECT_TRUE(Pack(items, settings).AllFit);
    settings.AllowTurns = true;
    // With turns allowed, every board is set lying, wider than tall, so the packer itself has to
    // turn two of them to form the pinwheel around the square.
    for (PackItem& item : items)
        item.Board = {std::max(item.Board.Width, item.Board.Height),
                      std::min(item.Board.Width, item.Board.Height)};
    EXPECT_TRUE(Pack(items, settings).AllFit);
}

// Cuts a bin into pieces by random straight cuts through whole pieces.
std::vector<detail::PackRect> GuillotinePieces(Random& random, std::size_t count) {
    // Starts from one whole 100 x 100 bin; each cut splits a piece in two, so the pieces always
    // tile the bin exactly.
    std::vector<detail::PackRect> pieces = {{0, 0, 100, 100}};
    while (pieces.size() < count) {
        const std::size_t at = static_cast<std::size_t>(
            random.Between(0, static_cast<std::int64_t>(pieces.size()) - 1));
        const detail::PackRect piece = pieces[at];
        // The longer side is cut, or the width on a tie.
        const bool across = piece.Width >= piece.Height;
        const std::int64_t length = across ? piece.Width : piece.Height;
        // Pieces shorter than 10 are left whole, and another piece is drawn.
        if (length < 10)
            continue;
        // The cut falls between a fifth and four fifths of the side: a side of 100 is cut at 20 to
        // 80, leaving both parts at least 20 long.
        const std::int64_t cut = random.Between(length / 5, length - length / 5);
        pieces[at] = across ? detail::PackRect{piece.X, piece.Y, cut, piece.Height}
                            : detail::PackRect{piece.X, piece.Y, piece.Width, cut};
        pieces.push_back(
            across ? detail::PackRect{piece.X + cut, piece.Y, piece.Width - cut, piece.Height}
                   : detail::PackRect{piece.X, piece.Y + cut, piece.Width, piece.Height - cut});
    }
    return pieces;
}

// The pieces tile the bin, so the search must place every one; with sizes, bounds and overlaps
// checked and the areas summing to the whole bin, the places must cover it exactly.
TEST(PackSearch, RebuildsBinsCutIntoPieces) {
    Random random(5);
    for (int bin = 0; bin < 30; ++bin) {
        const std::vector<detail::PackRect> pieces =
            GuillotinePieces(random, static_cast<std::size_t>(random.Between(4, 9)));
        std::vector<detail::PackShape> shapes;
        for (const detail::PackRect& piece : pieces) {
            const bool mayTurn = bin % 2 == 1;
            // Where turns are allowed, half the pieces come turned.
            const bool turned = mayTurn && shapes.size() % 2 == 0;
            const std::int64_t w = turned ? piece.Height : piece.Width;
            const std::int64_t h = turned ? piece.Width : piece.Height;
            // The shape fields, as read below, are the width and height, then the turned width and
            // height with the sides swapped, then whether the shape may turn.
            shapes.push_back({w, h, h, w, mayTurn});
        }
        const auto places = detail::SearchPlacesForAll(shapes, 100, 100, 20'000);
        ASSERT_TRUE(places) << "bin " << bin;
        std::int64_t area = 0;
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            const detail::PackRect& rect = (*places)[i].Rect;
            const bool turned = (*places)[i].Turned;
            EXPECT_EQ(rect.Width, turned ? shapes[i].TurnedWidth : shapes[i].Width);
            EXPECT_EQ(rect.Height, turned ? shapes[i].TurnedHeight : shapes[i].Height);
            EXPECT_TRUE(rect.X >= 0 && rect.Y >= 0 && rect.Right() <= 100 && rect.Top() <= 100);
            area += rect.Width * rect.Height;
            for (std::size_t j = 0; j < i; ++j) {
                const detail::PackRect& other = (*places)[j].Rect;
                // Strict comparisons let pieces share an edge without counting as an overlap.
                EXPECT_FALSE(rect.X < other.Right() && other.X < rect.Right() &&
                             rect.Y < other.Top() && other.Y < rect.Top())
                    << "bin " << bin << ": pieces " << i << " and " << j << " overlap";
            }
        }
        // No overlaps plus a total area of 100 x 100 means the bin is covered with nothing left
        // over.
        EXPECT_EQ(area, 100 * 100);
    }
    // One piece too many has no places, and the search says so.
    std::vector<detail::PackShape> tooMany(5, {50, 50, 50, 50, false});
    // Four 50 x 50 squares fill the bin, so a fifth has no place.
    EXPECT_FALSE(detail::SearchPlacesForAll(tooMany, 100, 100, 20'000));
}

}  // namespace
}  // namespace zb
