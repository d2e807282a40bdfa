// Where tabs may not go and how their bites follow the edge: clear of copper, holes and parts,
// never under a part that overhangs the edge, never over a notch or beside one so close that a
// router cannot cut the slot, bites at the pitch measured along slanted and curved edges and set
// into the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "panel/fab/TabPlacement.h"

namespace zb::detail {
namespace {

constexpr Length mm = Millimetres(1);
constexpr Length Gap = 2 * mm;

std::vector<Box> FullFrame(Length w, Length h) {
    return {{0, 0, w, 5 * mm},
            {0, h - 5 * mm, w, h},
            {0, 5 * mm, 5 * mm, h - 5 * mm},
            {w - 5 * mm, 5 * mm, w, h - 5 * mm}};
}

Box BoundsOf(const Ring& ring) {
    Box box;
    for (const Point p : ring)
        box.Include(p);
    return box;
}

TabBoard BoardOf(Ring ring, std::vector<KeepOut> keepOuts = {}) {
    const Box box = BoundsOf(ring);
    return {box,
            {std::move(ring)},
            "A_ (fixture.zbd)",
            std::make_shared<const std::vector<KeepOut>>(std::move(keepOuts)),
            {}};
}

Ring BoxRing(const Box& b) {
    return {{b.MinX, b.MinY}, {b.MaxX, b.MinY}, {b.MaxX, b.MaxY}, {b.MinX, b.MaxY}};
}

KeepOut KeepOutBox(KeepOutKind kind, const Box& b) {
    return {kind, BoxRing(b), b};
}

// The distance between a box and a circle's rim; negative where they overlap.
double BoxToCircle(const Box& b, Point c, Length diameter) {
    const double dx = double(std::max({b.MinX - c.X, Length{0}, c.X - b.MaxX}));
    const double dy = double(std::max({b.MinY - c.Y, Length{0}, c.Y - b.MaxY}));
    return std::hypot(dx, dy) - double(diameter) / 2;
}

double BoxToBox(const Box& a, const Box& b) {
    const double dx = double(std::max({a.MinX - b.MaxX, Length{0}, b.MinX - a.MaxX}));
    const double dy = double(std::max({a.MinY - b.MaxY, Length{0}, b.MinY - a.MaxY}));
    return std::hypot(dx, dy);
}

// The part of a tab beyond the side of the board's box it stands on.
Box OffTheBoard(Box tab, const Box& board) {
    if (tab.MaxX > board.MaxX)
        tab.MinX = std::max(tab.MinX, board.MaxX);
    if (tab.MinX < board.MinX)
        tab.MaxX = std::min(tab.MaxX, board.MinX);
    if (tab.MaxY > board.MaxY)
        tab.MinY = std::max(tab.MinY, board.MaxY);
    if (tab.MinY < board.MinY)
        tab.MaxY = std::min(tab.MaxY, board.MinY);
    return tab;
}

// A 40 x 30 mm board in a full frame, with a pad 0.1 mm inside the middle of each side, where
// its tab would stand, and one on a second layer's copper (a trace) at the left.
std::vector<KeepOut> PadsAtTheEdges() {
    return {KeepOutBox(KeepOutKind::Pad, {46 * mm, 21 * mm, 46 * mm + 9 * mm / 10, 23 * mm}),
            KeepOutBox(KeepOutKind::Pad, {26 * mm, 36 * mm, 28 * mm, 36 * mm + 9 * mm / 10}),
            KeepOutBox(KeepOutKind::Pad, {26 * mm, 7 * mm + mm / 10, 28 * mm, 8 * mm}),
            KeepOutBox(KeepOutKind::Trace, {7 * mm + mm / 10, 15 * mm, 9 * mm, 29 * mm})};
}

class TabClearanceTest : public testing::TestWithParam<Length> {};

// Every tab and every bite keeps the clearance from every keep-out, yet the board keeps a tab on
// each side: they slid along it, and the plan hears what moved them.
TEST_P(TabClearanceTest, TabsAndBitesKeepTheClearanceAndSlide) {
    FabSettings settings;
    settings.TabClearance = GetParam();
    const std::vector<KeepOut> keepOuts = PadsAtTheEdges();
    const std::vector<TabBoard> boards{
        BoardOf(BoxRing({7 * mm, 7 * mm, 47 * mm, 37 * mm}), keepOuts)};
    const PlacedTabs placed = PlaceTabs(boards, FullFrame(54 * mm, 44 * mm), settings, Gap);
    EXPECT_EQ(placed.Tabs.size(), 4u);
    EXPECT_EQ(placed.Moved.size(), 4u);
    for (const KeepOut& k : keepOuts) {
        // The tab's bridge, off the board, and its bites' centres, where the board breaks off.
        for (const Tab& tab : placed.Tabs)
            EXPECT_GE(BoxToBox(OffTheBoard(tab.Shape, boards[0].Bounds), k.Bounds),
                      double(settings.TabClearance) - 1);
        for (const PanelHole& bite : placed.Bites)
            EXPECT_GE(BoxToCircle(k.Bounds, bite.At, 0), double(settings.TabClearance) - 1);
    }
    for (const MovedTab& moved : placed.Moved)
        EXPECT_FALSE(moved.Dropped) << moved.Side;
}

INSTANTIATE_TEST_SUITE_P(Clearances, TabClearanceTest, testing::Values(mm / 2, mm, 2 * mm));

// A connector whose body overhangs the right side by 1 mm over 14 mm of it: no tab stands
// anywhere along that stretch (nor within the clearance of it), though the side has room beside.
TEST(TabOverhangTest, NoTabUnderAPartThatOverhangsTheEdge) {
    const Box body{41 * mm, 12 * mm, 48 * mm, 26 * mm};
    const std::vector<TabBoard> boards{BoardOf(BoxRing({7 * mm, 7 * mm, 47 * mm, 37 * mm}),
                                               {KeepOutBox(KeepOutKind::Part, body)})};
    const PlacedTabs placed = PlaceTabs(boards, FullFrame(54 * mm, 44 * mm), FabSettings{}, Gap);
    std::size_t right = 0;
    for (const Tab& tab : placed.Tabs) {
        if (tab.Shape.MaxX < 48 * mm)
            continue;
        ++right;
        EXPECT_TRUE(tab.Shape.MinY >= body.MaxY + mm || tab.Shape.MaxY <= body.MinY - mm)
            << tab.Shape.MinY << " " << tab.Shape.MaxY;
    }
    EXPECT_EQ(right, 1u);
    ASSERT_EQ(placed.Moved.size(), 1u);
    EXPECT_EQ(placed.Moved[0].Side, "right");
    EXPECT_EQ(placed.Moved[0].Kind, KeepOutKind::Part);
}

// A board with a copper area poured right to its edges cannot be held: the run stops naming the
// board, the side, what is in the way and the option to try. Poured back by more than the
// bites' inset, the area leaves room.
TEST(TabOverhangTest, ABoardWithCopperAllRoundStopsNamingWhatIsInTheWay) {
    const Ring ring = BoxRing({7 * mm, 7 * mm, 47 * mm, 37 * mm});
    const std::vector<TabBoard> boards{
        BoardOf(ring, {KeepOutBox(KeepOutKind::Area, {7 * mm, 7 * mm, 47 * mm, 37 * mm})})};
    const std::vector<TabBoard> pouredBack{
        BoardOf(ring, {KeepOutBox(KeepOutKind::Area, {7 * mm + mm / 2, 7 * mm + mm / 2,
                                                      47 * mm - mm / 2, 37 * mm - mm / 2})})};
    EXPECT_EQ(PlaceTabs(pouredBack, FullFrame(54 * mm, 44 * mm), FabSettings{}, Gap).Tabs.size(),
              4u);
    EXPECT_EQ(
        test::ErrorOf([&] { PlaceTabs(boards, FullFrame(54 * mm, 44 * mm), FabSettings{}, Gap); }),
        "The board A_ (fixture.zbd) cannot be held by two tabs: a copper area at (27.000, "
        "22.000) mm on the left side is within the tab clearance of 1.000 mm");
}

struct NotchCase {
    std::string Name;
    Length Width;  // along the top side
    Length Depth;
};

void PrintTo(const NotchCase& c, std::ostream* out) {
    *out << c.Name;
}

class TabNotchTest : public testing::TestWithParam<NotchCase> {};

// A notch in the middle of the top side of a 40 x 30 mm board: no tab fills it, none stands in
// it leaving slots narrower than the router at its sides; the side's tab goes beside it.
TEST_P(TabNotchTest, NoTabFillsANotchOrLeavesASliverInIt) {
    const NotchCase& c = GetParam();
    const Length from = 27 * mm - c.Width / 2, to = 27 * mm + c.Width / 2;
    const Ring ring{{7 * mm, 7 * mm}, {47 * mm, 7 * mm},       {47 * mm, 37 * mm},
                    {to, 37 * mm},    {to, 37 * mm - c.Depth}, {from, 37 * mm - c.Depth},
                    {from, 37 * mm},  {7 * mm, 37 * mm}};
    const PlacedTabs placed =
        PlaceTabs({BoardOf(ring)}, FullFrame(54 * mm, 44 * mm), FabSettings{}, Gap);
    std::size_t top = 0;
    for (const Tab& tab : placed.Tabs) {
        if (tab.Shape.MaxY < 37 * mm + mm)
            continue;
        ++top;
        EXPECT_TRUE(tab.Shape.MaxX <= from || tab.Shape.MinX >= to)
            << tab.Shape.MinX << " " << tab.Shape.MaxX;
        // Its face stays on the side, reaching in no further than over its bites: nothing of
        // the notch under it.
        EXPECT_GE(tab.Shape.MinY, 37 * mm - mm);
    }
    EXPECT_GE(top, 1u);
}

INSTANTIATE_TEST_SUITE_P(Notches, TabNotchTest,
                         testing::Values(NotchCase{"Keying3x4", 3 * mm, 4 * mm},
                                         NotchCase{"Slot6x3", 6 * mm, 3 * mm}),
                         [](const auto& info) { return info.param.Name; });

// Boards of one box, plain and with the notch, and a copy of the notched one moved by an odd
// amount: what one board's edge takes is never taken for another's, and a copy keeps to its own
// notch wherever it stands.
TEST(TabNotchTest, CopiesAndLookAlikesEachKeepToTheirOwnEdge) {
    const auto notched = [](Length x0, bool notch) {
        const Length from = x0 + 17 * mm, to = x0 + 23 * mm, top = 37 * mm;
        if (!notch)
            return Ring{{x0, 7 * mm}, {x0 + 40 * mm, 7 * mm}, {x0 + 40 * mm, top}, {x0, top}};
        return Ring{{x0, 7 * mm},       {x0 + 40 * mm, 7 * mm}, {x0 + 40 * mm, top}, {to, top},
                    {to, top - 3 * mm}, {from, top - 3 * mm},   {from, top},         {x0, top}};
    };
    const Length odd = 49 * mm + 42 * mm + mm / 10;
    const std::vector<TabBoard> boards{BoardOf(notched(7 * mm, false)),
                                       BoardOf(notched(49 * mm, true)),
                                       BoardOf(notched(odd, true))};
    const PlacedTabs placed =
        PlaceTabs(boards, FullFrame(odd + 47 * mm, 44 * mm), FabSettings{}, Gap);
    std::vector<std::size_t> top(boards.size());
    for (const Tab& tab : placed.Tabs) {
        if (tab.Shape.MaxY < 37 * mm + mm)
            continue;
        ++top[tab.Board];
        const Length x0 = boards[tab.Board].Bounds.MinX;
        if (tab.Board > 0) {
            EXPECT_TRUE(tab.Shape.MaxX <= x0 + 17 * mm || tab.Shape.MinX >= x0 + 23 * mm)
                << tab.Board << ": " << tab.Shape.MinX << " " << tab.Shape.MaxX;
        }
    }
    // The plain board's top tab stands over where the others have their notch.
    const bool overNotch = std::any_of(placed.Tabs.begin(), placed.Tabs.end(), [](const Tab& t) {
        return t.Board == 0 && t.Shape.MaxY > 38 * mm && t.Shape.MinX < 30 * mm &&
               t.Shape.MaxX > 24 * mm;
    });
    EXPECT_TRUE(overNotch);
    EXPECT_GE(top[0], 1u);
    EXPECT_GE(top[1], 1u);
    EXPECT_EQ(top[1], top[2]);
}

// Three boards of one outline: the first and third share a drawing (the third a copy moved by
// an odd amount) with a pad at the middle of the top side; the second has a drawing of its own
// with nothing on it. The copies' top tabs keep clear of their own pad, wherever the copy stands;
// the second board's stands where the others have theirs.
TEST(TabClearanceCopiesTest, EachCopyKeepsClearOfItsOwnDrawing) {
    const Length odd = 84 * mm + mm / 10;
    const Box pad{25 * mm, 35 * mm, 29 * mm, 37 * mm};
    const auto padded = std::make_shared<const std::vector<KeepOut>>(
        std::vector<KeepOut>{KeepOutBox(KeepOutKind::Pad, pad)});
    const auto copyAt = [&](Length dx, std::shared_ptr<const std::vector<KeepOut>> drawing) {
        TabBoard board = BoardOf(BoxRing({7 * mm + dx, 7 * mm, 47 * mm + dx, 37 * mm}));
        board.KeepOuts = std::move(drawing);
        board.Offset = {dx, 0};
        return board;
    };
    const std::vector<TabBoard> boards{
        copyAt(0, padded), copyAt(42 * mm, std::make_shared<const std::vector<KeepOut>>()),
        copyAt(odd, padded)};
    const FabSettings settings;
    const PlacedTabs placed = PlaceTabs(boards, FullFrame(odd + 54 * mm, 44 * mm), settings, Gap);
    std::vector<bool> overPad(boards.size(), false);
    for (const Tab& tab : placed.Tabs) {
        if (tab.Shape.MaxY < 37 * mm + mm)
            continue;
        const Length dx = boards[tab.Board].Offset.X;
        overPad[tab.Board] =
            overPad[tab.Board] || (tab.Shape.MinX < pad.MaxX + dx + settings.TabClearance &&
                                   tab.Shape.MaxX > pad.MinX + dx - settings.TabClearance);
    }
    EXPECT_EQ(overPad, (std::vector<bool>{false, true, false}));
}

// The distance of a point from the segment a-b, and on which hand of it (positive: left of the
// way from a to b).
double SignedToLine(Point p, Point a, Point b) {
    const double dx = double(b.X - a.X), dy = double(b.Y - a.Y);
    return (dx * double(p.Y - a.Y) - dy * double(p.X - a.X)) / std::hypot(dx, dy);
}

// The bites of each tab in order: consecutive ones `pitch` apart measured along the edge.
std::vector<std::vector<Point>> BitesPerTab(const PlacedTabs& placed) {
    std::vector<std::vector<Point>> per(placed.Tabs.size());
    for (const PanelHole& bite : placed.Bites)
        per.at(bite.Tab).push_back(bite.At);
    return per;
}

// A right triangle whose long side slants at 37 degrees to the top of its box: the tabs there
// get bites 1 mm apart along it, each 0.25 mm inside it, not 1 mm apart across the box.
TEST(TabBitesTest, BitesFollowASlantedEdgeAtThePitchAndInset) {
    const Point a{47 * mm, 7 * mm}, b{7 * mm, 37 * mm};
    const Ring ring{{7 * mm, 7 * mm}, a, b};
    const FabSettings settings;
    const PlacedTabs placed =
        PlaceTabs({BoardOf(ring)}, FullFrame(54 * mm, 44 * mm), settings, Gap);
    std::size_t slanted = 0;
    for (const std::vector<Point>& bites : BitesPerTab(placed)) {
        if (bites.empty() || std::abs(SignedToLine(bites[0], a, b)) > 2 * mm)
            continue;
        ++slanted;
        ASSERT_GE(bites.size(), 3u);
        for (std::size_t k = 0; k < bites.size(); ++k) {
            // Inside: the triangle lies on the left of the way from a to b.
            EXPECT_NEAR(SignedToLine(bites[k], a, b), double(settings.BiteInset), 2.0);
            if (k > 0) {
                EXPECT_NEAR(std::hypot(double(bites[k].X - bites[k - 1].X),
                                       double(bites[k].Y - bites[k - 1].Y)),
                            double(settings.Bites->Pitch), 2.0);
            }
        }
    }
    EXPECT_GE(slanted, 1u);
}

// A round board of 30 mm: every bite 0.25 mm inside the rim, consecutive ones 1 mm apart along
// the rim.
TEST(TabBitesTest, BitesFollowACurvedEdgeAtThePitchAndInset) {
    const Point centre{22 * mm, 22 * mm};
    const double radius = double(15 * mm);
    Ring ring;
    for (int k = 0; k < 720; ++k) {
        const double a = k * std::numbers::pi / 360;
        ring.push_back({centre.X + std::llround(radius * std::cos(a)),
                        centre.Y + std::llround(radius * std::sin(a))});
    }
    const FabSettings settings;
    const PlacedTabs placed =
        PlaceTabs({BoardOf(ring)}, FullFrame(44 * mm, 44 * mm), settings, Gap);
    ASSERT_GE(placed.Tabs.size(), 2u);
    for (const std::vector<Point>& bites : BitesPerTab(placed)) {
        ASSERT_GE(bites.size(), 3u);
        for (std::size_t k = 0; k < bites.size(); ++k) {
            const double r =
                std::hypot(double(bites[k].X - centre.X), double(bites[k].Y - centre.Y));
            // The rim's corners lie on the circle, its sides up to 0.2 um inside.
            EXPECT_NEAR(radius - r, double(settings.BiteInset), 1000.0);
            if (k > 0) {
                const double turn = std::remainder(
                    std::atan2(double(bites[k].Y - centre.Y), double(bites[k].X - centre.X)) -
                        std::atan2(double(bites[k - 1].Y - centre.Y),
                                   double(bites[k - 1].X - centre.X)),
                    2 * std::numbers::pi);
                EXPECT_NEAR(std::abs(turn) * radius, double(settings.Bites->Pitch), 1000.0);
            }
        }
    }
}

}  // namespace
}  // namespace zb::detail
