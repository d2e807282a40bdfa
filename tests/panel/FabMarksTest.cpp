// Where the fab panel's frame and marks stand: a frame that fills a larger panel around the
// centred boards, fiducials and tooling holes where machines look for them in every frame kind,
// and a label measured as the layout program's font draws it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "TestSupport.h"
#include "combine/PanelPlan.h"
#include "panel/fab/FabLayout.h"
#include "panel/fab/FabLines.h"
#include "panel/fab/FabPanel.h"

namespace zb {
namespace {

constexpr Length mm = Millimetres(1);

// The demo job: six copies of three boards, two of them turned.
test::RowTable DemoJob() {
    const std::string dir = std::string(ZB_EXAMPLES) + "/";
    test::RowTable rows;
    rows.rows = {{dir + "led-blinker.zbd", "0", "2"},
                 {dir + "sensor-breakout.zbd", "90", "3"},
                 {dir + "usb-power.zbd", "180", "1"}};
    return rows;
}

struct Built {
    PanelPlan Plan;
    FabPanel Panel;
};

Built BuildFab(const FabSettings& fab, std::optional<Size> panel = std::nullopt,
               FabWording wording = FabWording::CommandLine) {
    CombineSettings settings;
    if (panel) {
        settings.Pack.emplace();
        settings.Pack->PanelWidth = panel->Width;
        settings.Pack->PanelHeight = panel->Height;
    }
    const CombineSettings run = FabCombineSettings(settings, fab);
    Built built{MakePanelPlan(DemoJob(), run), {}};
    built.Panel = MakeFabPanel(built.Plan, run, fab, wording);
    return built;
}

Box BlockOf(const PanelPlan& plan) {
    Box block = plan.Boards.front().Bounds;
    for (const PlannedBoard& board : plan.Boards) {
        block.MinX = std::min(block.MinX, board.Bounds.MinX);
        block.MinY = std::min(block.MinY, board.Bounds.MinY);
        block.MaxX = std::max(block.MaxX, board.Bounds.MaxX);
        block.MaxY = std::max(block.MaxY, board.Bounds.MaxY);
    }
    return block;
}

// The nearest of the panel's four outer sides.
Length ToOuterEdge(const Box& outer, Point p) {
    return std::min({p.X - outer.MinX, outer.MaxX - p.X, p.Y - outer.MinY, outer.MaxY - p.Y});
}
// Along the rail from the nearest corner: the larger of the two distances to it.
Length AlongFromCorner(const Box& outer, Point p) {
    return std::max(std::min(p.X - outer.MinX, outer.MaxX - p.X),
                    std::min(p.Y - outer.MinY, outer.MaxY - p.Y));
}
bool OnAFramePiece(const FabPanel& panel, Point p, Length radius) {
    return std::any_of(panel.Frame.begin(), panel.Frame.end(), [&](const Box& piece) {
        return p.X - radius >= piece.MinX && p.X + radius <= piece.MaxX &&
               p.Y - radius >= piece.MinY && p.Y + radius <= piece.MaxY;
    });
}

struct MarksCase {
    const char* Name;
    FrameKind Frame;
    std::optional<Size> Panel;
    Length FrameWidth = 5 * mm;
    Length ToolingOffset = Millimetres(3) / 2;
    Length FiducialOffset = 3 * mm;
};

void PrintTo(const MarksCase& c, std::ostream* out) {
    *out << c.Name;
}

class FabMarksTest : public testing::TestWithParam<MarksCase> {};

// Clamps hold about 3 mm of the panel's edge; a fixture's pins stand off its corners.
TEST_P(FabMarksTest, StandWhereMachinesLook) {
    const MarksCase& c = GetParam();
    FabSettings fab;
    fab.Frame = c.Frame;
    fab.FrameWidth = c.FrameWidth;
    fab.ToolingOffset = c.ToolingOffset;
    fab.FiducialOffset = c.FiducialOffset;
    const FabPanel panel = BuildFab(fab, c.Panel).Panel;
    const Box& outer = panel.Outer;
    ASSERT_EQ(panel.ToolingHoles.size(), 3u);
    ASSERT_EQ(panel.Fiducials.size(), 3u);
    for (const PanelHole& hole : panel.ToolingHoles) {
        const Length r = hole.Drill / 2;
        EXPECT_EQ(ToOuterEdge(outer, hole.At) - r, c.ToolingOffset)
            << hole.At.X << " " << hole.At.Y;
        EXPECT_GE(AlongFromCorner(outer, hole.At) - r, 5 * mm);
        EXPECT_TRUE(OnAFramePiece(panel, hole.At, r + mm / 4));
    }
    for (const Point at : panel.Fiducials) {
        EXPECT_EQ(ToOuterEdge(outer, at) - fab.Fiducials->Copper / 2, c.FiducialOffset)
            << at.X << " " << at.Y;
        EXPECT_TRUE(OnAFramePiece(panel, at, fab.Fiducials->Opening / 2 + mm / 4));
        for (const PanelHole& hole : panel.ToolingHoles)
            EXPECT_GT(std::hypot(double(at.X - hole.At.X), double(at.Y - hole.At.Y)),
                      double(hole.Drill / 2 + fab.Fiducials->Opening / 2));
    }
    // No half turn or mirror maps them onto themselves: the panel goes in one way only.
    const auto mapped = [&](auto map) {
        return std::all_of(panel.Fiducials.begin(), panel.Fiducials.end(), [&](Point p) {
            return std::find(panel.Fiducials.begin(), panel.Fiducials.end(), map(p)) !=
                   panel.Fiducials.end();
        });
    };
    const Length sx = outer.MinX + outer.MaxX, sy = outer.MinY + outer.MaxY;
    EXPECT_FALSE(mapped([&](Point p) { return Point{sx - p.X, sy - p.Y}; }));
    EXPECT_FALSE(mapped([&](Point p) { return Point{sx - p.X, p.Y}; }));
    EXPECT_FALSE(mapped([&](Point p) { return Point{p.X, sy - p.Y}; }));
}

const MarksCase MarksCases[] = {
    {"Full", FrameKind::Full, std::nullopt},
    {"RailsTopBottom", FrameKind::RailsTopBottom, std::nullopt},
    {"RailsLeftRight", FrameKind::RailsLeftRight, std::nullopt},
    {"FullInALargerPanel", FrameKind::Full, Size{250 * mm, 200 * mm}},
    {"RailsTopBottomInALargerPanel", FrameKind::RailsTopBottom, Size{250 * mm, 200 * mm}},
    {"RailsLeftRightInALargerPanel", FrameKind::RailsLeftRight, Size{250 * mm, 200 * mm}},
    {"OffsetsGiven", FrameKind::Full, std::nullopt, 8 * mm, 2 * mm, Millimetres(9) / 2},
    {"OffsetsGivenOnRails", FrameKind::RailsLeftRight, std::nullopt, 8 * mm, 3 * mm, 4 * mm},
};

INSTANTIATE_TEST_SUITE_P(Frames, FabMarksTest, testing::ValuesIn(MarksCases),
                         [](const auto& info) { return std::string(info.param.Name); });

class FabCentredTest : public testing::TestWithParam<FrameKind> {};

// Left in the lower left, the boards' far sides faced nothing within a tab's reach.
TEST_P(FabCentredTest, BlockInTheMiddleAndTheFrameFillingTheRest) {
    FabSettings fab;
    fab.Frame = GetParam();
    const Built built = BuildFab(fab, Size{250 * mm, 200 * mm});
    const FabPanel& panel = built.Panel;
    ASSERT_TRUE(built.Plan.AllFit());
    EXPECT_EQ(panel.Outer, (Box{0, 0, 250 * mm, 200 * mm}));
    const Box block = BlockOf(built.Plan);
    EXPECT_LE(std::abs((block.MinX - panel.Outer.MinX) - (panel.Outer.MaxX - block.MaxX)), 1);
    EXPECT_LE(std::abs((block.MinY - panel.Outer.MinY) - (panel.Outer.MaxY - block.MaxY)), 1);
    ASSERT_EQ(panel.Edge.size(), 1u);

    // Each frame piece reaches the routed gap's width from the block, on the sides it faces.
    const bool sides = fab.Frame != FrameKind::RailsTopBottom;
    const bool ends = fab.Frame != FrameKind::RailsLeftRight;
    const auto nearest = [&](auto distance) {
        Length best = panel.Outer.Width() + panel.Outer.Height();
        for (const Box& piece : panel.Frame)
            if (const Length d = distance(piece); d >= 0)
                best = std::min(best, d);
        return best;
    };
    if (ends) {
        EXPECT_EQ(nearest([&](const Box& p) { return block.MinY - p.MaxY; }), panel.VerticalGap);
        EXPECT_EQ(nearest([&](const Box& p) { return p.MinY - block.MaxY; }), panel.VerticalGap);
    }
    if (sides) {
        EXPECT_EQ(nearest([&](const Box& p) { return block.MinX - p.MaxX; }), panel.HorizontalGap);
        EXPECT_EQ(nearest([&](const Box& p) { return p.MinX - block.MaxX; }), panel.HorizontalGap);
    }

    // Every board on the block's framed sides is held from the frame there.
    for (std::size_t b = 0; b < built.Plan.Boards.size(); ++b) {
        const Box& box = built.Plan.Boards[b].Bounds;
        const auto heldAt = [&](auto reaches) {
            return std::any_of(panel.Tabs.begin(), panel.Tabs.end(), [&](const Tab& tab) {
                return tab.Board == b && !tab.Other && reaches(tab.Shape);
            });
        };
        const std::string name = built.Plan.Boards[b].Prefix();
        if (ends && box.MinY == block.MinY) {
            EXPECT_TRUE(heldAt([&](const Box& t) { return t.MinY < box.MinY; })) << name;
        }
        if (ends && box.MaxY == block.MaxY) {
            EXPECT_TRUE(heldAt([&](const Box& t) { return t.MaxY > box.MaxY; })) << name;
        }
        if (sides && box.MinX == block.MinX) {
            EXPECT_TRUE(heldAt([&](const Box& t) { return t.MinX < box.MinX; })) << name;
        }
        if (sides && box.MaxX == block.MaxX) {
            EXPECT_TRUE(heldAt([&](const Box& t) { return t.MaxX > box.MaxX; })) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, FabCentredTest,
                         testing::Values(FrameKind::Full, FrameKind::RailsTopBottom,
                                         FrameKind::RailsLeftRight),
                         [](const auto& info) {
                             return std::string(FrameName(info.param)) == "full"
                                        ? std::string("Full")
                                    : info.param == FrameKind::RailsTopBottom
                                        ? std::string("RailsTopBottom")
                                        : std::string("RailsLeftRight");
                         });

std::string RefusalOf(const FabSettings& fab, std::optional<Size> panel = std::nullopt,
                      FabWording wording = FabWording::CommandLine) {
    try {
        BuildFab(fab, panel, wording);
    } catch (const FabError& error) {
        return error.what();
    }
    return "";
}

TEST(FabLabelTest, MeasuredByTheFontsWidestCharacterAndKeptOffTheMarks) {
    // The demo's panel is 96.2 mm wide: 64.187 mm between the lower corners' marks, a 2 mm high
    // label 2.06 mm a character.
    FabSettings fab;
    fab.Label = std::string(31, 'W');
    EXPECT_EQ(RefusalOf(fab), "");
    // 57.6 mm at 0.8 of the height a character, which ran over the fiducial.
    fab.Label = std::string(36, 'W');
    EXPECT_EQ(RefusalOf(fab),
              "The label \"" + fab.Label +
                  "\" does not fit on the frame: 74.160 mm long in the layout program's font, "
                  "64.187 mm free between the marks; give a shorter --label, or give a --panel "
                  "at least 106.174 mm wide");
    fab.Frame = FrameKind::RailsLeftRight;
    EXPECT_NE(RefusalOf(fab).find("at least 106.174 mm high"), std::string::npos);
}

TEST(FabLabelTest, WrittenInLatin1) {
    FabSettings fab;
    fab.Label = "M\xC3\xBCller \xC2\xA9";
    const Built built = BuildFab(fab);
    ASSERT_TRUE(built.Panel.Label);
    EXPECT_EQ(built.Panel.Label->Text, fab.Label);  // the plan and the pictures show it as typed
    const PanelAdditions lines = FabAdditions(built.Plan, built.Panel);
    ASSERT_EQ(lines.Texts.size(), 1u);
    EXPECT_TRUE(lines.Texts.front().starts_with("text: \"M\xFCller \xA9\" "))
        << lines.Texts.front();
}

TEST(FabRefusalTest, NamesTheOptionToTry) {
    // Too short a rail for the marks of two corners.
    FabSettings fab;
    fab.Frame = FrameKind::RailsLeftRight;
    EXPECT_EQ(RefusalOf(fab, Size{300 * mm, 20 * mm}),
              "The panel is too small for fiducials on its frame: give a --panel at least "
              "29.014 mm high, or --fiducials none");
    // Sides that face nothing: a frame would hold them.
    FabSettings none;
    none.Frame = FrameKind::None;
    none.Label.clear();
    CombineSettings one;
    const CombineSettings run = FabCombineSettings(one, none);
    test::RowTable lone;
    lone.rows = {{std::string(ZB_EXAMPLES) + "/led-blinker.zbd", "0", "1"}};
    const PanelPlan plan = MakePanelPlan(lone, run);
    const std::string refusal = [&] {
        try {
            MakeFabPanel(plan, run, none);
        } catch (const FabError& error) {
            return std::string(error.what());
        }
        return std::string();
    }();
    EXPECT_TRUE(refusal.starts_with("The board A_ (led-blinker.zbd) cannot be held by two tabs"))
        << refusal;
    EXPECT_TRUE(refusal.ends_with(": try a narrower --tab-width than 5.000 mm, or --frame full"))
        << refusal;
}

// The refusal of a fab panel of one led-blinker, its drawing read for the keep-outs.
std::string LoneRefusal(const FabSettings& fab, FabWording wording) {
    const CombineSettings run = FabCombineSettings(CombineSettings{}, fab);
    test::RowTable lone;
    lone.rows = {{std::string(ZB_EXAMPLES) + "/led-blinker.zbd", "0", "1"}};
    try {
        MakeFabPanel(MakePanelPlan(lone, run, {}, DrawShared), run, fab, wording);
    } catch (const FabError& error) {
        return error.what();
    }
    return "";
}

// Each cause of an unheld board carries its own way out, and only that one: keep-outs in the
// way a smaller clearance, sides without room narrower tabs or a full frame. The window names
// its fields, never an option.
TEST(FabRefusalTest, EachCauseNamesItsOwnWayOutOnce) {
    FabSettings kept;
    kept.TabClearance = 10 * mm;
    kept.TabWidth = 20 * mm;
    FabSettings alone;
    alone.Frame = FrameKind::None;
    alone.Label.clear();
    struct Case {
        const FabSettings& Fab;
        FabWording Wording;
        const char* Way;
    };
    const Case cases[] = {
        {kept, FabWording::CommandLine, " mm; try a smaller --tab-clearance than 10.000 mm"},
        {kept, FabWording::Window, " mm; try a smaller tab clearance than 10.000 mm"},
        {alone, FabWording::CommandLine,
         " with room for two: try a narrower --tab-width than 5.000 mm, or --frame full"},
        {alone, FabWording::Window,
         " with room for two: try a narrower tab width than 5.000 mm, or a full frame"},
    };
    for (const Case& c : cases) {
        const std::string refusal = LoneRefusal(c.Fab, c.Wording);
        EXPECT_TRUE(refusal.starts_with("The board A_ (led-blinker.zbd) cannot be held by two "
                                        "tabs: ") &&
                    refusal.ends_with(c.Way))
            << c.Way << "\n"
            << refusal;
        EXPECT_EQ(refusal.find("try "), refusal.rfind("try ")) << refusal;
        if (c.Wording == FabWording::Window) {
            EXPECT_EQ(refusal.find("--"), std::string::npos) << refusal;
        }
    }
}

}  // namespace
}  // namespace zb
