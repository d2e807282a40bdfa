// The fab panel's lines in the project: the edge as closed outlines in the version's own form,
// holes and fiducials as parts of footprints of their own, the label on the version's top
// silkscreen, options that do not repeat the panel, and the older version's limit of parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "TestSupport.h"
#include "panel/fab/FabLayout.h"
#include "panel/fab/FabLines.h"
#include "panel/fab/FabPanel.h"

namespace zb {
namespace {

constexpr Length mm = Millimetres(1);

// One 40 x 30 mm board in a full frame, as a fab run plans it.
PanelPlan OneBoard(bool newer, std::size_t parts, bool contourNumbers) {
    PlannedBoard board;
    board.PrefixIndex = 0;  // A_
    board.Path = "one.zbd";
    board.Bounds = {7 * mm, 7 * mm, 47 * mm, 37 * mm};
    board.Outlines = {{{{{7 * mm, 7 * mm}, 0},
                        {{47 * mm, 7 * mm}, 0},
                        {{47 * mm, 37 * mm}, 0},
                        {{7 * mm, 37 * mm}, 0}}}};
    board.Parts = parts;
    PanelPlan plan;
    plan.Boards = {board};
    plan.Panel = {0, 0, 54 * mm, 44 * mm};
    plan.Packed = true;
    plan.Newer = newer;
    plan.ContourNumbers = contourNumbers;
    return plan;
}

FabPanel PanelOf(const PanelPlan& plan, const std::string& label) {
    FabSettings fab;
    fab.Label = label;
    return MakeFabPanel(plan, FabCombineSettings({}, fab), fab);
}

std::size_t CountStarting(const std::vector<std::string>& lines, const std::string& start) {
    return static_cast<std::size_t>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(start); }));
}

struct VersionCase {
    std::string Name;
    bool Newer = false;
    bool ContourNumbers = false;
    std::string FirstOutline;  // the line that opens the edge's outer ring
    std::string LastCorner;    // the ring's last corner
    std::string Label;
};

void PrintTo(const VersionCase& c, std::ostream* out) {
    *out << c.Name;
}

class FabLinesTest : public testing::TestWithParam<VersionCase> {};

