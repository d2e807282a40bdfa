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

#include "PackChecks.h"

namespace zb {
namespace {

using namespace zb::test;

enum class Panel { Both, None, WidthOnly, HeightOnly };

struct CheckCase {
    std::string Name;
    Panel Sides = Panel::Both;
    bool Turns = false;
    std::int64_t MarginMils = 0;
    bool Fill = false;
};

void PrintTo(const CheckCase& c, std::ostream* out) {
    *out << c.Name;
}

class PackingChecked : public testing::TestWithParam<CheckCase> {};

TEST_P(PackingChecked, EveryPlacementKeepsPanelMarginAndGaps) {
    const CheckCase& c = GetParam();
    Random random(1400);
    std::size_t allFit = 0, extras = 0;
    constexpr int Jobs = 60;
    for (int job = 0; job < Jobs; ++job) {
        const std::vector<PackItem> items = RandomJob(random, 4, 5);
        PackSettings settings;
        settings.HorizontalGap = random.Between(0, 150) * Mil;
        settings.VerticalGap = random.Between(0, 150) * Mil + 7;
        settings.Margin = c.MarginMils * Mil;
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
        EXPECT_TRUE(faults.empty()) << "job " << job << ": " << faults.front();
        allFit += result.AllFit;
        extras += result.Copies.size() - items.size();
    }
    // The checks must have met both outcomes, and filling must have filled.
    if (c.Sides == Panel::Both) {
        EXPECT_GT(allFit, 0u);
        EXPECT_LT(allFit, std::size_t{Jobs});
    } else {
        EXPECT_EQ(allFit, std::size_t{Jobs});
    }
    EXPECT_EQ(extras > 0, c.Fill && c.Sides == Panel::Both);
}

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
    auto columnRuleFits = [&](const std::vector<PackItem>& items, bool turned) {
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
        if (!columnRuleFits(items, false) && !(turns && columnRuleFits(items, true)))
            continue;
        ++columnFits;
        EXPECT_TRUE(Pack(items, settings).AllFit) << "job " << job;
    }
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
        EXPECT_EQ(Pack(copy, settings), first) << "job " << job;
    }
}

TEST(Packing, EmptyJobFitsInNothing) {
    const PackResult result = Pack({}, PanelOf(1000, 1000));
    EXPECT_TRUE(result.AllFit);
    EXPECT_TRUE(result.Copies.empty());
    EXPECT_EQ(result.Extent, Size{});
}

TEST(Packing, GapsAreKeptToTheUnit) {
    // Side by side with exactly the horizontal gap: both fit; one unit less and only one does.
    PackSettings settings = PanelOf(0, 1000);
    settings.HorizontalGap = 100 * Mil;
    settings.VerticalGap = 900 * Mil;
    settings.PanelWidth = 2100 * Mil;
    EXPECT_TRUE(Pack(Copies(1000, 1000, 2), settings).AllFit);
    *settings.PanelWidth -= 1;
    const PackResult tight = Pack(Copies(1000, 1000, 2), settings);
    EXPECT_FALSE(tight.AllFit);
    EXPECT_EQ(tight.PlacedCount, 1u);
    // One above the other the vertical gap counts, not the horizontal one.
    settings.PanelWidth = 1000 * Mil;
    settings.PanelHeight = 2900 * Mil;
    const PackResult stacked = Pack(Copies(1000, 1000, 2), settings);
    EXPECT_TRUE(stacked.AllFit);
    EXPECT_EQ(stacked.Extent.Height, 2900 * Mil);
}

TEST(Packing, MarginKeepsBoardsOffTheEdges) {
    PackSettings settings = PanelOf(1200, 1200);
    settings.Margin = 100 * Mil;
    const PackResult result = Pack(Copies(1000, 1000, 1), settings);
    ASSERT_TRUE(result.AllFit);
    EXPECT_EQ(result.Copies[0].At, (Point{100 * Mil, 100 * Mil}));
    EXPECT_EQ(result.Extent.Width, 1000 * Mil);
    settings.Margin += 1;
    EXPECT_FALSE(Pack(Copies(1000, 1000, 1), settings).AllFit);
}

