// The column rule case by case, and placements pinned for a job won by each part of the
// packer's portfolio.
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

// One run of a single ColumnPlacement. Make builds it afresh on each run because Place changes
// what it does next. Boards are widths and heights in mils, fed in order. Expected lines up with
// Boards: Refused, or x and y in mils and a third entry, nonzero when that board opened a column.
struct ColumnCase {
    std::string Name;
    std::function<ColumnPlacement()> Make;
    std::vector<Size> Boards;
    // The flag is stored as a Length beside the coordinates so one array type fits the case lists;
    // the test reads it as started != 0.
    std::vector<std::optional<std::array<Length, 3>>> Expected;  // x, y, started a column
};

// Lets gtest print a case parameter by its name alone.
void PrintTo(const ColumnCase& c, std::ostream* out) {
    *out << c.Name;
}

class ColumnRule : public testing::TestWithParam<ColumnCase> {};

// A refused board is skipped without changing the expectation for the next one, so each case also
// pins that a refusal leaves the column where it was.
TEST_P(ColumnRule, PlacesEveryBoardAsTheRuleSays) {
    const ColumnCase& c = GetParam();
    // Stops before Expected[i] can be read past its end when a case lists fewer expectations than
    // boards.
    ASSERT_EQ(c.Boards.size(), c.Expected.size());
    ColumnPlacement placement = c.Make();
    for (std::size_t i = 0; i < c.Boards.size(); ++i) {
        // Boards turn from mils into layout units here, while Make gives its gaps and limit in
        // whatever units its constructor takes. The cases show the order: vertical gap, horizontal
        // gap, height limit.
        const auto position = placement.Place({c.Boards[i].Width * Mil, c.Boards[i].Height * Mil});
        // A refused board must be refused, and a placed one placed; any mismatch ends the case,
        // since later positions would be meaningless.
        ASSERT_EQ(position.has_value(), c.Expected[i].has_value()) << "board " << i;
        if (!position)
            continue;
        const auto& [x, y, started] = *c.Expected[i];
        EXPECT_EQ(position->At, (Point{x * Mil, y * Mil})) << "board " << i;
        EXPECT_EQ(position->StartedColumn, started != 0) << "board " << i;
    }
}

using Place = std::optional<std::array<Length, 3>>;
// Names nullopt so the case lists read as Place or Refused.
constexpr std::nullopt_t Refused = std::nullopt;

// Trace of OpensAColumnPastTheLimit: with a vertical gap of 50, a horizontal gap of 100 and a
// limit of 600, 300x200 goes at 0 and 500x300 at 250. 200x200 would end at 800, so it opens a
// column at 500 + 100 = 600. 100x100 goes at 250 there. 50x300 would end at 700 and opens x = 600
// + 200 + 100 = 900.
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
    // One job packed in full and the exact result it must give.
    std::string Name;
    // Each row becomes count copies of that board through Copies, carrying the row's index as
    // their item.
    std::vector<std::array<std::int64_t, 3>> Rows;  // width and height in mils, copies
    PackSettings Settings;
    // The whole placement's width and height in mils, measured inside the margin.
    Size Extent;                                      // in mils
    // One entry per copy in result order: item index, position in mils, then turned and extra as 0
    // or 1. Placed is not listed because every copy is expected to be placed.
    std::vector<std::array<std::int64_t, 5>> Copies;  // item, x and y in mils, turned, extra
};

void PrintTo(const PinnedCase& c, std::ostream* out) {
    *out << c.Name;
}

// Takes every length in mils and multiplies by Mil. A nullopt width or height leaves that panel
// side unset, as the strips case does for both.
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

// Each pinned placement must first pass the general checks (no faults, all fit). Only then are the
// extent and every copy compared field by field.
TEST_P(PinnedPlacement, StaysWhereItWas) {
    const PinnedCase& c = GetParam();
    std::vector<PackItem> items;
    // Rows are expanded in order, so item indices in the expected copies count copies across rows.
    for (std::size_t row = 0; row < c.Rows.size(); ++row) {
        const auto& [width, height, count] = c.Rows[row];
        for (const PackItem& item : Copies(width, height, static_cast<int>(count), row))
            items.push_back(item);
    }
    const PackResult result = Pack(items, c.Settings);
    // Faults is checked before the exact comparison, so a broken placement is reported as a rule
    // fault and not only as a moved board.
    EXPECT_TRUE(Faults(items, c.Settings, result).empty());
    EXPECT_TRUE(result.AllFit);
    EXPECT_EQ(result.Extent, (Size{c.Extent.Width * Mil, c.Extent.Height * Mil}));
    // Stops on a count mismatch before indexing result.Copies by the expected list; with Fill this
    // count includes the extras.
    ASSERT_EQ(result.Copies.size(), c.Copies.size());
    for (std::size_t i = 0; i < c.Copies.size(); ++i) {
        const auto& [item, x, y, turned, extra] = c.Copies[i];
        // Builds the whole expected copy so the comparison covers item, placed flag, position,
        // turn and extra at once.
        const PackedCopy expected{
            static_cast<std::size_t>(item), true, {x * Mil, y * Mil}, turned != 0, extra != 0};
        // The message prints the actual position in mils, so a moved board's new place can be read
        // straight off the failure.
        EXPECT_EQ(result.Copies[i], expected)
            << "copy " << i << " at " << result.Copies[i].At.X / Mil << ", "
            << result.Copies[i].At.Y / Mil << (result.Copies[i].Turned ? " turned" : "");
    }
}

// Trace of EveryOrderAndTurn: copy 4 is the 1600x400 board turned to 400x1600 at x 1840, so its
// right edge is 2240. Less the 40 margin that is the extent's 2200. Copy 3, 500x900 turned to
// 900x500 at y 1290, ends at 1790, giving 1750. In Fill the first two copies are the job's own and
// each later one has extra set.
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
                    // With turns the portfolio fits 12; the job unturned, filled, 13.
                    PinnedCase{"Fill",
                               {{900, 600, 1}, {400, 300, 1}},
                               InMils(100, 50, 40, 2500, 1800, true, true),
                               {2400, 1700},
                               {{{0, 40, 40, 0, 0}},
                                {{1, 1040, 40, 0, 0}},
                                {{0, 1540, 40, 0, 1}},
                                {{1, 1040, 390, 0, 1}},
                                {{0, 40, 690, 0, 1}},
                                {{1, 40, 1340, 0, 1}},
                                {{0, 1540, 690, 0, 1}},
                                {{1, 1040, 740, 0, 1}},
                                {{1, 1040, 1090, 0, 1}},
                                {{1, 540, 1340, 0, 1}},
                                {{1, 1040, 1440, 0, 1}},
                                {{1, 1540, 1340, 0, 1}},
                                {{1, 2040, 1340, 0, 1}}}}),
    [](const testing::TestParamInfo<PinnedCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace zb