TEST_P(FabLinesTest, WritesThePanelInTheVersionsOwnForm) {
    const VersionCase& c = GetParam();
    const PanelPlan plan = OneBoard(c.Newer, 10, c.ContourNumbers);
    const FabPanel panel = PanelOf(plan, "P1");
    const PanelAdditions lines = FabAdditions(plan, panel);

    ASSERT_TRUE(lines.Board);
    const std::vector<std::string>& board = *lines.Board;
    ASSERT_GE(board.size(), 6u);
    EXPECT_EQ(board[0], "");
    EXPECT_EQ(board[1], c.FirstOutline);
    EXPECT_EQ(board[5], c.LastCorner);
    // The outer ring and the routed gap between the tabs: one ring for each side's stretch.
    EXPECT_EQ(CountStarting(board, "outline: "), 1 + panel.Tabs.size());
    // Every ring is one contour: numbered 0 throughout, or flagged on its last corner alone.
    for (std::size_t i = 1, left = 0; i < board.size(); ++i) {
        if (board[i].starts_with("outline: ")) {
            EXPECT_EQ(left, 0u) << i;
            left = std::stoul(board[i].substr(9));
            continue;
        }
        ASSERT_TRUE(board[i].starts_with("  corner: ") && left > 0) << board[i];
        --left;
        const bool flagged = board[i].ends_with(" 0 1");
        EXPECT_TRUE(flagged || board[i].ends_with(" 0 0")) << board[i];
        EXPECT_EQ(flagged, !c.ContourNumbers && left == 0) << board[i];
    }

    // Three tooling holes, one part of mouse bites, three fiducials on each side.
    EXPECT_EQ(CountStarting(lines.Parts, "part: PNL-TH"), 3u);
    EXPECT_EQ(CountStarting(lines.Parts, "part: PNL-MB"), 1u);
    EXPECT_EQ(CountStarting(lines.Parts, "part: PNL-FID"), 6u);
    // The lower left hole: its edge 1.5 mm from the lower edge, 5 mm from the left one.
    EXPECT_EQ(std::count(lines.Parts.begin(), lines.Parts.end(), "  pos: 6003300 2503300 0 0 0"),
              1);
    const auto fiducial =
        std::find(lines.Footprints.begin(), lines.Footprints.end(), "name: \"PNL-FIDUCIAL\"");
    ASSERT_NE(fiducial, lines.Footprints.end());
    EXPECT_EQ(std::vector<std::string>(fiducial + 4, fiducial + 8),
              (std::vector<std::string>{
                  "  pin: \"1\" 0 0 0 0", "    top_pad: 1 1000000 500000 500000 500000",
                  "    top_mask: 1 2000000 1000000 1000000 1000000", "    top_paste: 0 0 0 0 0"}));
    const auto tooling =
        std::find(lines.Footprints.begin(), lines.Footprints.end(), "name: \"PNL-NPTH-79MIL\"");
    ASSERT_NE(tooling, lines.Footprints.end());
    EXPECT_EQ(*(tooling + 4), "  pin: \"1\" 2006600 0 0 0");
    EXPECT_EQ(*(tooling + 5), "    top_pad: 0 0 0 0 0");

    EXPECT_EQ(lines.Texts, std::vector<std::string>{c.Label});
    EXPECT_EQ(lines.OptionValues.size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, FabLinesTest,
    testing::Values(VersionCase{"Older", false, false, "outline: 4 0", "  corner: 4 54000000 0 0 1",
                                "text: \"P1\" 16006600 1500000 7 0 0 2000000 250000"},
                    // From 2.0 the corners number their contours, before the layers change.
                    VersionCase{"OlderWithContourNumbers", false, true, "outline: 4 0",
                                "  corner: 4 54000000 0 0 0",
                                "text: \"P1\" 16006600 1500000 7 0 0 2000000 250000"},
                    VersionCase{"Newer", true, true, "outline: 4 0 0 0 -1",
                                "  corner: 4 54000000 0 0 0",
                                "text: \"P1\" 16006600 1500000 10 0 0 2000000 250000 0"}),
    [](const testing::TestParamInfo<VersionCase>& info) { return info.param.Name; });

TEST(FabLinesLimitTest, RefusesMorePartsThanTheOlderVersionReads) {
    // 4990 of the board's and the frame's ten: one too many.
    const PanelPlan older = OneBoard(false, 4991, false);
    EXPECT_EQ(test::ErrorOf([&] { FabAdditions(older, PanelOf(older, "")); }),
              "The panel would hold 5001 parts (10 of them the frame's and the tabs'); the "
              "layout program reads at most 5000 from a file of its older version");
    const PanelPlan newer = OneBoard(true, 4991, true);
    EXPECT_EQ(test::ErrorOf([&] { FabAdditions(newer, PanelOf(newer, "")); }), "(no error)");
}

// An edge side that is an arc stays one: its corner carries the arc's style.
TEST(FabLinesArcTest, AnEdgeArcIsWrittenAsItsCornersStyle) {
    const PanelPlan plan = OneBoard(true, 0, true);
    FabPanel panel = PanelOf(plan, "");
    panel.Edge = {Region{
        Contour{{{{0, 0}, 0}, {{10 * mm, 0}, 90}, {{20 * mm, 10 * mm}, -90}, {{0, 10 * mm}, 0}}},
        {}}};
    const std::vector<std::string> board = *FabAdditions(plan, panel).Board;
    EXPECT_EQ(board,
              (std::vector<std::string>{
                  "", "outline: 4 0 0 0 -1", "  corner: 1 0 0 0 0", "  corner: 2 10000000 0 2 0",
                  "  corner: 3 20000000 10000000 1 0", "  corner: 4 0 10000000 0 0"}));
}

}  // namespace
}  // namespace zb