TEST(Packing, SaysWhichCopiesDoNotFit) {
    // The second row's board is too large either way round; the third fits only turned.
    std::vector<PackItem> items = Copies(500, 500, 2, 0);
    items.push_back({{2500 * Mil, 2100 * Mil}, 1});
    items.push_back({{600 * Mil, 1900 * Mil}, 2});
    PackSettings settings = PanelOf(2000, 1200);
    const PackResult result = Pack(items, settings);
    EXPECT_FALSE(result.AllFit);
    EXPECT_EQ(result.PlacedCount, 2u);
    EXPECT_FALSE(result.Copies[2].Placed);
    EXPECT_FALSE(result.Copies[3].Placed);

    settings.AllowTurns = true;
    const PackResult turned = Pack(items, settings);
    EXPECT_EQ(turned.PlacedCount, 3u);
    EXPECT_FALSE(turned.Copies[2].Placed);
    EXPECT_TRUE(turned.Copies[3].Placed);
    EXPECT_TRUE(turned.Copies[3].Turned);
}

TEST(Packing, WithoutPanelThePlacementIsTight) {
    // Four squares: without a panel size the box of two by two, not a row as long and as
    // large; a width limit alike.
    PackSettings settings;
    const PackResult row = Pack(Copies(1000, 1000, 4), settings);
    EXPECT_EQ(row.Extent, (Size{2000 * Mil, 2000 * Mil}));
    settings.PanelWidth = 2500 * Mil;
    const PackResult square = Pack(Copies(1000, 1000, 4), settings);
    EXPECT_EQ(square.Extent, (Size{2000 * Mil, 2000 * Mil}));
    // Turned, two 1000 x 2000 boards and a 2000 x 1000 one make a 3000 x 2000 block.
    std::vector<PackItem> items = Copies(1000, 2000, 2);
    items.push_back({{2000 * Mil, 1000 * Mil}, 1});
    settings = {};
    settings.AllowTurns = true;
    const PackResult block = Pack(items, settings);
    EXPECT_EQ(__int128{block.Extent.Width} * block.Extent.Height, __int128{6000000} * Mil * Mil);
}

TEST(Packing, FillingTakesTheRowsInTurnUntilNoneFits) {
    PackSettings settings = PanelOf(1000, 1000);
    settings.Fill = true;
    const PackResult grid = Pack(Copies(250, 250, 2), settings);
    ASSERT_EQ(grid.Copies.size(), 16u);
    EXPECT_EQ(grid.PlacedCount, 16u);
    for (std::size_t i = 2; i < grid.Copies.size(); ++i)
        EXPECT_TRUE(grid.Copies[i].Extra && grid.Copies[i].Item == 0);

    // A 600 board leaves room for no second one: only the small row goes on.
    std::vector<PackItem> items = Copies(600, 600, 1, 0);
    items.push_back({{200 * Mil, 200 * Mil}, 1});
    const PackResult mixed = Pack(items, settings);
    ASSERT_GT(mixed.Copies.size(), 2u);
    for (std::size_t i = 2; i < mixed.Copies.size(); ++i)
        EXPECT_EQ(mixed.Copies[i].Item, 1u);
    EXPECT_TRUE(Faults(items, settings, mixed).empty());

    // Nothing is added to a job that does not fit, nor without a panel.
    EXPECT_EQ(Pack(Copies(600, 600, 2), settings).Copies.size(), 2u);
    settings.PanelHeight.reset();
    EXPECT_EQ(Pack(Copies(250, 250, 2), settings).Copies.size(), 2u);
}

