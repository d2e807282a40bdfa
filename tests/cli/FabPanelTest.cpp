// Fab panels of the examples, in the frame's and items' modes of the command line, read back by
// the fab panel check: one edge of the panel's size, every board held by tabs across gaps of the
// router's width, mouse bites on the boards' edges in the tabs, tooling holes and fiducials on
// the frame. The boards' places are the plan's; their outlines the projects' own, turned as the
// plan turns them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "FabPanelCheck.h"
#include "RunTool.h"

namespace zb::test {
namespace {

constexpr std::int64_t NmPerMil = 25400;
constexpr std::int64_t RouterGap = 2000000;  // a fab panel's gap unless one is given

std::int64_t Mils(const std::string& text) {
    return std::llround(std::stod(text) * double(NmPerMil));
}

// The lowest and the highest corner of a ring's box.
std::pair<FabPoint, FabPoint> Corners(const FabRing& ring) {
    FabPoint low = ring.front(), high = ring.front();
    for (const FabPoint& p : ring) {
        low = {std::min(low.X, p.X), std::min(low.Y, p.Y)};
        high = {std::max(high.X, p.X), std::max(high.Y, p.Y)};
    }
    return {low, high};
}

// By the area of their boxes: a board's outline holds its cut-outs.
bool Smaller(const FabRing& a, const FabRing& b) {
    const auto area = [](const FabRing& ring) {
        const auto [low, high] = Corners(ring);
        return double(high.X - low.X) * double(high.Y - low.Y);
    };
    return area(a) < area(b);
}

bool Rectangle(const FabRing& ring) {
    if (ring.size() != 4)
        return false;
    for (std::size_t k = 0; k < 4; ++k) {
        const FabPoint a = ring[k], b = ring[(k + 1) % 4];
        if (a.X != b.X && a.Y != b.Y)
            return false;
    }
    return true;
}

// A board's outline as the plan places it: turned by quarters, (x, y) to (y, -x) each, as the
// combine run turns a board, then moved to the plan's corner.
FabRing Placed(FabRing ring, int degrees, FabPoint corner) {
    for (int turn = 0; turn < degrees / 90 % 4; ++turn)
        for (FabPoint& p : ring)
            p = {p.Y, -p.X};
    const FabPoint low = Corners(ring).first;
    for (FabPoint& p : ring)
        p = {p.X - low.X + corner.X, p.Y - low.Y + corner.Y};
    return ring;
}

// The plan's boards and panel size. A row: the instance (and "extra"), column, rotation, box in
// mils, box in millimetres, file.
void ReadPlan(const std::string& plan, FabExpect& expect) {
    std::istringstream in(plan);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> w = Words(line);
        if (line.starts_with("Panel: ") && w.size() > 3) {
            expect.Width = Mils(w[1]);
            expect.Height = Mils(w[3]);
        }
        if (w.size() > 1 && w[1] == "extra")
            w.erase(w.begin() + 1);
        if (w.size() != 12 ||
            w[0].find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ_") != std::string::npos ||
            !w[0].ends_with('_'))
            continue;
        FabBoard board{w[0], Mils(w[3]), Mils(w[4])};
        board.MaxX = board.MinX + Mils(w[5]);
        board.MaxY = board.MinY + Mils(w[6]);
        std::vector<FabRing> rings = BoardOutlines(ReadFile(w[11]));
        ASSERT_FALSE(rings.empty()) << w[11];
        const FabRing& outer = *std::max_element(rings.begin(), rings.end(), Smaller);
        if (!Rectangle(outer)) {
            board.Outline = Placed(outer, std::stoi(w[2]), {board.MinX, board.MinY});
            const FabPoint high = Corners(board.Outline).second;  // it fills the plan's box
            EXPECT_LE(std::abs(high.X - board.MaxX) + std::abs(high.Y - board.MaxY), 1000) << line;
        }
        expect.Boards.push_back(board);
    }
}

struct FabMode {
    const char* Name;
    const char* Job;  // of the source tree
    std::vector<std::string> Options;
};

void PrintTo(const FabMode& mode, std::ostream* out) {
    *out << mode.Name;
}

// What a mode's options make due: the items not turned off, the gaps given (in mils) or the
// router's.
FabExpect Due(const FabMode& mode) {
    FabExpect due{0, 0, RouterGap, RouterGap, {}};
    due.BiteInset = 250000;  // the defaults
    due.BitePitch = 1000000;
    due.TabWidth = 5000000;
    const std::vector<std::string>& o = mode.Options;
    for (std::size_t k = 0; k + 1 < o.size(); ++k) {
        due.Bites = due.Bites && !(o[k] == "--mouse-bites" && o[k + 1] == "none");
        due.ToolingHoles = due.ToolingHoles && !(o[k] == "--tooling-holes" && o[k + 1] == "none");
        due.Fiducials = due.Fiducials && !(o[k] == "--fiducials" && o[k + 1] == "none");
        if (o[k] == "--hgap")
            due.HorizontalGap = Mils(o[k + 1]);
        if (o[k] == "--vgap")
            due.VerticalGap = Mils(o[k + 1]);
        // Scored boards touch, with no tab and no bite, and their lines are drawn 0.1 mm wide.
        if (o[k] == "--cuts" && o[k + 1] == "vscore") {
            due.Scored = true;
            due.HorizontalGap = due.VerticalGap = due.BiteInset = due.TabWidth = 0;
            due.Bites = false;
            due.ScoreWidth = due.ScoreWidth ? due.ScoreWidth : 100000;
        }
        if (o[k] == "--score-width")
            due.ScoreWidth = std::llround(std::stod(o[k + 1]) * 1e6);  // in mm here
    }
    return due;
}

// No frame, so no tooling holes or fiducials: the boards hold each other alone.
std::vector<std::string> Frameless(std::vector<std::string> more = {}) {
    more.insert(more.begin(),
                {"--frame", "none", "--tooling-holes", "none", "--fiducials", "none"});
    return more;
}

const FabMode FabModes[] = {
    {"OlderDefault", "examples/demo.zbq", {}},
    {"OlderOrderedPanel", "examples/demo.zbq", {"--panel", "250x200mm"}},
    {"OlderRailsTopBottom", "examples/demo.zbq", {"--frame", "rails-tb"}},
    {"OlderPlainTabs", "examples/demo.zbq", {"--mouse-bites", "none"}},
    {"OlderFrameless", "examples/demo.zbq", Frameless()},
    {"OlderGivenGaps", "examples/demo.zbq", {"--hgap", "120", "--vgap", "100"}},
    // Without a frame a given panel is refused: filled, the frame fills the rest.
    {"OlderFilled", "examples/demo.zbq", {"--panel", "140x120mm", "--fill"}},
    {"OlderRailsLeftRightInALargerPanel",
     "examples/demo.zbq",
     {"--frame", "rails-lr", "--panel", "250x200mm"}},
    {"OlderMarksMovedInwards",
     "examples/demo.zbq",
     {"--frame-width", "8mm", "--tooling-offset", "2.5mm", "--fiducial-offset", "4mm"}},
    {"NewerDefault", "examples/newer.zbq", {}},
    {"NewerOrderedPanel", "examples/newer.zbq", {"--panel", "250x200mm", "--allow-turns"}},
    {"NewerRailsTopBottom", "examples/newer.zbq", {"--frame", "rails-tb"}},
    {"NewerPlainTabs", "examples/newer.zbq", {"--mouse-bites", "none"}},
    {"NewerFrameless", "examples/newer.zbq", Frameless()},
    {"NewerGivenGaps", "examples/newer.zbq", {"--hgap", "120", "--vgap", "100"}},
    {"NewerRailsTopBottomInALargerPanel",
     "examples/newer.zbq",
     {"--frame", "rails-tb", "--panel", "300x250mm"}},
    {"NewerRailsLeftRightFilled",
     "examples/newer.zbq",
     {"--frame", "rails-lr", "--panel", "160x160mm", "--fill", "--allow-turns"}},
    // Six 40 x 30 mm boards scored apart.
    {"ScoredDefault", "examples/scored.zbq", {"--cuts", "vscore"}},
    {"ScoredRailsTopBottom", "examples/scored.zbq", {"--cuts", "vscore", "--frame", "rails-tb"}},
    {"ScoredRailsLeftRight", "examples/scored.zbq", {"--cuts", "vscore", "--frame", "rails-lr"}},
    {"ScoredFrameless", "examples/scored.zbq", Frameless({"--cuts", "vscore"})},
    {"ScoredWiderLines", "examples/scored.zbq", {"--cuts", "vscore", "--score-width", "0.3mm"}},
    // A board whose top side lies 2 mm below its box where its tab goes: the tab reaches down
    // to the edge, and its mouse bites stand on the edge, not on the box.
    {"NotchedBoard", "tests/cli/fixtures/notched.zbq", {}},
    // A 6 x 3 mm notch where the top side's tab would stand: no slot narrower than the router.
    {"NotchWiderThanATab", "tests/cli/fixtures/notch.zbq", {}},
    // Odd shapes: a slanted top whose corner stands the gap below the next board, a triangle
    // whose apex does, and a round board (a 60-gon): each held on two tabs or more.
    {"SlantedTop", "tests/cli/fixtures/slanted.zbq", {}},
    {"Triangle", "tests/cli/fixtures/triangle.zbq", {}},
    {"RoundBoard", "tests/cli/fixtures/round.zbq", {}},
    {"RoundBoardInALargerPanel", "tests/cli/fixtures/round.zbq", {"--panel", "120x80mm"}},
    // A cut-out 0.3 mm under the top edge that the top side's tab would have narrowed.
    {"CutOutUnderTheEdge", "tests/cli/fixtures/slot-under-edge.zbd", {}},
    // One board of 70 x 50 mm and five of 20 x 13 mm, packed and in a larger panel.
    {"BoardLargerThanItsNeighbours", "tests/cli/fixtures/larger.zbq", {}},
    {"BoardLargerThanItsNeighboursInALargerPanel",
     "tests/cli/fixtures/larger.zbq",
     {"--panel", "160x120mm"}},
};

class FabPanelTest : public ::testing::TestWithParam<FabMode> {};

TEST_P(FabPanelTest, MeetsTheRulesOfBoardHouseAndAssembly) {
    const FabMode& mode = GetParam();
    const FixtureFolder dir;
    std::vector<std::string> args = {"--fab"};
    args.insert(args.end(), mode.Options.begin(), mode.Options.end());
    args.insert(args.end(),
                {"--plan", "-o", "panel.zbd", std::string(ZB_SOURCE_DIR) + "/" + mode.Job});
    const ToolResult run = RunTool(args, dir.Path());
    ASSERT_EQ(run.Status, 0) << run.Err;

    FabExpect expect = Due(mode);
    ReadPlan(run.Out, expect);
    ASSERT_FALSE(expect.Boards.empty()) << run.Out;
    ASSERT_GT(expect.Width, 0) << run.Out;
    EXPECT_EQ(FabFaultText(CheckFabPanel(ReadFile(dir / "panel.zbd"), expect)), "") << run.Out;
}

INSTANTIATE_TEST_SUITE_P(Modes, FabPanelTest, ::testing::ValuesIn(FabModes),
                         [](const auto& info) { return std::string(info.param.Name); });

// A panel as a board house takes it, 250 x 200 mm, filled with the 40 x 30 mm boards: six by
// six inside the 5 mm frame, seven scoring lines each way, and the check clean.
TEST(ScoredGridTest, ARealSizePanelIsFilledAndScoredAcross) {
    const FixtureFolder dir;
    const ToolResult run =
        RunTool({"--fab", "--cuts", "vscore", "--panel", "250x200mm", "--fill", "--plan", "-o",
                 "panel.zbd", std::string(ZB_SOURCE_DIR) + "/examples/scored.zbq"},
                dir.Path());
    ASSERT_EQ(run.Status, 0) << run.Err;
    FabExpect expect = Due({"Scored", "", {"--cuts", "vscore"}});
    ReadPlan(run.Out, expect);
    EXPECT_EQ(expect.Boards.size(), 36u) << run.Out;
    EXPECT_NEAR(expect.Width, 250000000, 300);  // the plan in 0.01 mil
    EXPECT_NEAR(expect.Height, 200000000, 300);
    const std::string panel = ReadFile(dir / "panel.zbd");
    EXPECT_EQ(FabFaultText(CheckFabPanel(panel, expect)), "") << run.Out;
    std::size_t lines = 0;
    for (std::size_t at = panel.find("line: 2 0 6 "); at != std::string::npos;
         at = panel.find("line: 2 0 6 ", at + 1))
        ++lines;
    EXPECT_EQ(lines, 14u) << run.Out;
}

// A board whose options repeat it at export: the panel holds each copy once already, so its
// options repeat nothing, whatever the board that it takes them from asked.
TEST(FabPanelRepeatTest, ThePanelIsNotRepeatedAsItsBoardWas) {
    const FixtureFolder dir;
    std::string board = ReadFile(std::string(ZB_SOURCE_DIR) + "/examples/led-blinker.zbd");
    const std::string once = "cam_n_x: 1\r\ncam_n_y: 1\r\n";
    ASSERT_NE(board.find(once), std::string::npos);
    board.replace(board.find(once), once.size(),
                  "cam_n_x: 3\r\ncam_n_y: 2\r\ncam_space_x: 1000000\r\ncam_space_y: 500000\r\n");
    WriteFile(dir / "repeated.zbd", board);
    const std::string path = dir / "repeated.zbd";
    const ToolResult run = RunTool({"--fab", "--plan", "-o", "panel.zbd", path, path}, dir.Path());
    ASSERT_EQ(run.Status, 0) << run.Err;

    FabExpect expect = Due(FabMode{"Repeated", "", {}});
    ReadPlan(run.Out, expect);
    ASSERT_EQ(expect.Boards.size(), 2u) << run.Out;
    const std::string panel = ReadFile(dir / "panel.zbd");
    EXPECT_EQ(FabFaultText(CheckFabPanel(panel, expect)), "") << run.Out;
    for (const char* line :
         {"\ncam_n_x: 1\r\n", "\ncam_n_y: 1\r\n", "\ncam_space_x: 0\r\n", "\ncam_space_y: 0\r\n"})
        EXPECT_NE(panel.find(line), std::string::npos) << line;
}

// The frame and its gap take room: a panel too small for them and the boards is refused, and
// nothing is written.
TEST(FabPanelSizeTest, APanelTooSmallIsRefusedAndNothingWritten) {
    for (const char* job : {"demo.zbq", "newer.zbq"}) {
        const FixtureFolder dir;
        const ToolResult run = RunTool({"--fab", "--panel", "60x50mm", "-o", "panel.zbd",
                                        std::string(ZB_SOURCE_DIR) + "/examples/" + job},
                                       dir.Path());
        EXPECT_NE(run.Status, 0) << job;
        EXPECT_FALSE(run.Err.empty()) << job;
        EXPECT_FALSE(std::filesystem::exists(dir / "panel.zbd")) << job;
    }
}

// A 40 x 30 mm board with a 3 x 4 mm keying notch in the middle of its top, a resistor whose pad
// is 0.1 mm from the middle of its right side and a connector in the middle of its bottom whose
// body overhangs the edge by 1 mm: where each side's one tab would stand.
std::string CrowdedEdges() {
    return "[options]\n\nfile_version: 1.414\nunits: MIL\n\n[footprints]\n\n"
           "name: \"R0805\"\nunits: NM\n"
           "outline_polygon: 203200 -1500000 -800000 0\n  next_corner: -1500000 800000 0\n"
           "  next_corner: 1500000 800000 0\n  next_corner: 1500000 -800000 0\n"
           "  close_polygon: 0\nn_pins: 2\n"
           "  pin: \"1\" 0 -1016000 0 0\n    top_pad: 3 1000000 650000 650000 0\n"
           "  pin: \"2\" 0 1016000 0 0\n    top_pad: 3 1000000 650000 650000 0\n\n"
           "name: \"USB-B\"\nunits: NM\n"
           "outline_polygon: 203200 -4500000 -3500000 0\n  next_corner: -4500000 3500000 0\n"
           "  next_corner: 4500000 3500000 0\n  next_corner: 4500000 -3500000 0\n"
           "  close_polygon: 0\nn_pins: 2\n"
           "  pin: \"1\" 0 -1000000 2000000 0\n    top_pad: 3 600000 700000 700000 0\n"
           "  pin: \"2\" 0 1000000 2000000 0\n    top_pad: 3 600000 700000 700000 0\n\n"
           "[board]\n\noutline: 8 0\n"
           "  corner: 1 0 0 0 0\n  corner: 2 40000000 0 0 0\n"
           "  corner: 3 40000000 30000000 0 0\n  corner: 4 21500000 30000000 0 0\n"
           "  corner: 5 21500000 26000000 0 0\n  corner: 6 18500000 26000000 0 0\n"
           "  corner: 7 18500000 30000000 0 0\n  corner: 8 0 30000000 0 1\n\n"
           "[solder_mask_cutouts]\n\n[parts]\n\n"
           "part: R1\n  shape: \"R0805\"\n  pos: 38234000 15000000 0 0 0\n"
           "part: J1\n  shape: \"USB-B\"\n  pos: 20000000 2500000 0 0 0\n\n"
           "[nets]\n\n[texts]\n\n[end]\n";
}

// The tabs slide clear of the pad, the overhang and the notch, and the plan names what moved
// them; read back, no bite is within 1 mm of a pad, no tab within 1 mm of the connector's body,
// none fills the notch, and every bite stands 0.25 mm inside the edge.
TEST(FabKeepOutTest, TabsSlideClearOfPadsOverhangsAndNotches) {
    const FixtureFolder dir;
    WriteFile(dir / "crowded.zbd", CrowdedEdges());
    const ToolResult run =
        RunTool({"--fab", "--plan", "--svg", "panel.svg", "-o", "panel.zbd", dir / "crowded.zbd"},
                dir.Path());
    ASSERT_EQ(run.Status, 0) << run.Err;
    FabExpect expect{0, 0, RouterGap, RouterGap, {}};
    expect.BiteInset = 250000;
    expect.TabWidth = 5000000;
    expect.Clearance = 1000000;
    ReadPlan(run.Out, expect);
    ASSERT_EQ(expect.Boards.size(), 1u) << run.Out;
    const FabBoard& board = expect.Boards[0];
    // The connector's body, 9 x 7 mm about its place, where the plan put the board.
    expect.KeepClear.push_back({"J1's body", board.MinX + 15500000, board.MinY - 1000000,
                                board.MinX + 24500000, board.MinY + 6000000});
    EXPECT_EQ(FabFaultText(CheckFabPanel(ReadFile(dir / "panel.zbd"), expect)), "") << run.Out;
    // The resistor's pad or its body, whichever is met first.
    EXPECT_NE(run.Out.find("Keep-out: A_ right side, "), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("Keep-out: A_ bottom side, "), std::string::npos) << run.Out;
    // The picture shows both, named.
    const std::string svg = ReadFile(dir / "panel.svg");
    EXPECT_NE(svg.find(" on the right side: a tab moved</title>"), std::string::npos);
    EXPECT_NE(svg.find("<title>the body of a part on the bottom side: a tab moved</title>"),
              std::string::npos);
}

// A pad of the connector at each tab's place: with a clearance as wide as the board, nothing can
// hold it, and the run stops naming the board, the side, what is in the way and the option, and
// writes nothing.
TEST(FabKeepOutTest, ABoardNoTabCanReachStopsNamingWhatIsInTheWay) {
    const FixtureFolder dir;
    WriteFile(dir / "crowded.zbd", CrowdedEdges());
    const ToolResult run =
        RunTool({"--fab", "--tab-clearance", "10mm", "--tab-width", "20mm", "--mouse-bites", "none",
                 "-o", "panel.zbd", dir / "crowded.zbd"},
                dir.Path());
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("The board A_ (crowded.zbd) cannot be held by two tabs: "),
              std::string::npos)
        << run.Err;
    EXPECT_NE(run.Err.find(" side is within the tab clearance of 10.000 mm; try a smaller "
                           "--tab-clearance than 10.000 mm.\n"),
              std::string::npos)
        << run.Err;
    EXPECT_FALSE(std::filesystem::exists(dir / "panel.zbd"));
}

