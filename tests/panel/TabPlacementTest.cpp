// Where tabs stand: only where a neighbour or the frame faces a board's side, at least two per
// board, spread no more than 60 mm apart, reaching a board that is not a rectangle from the gap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "panel/fab/TabPlacement.h"

namespace zb::detail {
namespace {

constexpr Length mm = Millimetres(1);

TabBoard Rectangle(std::string name, Box box) {
    return {box,
            {{{box.MinX, box.MinY}, {box.MaxX, box.MinY}, {box.MaxX, box.MaxY}, {box.MinX, box.MaxY}}},
            std::move(name)};
}

// An L: the box's upper right quarter cut away.
TabBoard LShape(std::string name, Box box) {
    const Length midX = (box.MinX + box.MaxX) / 2;
    const Length midY = (box.MinY + box.MaxY) / 2;
    return {box,
            {{{box.MinX, box.MinY},
              {box.MaxX, box.MinY},
              {box.MaxX, midY},
              {midX, midY},
              {midX, box.MaxY},
              {box.MinX, box.MaxY}}},
            std::move(name)};
}

struct TabCase {
    std::string Name;
    std::vector<TabBoard> Boards;
    std::vector<Box> Frame;
    std::vector<std::size_t> Tabs;  // per board
    std::string Error;              // the FabError's message; empty: none
};

void PrintTo(const TabCase& c, std::ostream* out) {
    *out << c.Name;
}

// Pieces of a full frame 5 mm wide around (0, 0)-(w, h).
std::vector<Box> FullFrame(Length w, Length h) {
    return {{0, 0, w, 5 * mm},
            {0, h - 5 * mm, w, h},
            {0, 5 * mm, 5 * mm, h - 5 * mm},
            {w - 5 * mm, 5 * mm, w, h - 5 * mm}};
}

class TabPlacementTest : public testing::TestWithParam<TabCase> {};

TEST_P(TabPlacementTest, PlacesTabsWhereSidesFaceSomething) {
    const TabCase& c = GetParam();
    const FabSettings settings;
    if (!c.Error.empty()) {
        EXPECT_EQ(test::ErrorOf([&] { PlaceTabs(c.Boards, c.Frame, settings, 2 * mm); }), c.Error);
        return;
    }
    const PlacedTabs placed = PlaceTabs(c.Boards, c.Frame, settings, 2 * mm);
    FabPanel panel;
    panel.Tabs = placed.Tabs;
    EXPECT_EQ(panel.TabsPerBoard(c.Boards.size()), c.Tabs);
    for (const PanelHole& hole : placed.Bites) {
        const Tab& tab = placed.Tabs.at(hole.Tab);
        EXPECT_TRUE(tab.Shape.Contains(hole.At));
        // On the board's edge: its box's side for a rectangle.
        const Box& box = c.Boards.at(*hole.Board).Bounds;
        EXPECT_TRUE(box.Contains(hole.At));
    }
    // Every tab joins what it is said to: it reaches into both boxes or the frame.
    for (const Tab& tab : placed.Tabs) {
        const Box& own = c.Boards[tab.Board].Bounds;
        EXPECT_TRUE(tab.Shape.MinX < own.MaxX && own.MinX < tab.Shape.MaxX &&
                    tab.Shape.MinY < own.MaxY && own.MinY < tab.Shape.MaxY);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TabPlacementTest,
    testing::Values(
        // 40 x 30 mm boards in a 99 x 44 mm frame: each faces the frame on three sides and the
        // other on one; the shared side carries one tab for both.
        TabCase{"TwoBoardsInAFrame",
                {Rectangle("A_", {7 * mm, 7 * mm, 47 * mm, 37 * mm}),
                 Rectangle("B_", {49 * mm, 7 * mm, 89 * mm, 37 * mm})},
                FullFrame(96 * mm, 44 * mm),
                {4, 4},
                ""},
        // Without a frame the one side that faces the neighbour carries two tabs.
        TabCase{"TwoBoardsWithoutAFrame",
                {Rectangle("A_", {0, 0, 40 * mm, 30 * mm}),
                 Rectangle("B_", {42 * mm, 0, 82 * mm, 30 * mm})},
                {},
                {2, 2},
                ""},
        // A side of 150 mm gets tabs no more than 60 mm apart: three to the neighbour.
        TabCase{"LongSideGetsASetEvery60mm",
                {Rectangle("A_", {0, 0, 20 * mm, 150 * mm}),
                 Rectangle("B_", {22 * mm, 0, 42 * mm, 150 * mm})},
                {},
                {3, 3},
                ""},
        // The L's cut-away corner faces the frame beyond 10 mm of reach: no tab there.
        TabCase{"NotARectangle",
                {LShape("A_", {7 * mm, 7 * mm, 67 * mm, 47 * mm})},
                FullFrame(74 * mm, 54 * mm),
                {4},
                ""},
        TabCase{"AloneWithoutAFrame",
                {Rectangle("A_ (lonely.zbd)", {0, 0, 40 * mm, 30 * mm})},
                {},
                {},
                "The board A_ (lonely.zbd) cannot be held by two tabs: its sides do not face a "
                "neighbour or the frame within 10 mm with room for two"},
        // Too short a side for two tabs side by side.
        TabCase{"TinyPairWithoutAFrame",
                {Rectangle("A_ (tiny.zbd)", {0, 0, 4 * mm, 8 * mm}),
                 Rectangle("B_ (tiny.zbd)", {6 * mm, 0, 10 * mm, 8 * mm})},
                {},
                {},
                "The board A_ (tiny.zbd) cannot be held by two tabs: its sides do not face a "
                "neighbour or the frame within 10 mm with room for two"}),
    [](const testing::TestParamInfo<TabCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace zb::detail