// Without a panel size the packer chooses the panel's shape: at most twice as long as wide
// wherever the boards allow, else the squarest, and only then the smallest.
TEST(Packing, WithoutPanelSizeThePanelIsCompact) {
    struct CompactCase {
        const char* Name;
        std::vector<PackItem> Items;
        std::int64_t GapMils = 0;
        bool Turns = false;
        double MostRatio = 2.0;  // of the longer side to the shorter
    };
    std::vector<PackItem> mixed = Copies(600, 100, 5, 0);
    for (const PackItem& item : Copies(150, 400, 7, 1))
        mixed.push_back(item);
    const std::vector<CompactCase> cases = {
        // 20 x 15 mm: a strip of one column was the smallest box.
        {"ThirtySmallBoards", Copies(787, 591, 30), 100},
        {"AHundredSmallBoards", Copies(787, 591, 100), 100},
        {"AHundredTurning", Copies(787, 591, 100), 100, true},
        // Stacked 5 : 1, the squarest they can be; side by side 20 : 1.
        {"TwoLongBoards", Copies(1000, 100, 2), 0, false, 5.0},
        {"MixedRows", mixed, 50, true},
        // One board of 10 : 1 can only be its own box.
        {"OneLongBoard", Copies(1000, 100, 1), 0, false, 10.0},
    };
    for (const CompactCase& c : cases) {
        PackSettings settings;
        settings.HorizontalGap = settings.VerticalGap = c.GapMils * Mil;
        settings.AllowTurns = c.Turns;
        const PackResult packed = Pack(c.Items, settings);
        EXPECT_TRUE(packed.AllFit) << c.Name;
        EXPECT_EQ(Faults(c.Items, settings, packed), std::vector<std::string>{}) << c.Name;
        const auto [shorter, longer] = std::minmax(packed.Extent.Width, packed.Extent.Height);
        EXPECT_LE(static_cast<double>(longer), c.MostRatio * static_cast<double>(shorter))
            << c.Name << ": " << packed.Extent.Width / Mil << " x " << packed.Extent.Height / Mil;
    }
}

// Allowing turns never places fewer boards: each case placed fewer with turns and filling.
TEST(Packing, TurnsNeverCostABoard) {
    struct TurnCase {
        std::int64_t PanelWidth, PanelHeight, Gap;
        std::vector<PackItem> Items;
        std::size_t Placed;  // without turns
    };
    std::vector<PackItem> two = Copies(260, 182, 1, 0);
    two.push_back({{181 * Mil, 132 * Mil}, 1});
    const std::vector<TurnCase> cases = {
        {1333, 1749, 0, Copies(661, 689, 1), 4},
        {785, 1062, 100, Copies(300, 409, 1), 4},
        {1488, 1489, 0, Copies(231, 211, 1), 42},
        {853, 1152, 100, two, 13},
    };
    for (const TurnCase& c : cases) {
        PackSettings settings = PanelOf(c.PanelWidth, c.PanelHeight, c.Gap);
        settings.Fill = true;
        EXPECT_EQ(Pack(c.Items, settings).PlacedCount, c.Placed) << c.PanelWidth;
        settings.AllowTurns = true;
        const PackResult turned = Pack(c.Items, settings);
        EXPECT_GE(turned.PlacedCount, c.Placed) << c.PanelWidth;
        EXPECT_EQ(Faults(c.Items, settings, turned), std::vector<std::string>{}) << c.PanelWidth;
    }
}

// A board of no area fits the same space again and again: filling stops all the same.
TEST(Packing, FillingSkipsABoardOfNoArea) {
    PackSettings settings = PanelOf(1000, 1000);
    settings.Fill = true;
    std::vector<PackItem> items = {{{0, 300 * Mil}, 0}, {{400 * Mil, 400 * Mil}, 1}};
    const PackResult filled = Pack(items, settings);
    EXPECT_EQ(filled.PlacedCount, 5u);  // both, and three more of the square
    for (std::size_t i = 2; i < filled.Copies.size(); ++i)
        EXPECT_EQ(filled.Copies[i].Item, 1u);
}

