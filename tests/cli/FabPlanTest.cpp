// What --plan tells of a fab panel, and the fab panels that the tool refuses before it writes.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RunTool.h"

namespace zb::test {
namespace {

std::string Example(const std::string& name) {
    return std::string(ZB_SOURCE_DIR) + "/examples/" + name;
}

TEST(FabPlanTest, ListsTheFramesTabsHolesAndMarks) {
    const FixtureFolder dir;
    const ToolResult run =
        RunTool({"--fab", "--label", "DEMO", "--plan", Example("demo.zbq")}, dir.Path());
    ASSERT_EQ(run.Status, 0) << run.Err;
    for (const char* line :
         {"Fab panel: full frame of 5.000 mm, routed gap 2.000 mm across and 2.000 mm up, 18 "
          "tabs 5.000 mm wide, 1.000 mm clear of the boards' copper, holes and parts\n",
          "Tabs: A_ 5, B_ 5, C_ 4, D_ 4, E_ 4, F_ 4\n",
          "Holes: 130 mouse bites of 24 mil (0.610 mm) at 1.000 mm along the edge, 0.250 mm "
          "inside it, 3 tooling holes of 79 mil (2.007 mm); without copper, to be made "
          "non-plated\n",
          "Fiducials: 3 on the top and 3 on the bottom, 1.000 mm copper in a 2.000 mm mask "
          "opening\n",
          "Label: \"DEMO\" on the top silkscreen\n",
          "Panel: 3787.40 x 2429.92 mils (96.200 x 61.720 mm), 6 instances, 57.4 % covered\n"})
        EXPECT_NE(run.Out.find(line), std::string::npos) << line << run.Out;
}

struct RefusedCase {
    std::string Name;
    std::vector<std::string> Args;  // before -o OUT
    std::string Message;            // the last line of standard error
};

void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << c.Name;
}

class FabRefusedTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(FabRefusedTest, StopsBeforeAnythingIsWritten) {
    const RefusedCase& c = GetParam();
    const FixtureFolder dir;
    std::vector<std::string> args = c.Args;
    for (const char* more : {"--svg", "out.svg", "-o", "out.zbd"})
        args.push_back(more);
    const ToolResult run = RunTool(args, dir.Path());
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(LastLine(run.Err), c.Message);
    EXPECT_FALSE(std::filesystem::exists(dir / "out.zbd"));
    EXPECT_FALSE(std::filesystem::exists(dir / "out.svg"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FabRefusedTest,
    testing::Values(
        RefusedCase{"LoneBoardWithoutAFrame",
                    {"--fab", "--frame", "none", Example("led-blinker.zbd")},
                    "zbcombine: The board A_ (led-blinker.zbd) cannot be held by two tabs: its "
                    "sides do not face a neighbour or the frame within 10 mm with room for two."},
        // Filling 150 x 150 mm leaves one copy beside its neighbours with room for one tab.
        RefusedCase{"FilledBoardWithRoomForOneTab",
                    {"--fab", "--frame", "none", "--tooling-holes", "none", "--fiducials", "none",
                     "--tab-clearance", "0", "--panel", "150x150mm", "--fill", Example("demo.zbq")},
                    "zbcombine: The board O_ (usb-power.zbd) cannot be held by two tabs: its "
                    "sides do not face a neighbour or the frame within 10 mm with room for two."},
        // With the clearance, a pad takes an earlier board's last place for a tab.
        RefusedCase{"FilledBoardWhoseLastTabAPadTakes",
                    {"--fab", "--frame", "none", "--tooling-holes", "none", "--fiducials", "none",
                     "--panel", "150x150mm", "--fill", Example("demo.zbq")},
                    "zbcombine: The board N_ (sensor-breakout.zbd) cannot be held by two tabs: a "
                    "pad at (86.550, 96.900) mm on the right side is within the tab clearance of "
                    "1.000 mm; try a smaller --tab-clearance."},
        RefusedCase{"FrameTooNarrowForToolingHoles",
                    {"--fab", "--frame-width", "2mm", Example("led-blinker.zbd")},
                    "zbcombine: The frame of 2.000 mm is too narrow for tooling holes of 2.007 "
                    "mm."},
        RefusedCase{
            "LabelTooLong",
            {"--fab", "--label", std::string(40, 'X'), Example("sensor-breakout.zbd")},
            "zbcombine: The label \"" + std::string(40, 'X') + "\" does not fit on the frame."},
        RefusedCase{"PanelSmallerThanItsFrame",
                    {"--fab", "--panel", "14x100mm", Example("led-blinker.zbd")},
                    "zbcombine: The panel leaves no room for boards inside its frame of 5.000 mm "
                    "and the routed gap."}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace zb::test