// The top side's tab would leave the cut-out under the edge narrower than the router: it is left
// out, and the plan and the picture say where and why.
TEST(FabSliverTest, ATabLeftOutForASliverIsListedWithItsReason) {
    const FixtureFolder dir;
    const ToolResult run =
        RunTool({"--fab", "--plan", "--svg", "panel.svg", "-o", "panel.zbd",
                 std::string(ZB_SOURCE_DIR) + "/tests/cli/fixtures/slot-under-edge.zbd"},
                dir.Path());
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(
        run.Out.find("\nSliver: A_ top side, a tab at (24.500, 36.435) to (29.500, 39.010) mm "
                     "left out: it left the routed hole beside it narrower than the routed "
                     "gap\n"),
        std::string::npos)
        << run.Out;
    EXPECT_NE(ReadFile(dir / "panel.svg")
                  .find("<title>a routed hole narrower than the routed gap on the top side: a tab "
                        "left out</title>"),
              std::string::npos);
}

// A slit 1 mm wide in the board's own top edge, 7 mm from the top side's tab: narrower than the
// router, but no tab's doing, so none is taken away for it (all of them once were, and the run
// stopped).
TEST(FabSliverTest, ABoardsOwnSlitTakesNoTabAway) {
    const FixtureFolder dir;
    const ToolResult run =
        RunTool({"--fab", "--plan", "-o", "panel.zbd",
                 std::string(ZB_SOURCE_DIR) + "/tests/cli/fixtures/slit-in-edge.zbd"},
                dir.Path());
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("\nTabs: A_ 5\n"), std::string::npos) << run.Out;
    EXPECT_EQ(run.Out.find("Sliver:"), std::string::npos) << run.Out;
}

}  // namespace
}  // namespace zb::test