TEST(Packing, RejectsLengthsOutOfRange) {
    PackSettings settings = PanelOf(1000, 1000);
    settings.Margin = -1;
    EXPECT_THROW(Pack(Copies(100, 100, 1), settings), std::invalid_argument);
    EXPECT_THROW(Pack({{{-1, 5}, 0}}, PanelOf(1000, 1000)), std::invalid_argument);
    settings.Margin = 0;
    settings.HorizontalGap = INT64_MAX;
    EXPECT_THROW(Pack(Copies(100, 100, 1), settings), std::invalid_argument);
}

// Each length at the ceiling passes; one unit more, or below zero, it is refused.
TEST(Packing, ChecksEveryLengthAgainstTheOneRange) {
    using Setter = std::function<void(PackSettings&, std::vector<PackItem>&, Length)>;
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
        for (const Length length : {Length{0}, MaxPanelLength, MaxPanelLength + 1, Length{-1}}) {
            PackSettings settings;
            std::vector<PackItem> items = Copies(100, 100, 1);
            c.Set(settings, items, length);
            const bool valid = length >= 0 && length <= MaxPanelLength;
            EXPECT_EQ(ValidLength(length), valid) << length;
            EXPECT_EQ(ValidLengths(settings), valid || !c.OfSettings) << c.Name << " " << length;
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
TEST(Packing, FindsThePinwheel) {
    // Four 3000 x 2000 boards round a 1000 square fill a 5000 square only as a pinwheel.
    std::vector<PackItem> items = Copies(3000, 2000, 2);
    for (const PackItem& standing : Copies(2000, 3000, 2, 1))
        items.push_back(standing);
    items.push_back({{1000 * Mil, 1000 * Mil}, 2});
    PackSettings settings = PanelOf(5000, 5000);
    EXPECT_TRUE(Pack(items, settings).AllFit);
    settings.AllowTurns = true;
    for (PackItem& item : items)
        item.Board = {std::max(item.Board.Width, item.Board.Height),
                      std::min(item.Board.Width, item.Board.Height)};
    EXPECT_TRUE(Pack(items, settings).AllFit);
}

// Cuts a bin into pieces by random straight cuts through whole pieces.
std::vector<detail::PackRect> GuillotinePieces(Random& random, std::size_t count) {
    std::vector<detail::PackRect> pieces = {{0, 0, 100, 100}};
    while (pieces.size() < count) {
        const std::size_t at = static_cast<std::size_t>(
            random.Between(0, static_cast<std::int64_t>(pieces.size()) - 1));
        const detail::PackRect piece = pieces[at];
        const bool across = piece.Width >= piece.Height;
        const std::int64_t length = across ? piece.Width : piece.Height;
        if (length < 10)
            continue;
        const std::int64_t cut = random.Between(length / 5, length - length / 5);
        pieces[at] = across ? detail::PackRect{piece.X, piece.Y, cut, piece.Height}
                            : detail::PackRect{piece.X, piece.Y, piece.Width, cut};
        pieces.push_back(
            across ? detail::PackRect{piece.X + cut, piece.Y, piece.Width - cut, piece.Height}
                   : detail::PackRect{piece.X, piece.Y + cut, piece.Width, piece.Height - cut});
    }
    return pieces;
}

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
                EXPECT_FALSE(rect.X < other.Right() && other.X < rect.Right() &&
                             rect.Y < other.Top() && other.Y < rect.Top())
                    << "bin " << bin << ": pieces " << i << " and " << j << " overlap";
            }
        }
        EXPECT_EQ(area, 100 * 100);
    }
    // One piece too many has no places, and the search says so.
    std::vector<detail::PackShape> tooMany(5, {50, 50, 50, 50, false});
    EXPECT_FALSE(detail::SearchPlacesForAll(tooMany, 100, 100, 20'000));
}

}  // namespace
}  // namespace zb