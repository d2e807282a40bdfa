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

// Runs with --plan but no -o and checks only that each expected line occurs somewhere in standard
// output, so the order of the lines and any others between them do not matter. The panel's sizes
// agree in both units: 3787.40 mils × 0.0254 = 96.200 mm, and 2429.92 × 0.0254 = 61.720 mm.
TEST(FabPlanTest, ListsTheFramesTabsHolesAndMarks) {
    const FixtureFolder dir;
    const ToolResult run =
        RunTool({"--fab", "--label", "DEMO", "--plan", Example("demo.zbq")}, dir.Path());
    ASSERT_EQ(run.Status, 0) << run.Err;
    // Each line is searched for whole, with its newline, so a line that merely begins the same way
    // does not pass; a failure prints the missing line and then the whole plan.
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

// One refusal to provoke. Its Name also becomes the test's name through the generators below, so
// it must stay a valid test name: letters, digits and underscores only.
struct RefusedCase {
    std::string Name;
    std::vector<std::string> Args;  // before -o OUT
    std::string Message;            // the last line of standard error
};

// Lets the test framework show a failing case by its name rather than by the raw bytes of the
// struct.
void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << c.Name;
}

class FabRefusedTest : public testing::TestWithParam<RefusedCase> {};

// Each refusal must come with exit status 1 and a last line of standard error that matches
// exactly. Neither the panel nor the picture may exist afterwards, which shows that the run
// stopped before it wrote either output.
TEST_P(FabRefusedTest, StopsBeforeAnythingIsWritten) {
    const RefusedCase& c = GetParam();
    const FixtureFolder dir;
    std::vector<std::string> args = c.Args;
    // The outputs are appended after the case's own arguments, so the project path that each case
    // ends with comes before --svg and -o.
    for (const char* more : {"--svg", "out.svg", "-o", "out.zbd"})
        args.push_back(more);
    const ToolResult run = RunTool(args, dir.Path());
    EXPECT_EQ(run.Status, 1);
    // Only the last line is compared, so any notices printed before the refusal do not affect the
    // test.
    EXPECT_EQ(LastLine(run.Err), c.Message);
    EXPECT_FALSE(std::filesystem::exists(dir / "out.zbd"));
    EXPECT_FALSE(std::filesystem::exists(dir / "out.svg"));
}

// Case names are taken from RefusedCase::Name by the lambda at the end, so they read as test names
// rather than as indices.
INSTANTIATE_TEST_SUITE_P(
    Cases, FabRefusedTest,
    testing::Values(
        RefusedCase{"LoneBoardWithoutAFrame",
                    {"--fab", "--frame", "none", Example("led-blinker.zbd")},
                    "zbcombine: The board A_ (led-blinker.zbd) cannot be held by two tabs: its "
                    "sides do not face a neighbour or the frame within 10 mm with room for two: "
                    "try a narrower --tab-width than 5.000 mm, or --frame full."},
        // At 0.8 of its height a character it was taken to fit, and ran over a fiducial.
        RefusedCase{"LabelTooLong",
                    {"--fab", "--label", std::string(40, 'X'), Example("sensor-breakout.zbd")},
                    "zbcombine: The label \"" + std::string(40, 'X') +
                        "\" does not fit on the frame: 82.400 mm long in the layout program's "
                        "font, 2.307 mm free between the marks; give a shorter --label, or give a "
                        "--panel at least 114.414 mm wide."},
        RefusedCase{"PanelSmallerThanItsFrame",
                    {"--fab", "--panel", "14x100mm", Example("led-blinker.zbd")},
                    "zbcombine: The panel leaves no room for boards inside its frame of 5.000 mm "
                    "and the routed gap."}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.Name; });

// Settings that a board house or an assembly line would send back: refused as the options are
// read, before any project, each naming the option to change and to what.
class FabSettingsRefusedTest : public testing::TestWithParam<RefusedCase> {};

// Exit status 2, not the 1 of FabRefusedTest, marks a refusal made while the options are read.
// Every case runs against the same demo.zbq with --fab in front, so its Args hold only the setting
// under test.
TEST_P(FabSettingsRefusedTest, NamesTheOptionToChange) {
    const RefusedCase& c = GetParam();
    const FixtureFolder dir;
    std::vector<std::string> args = {"--fab"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    // Each element is a std::string because Example returns one, and a braced list that mixed
    // string literals with a std::string would not deduce to a single element type.
    for (const std::string& more : {std::string("--svg"), std::string("out.svg"), std::string("-o"),
                                    std::string("out.zbd"), Example("demo.zbq")})
        args.push_back(more);
    const ToolResult run = RunTool(args, dir.Path());
    EXPECT_EQ(run.Status, 2);
    // Only the first line of standard error is compared, with the tool's prefix added. If no
    // newline is found, find gives npos and substr takes the whole text.
    EXPECT_EQ(run.Err.substr(0, run.Err.find('\n')), "zbcombine: " + c.Message);
    EXPECT_FALSE(std::filesystem::exists(dir / "out.zbd"));
    EXPECT_FALSE(std::filesystem::exists(dir / "out.svg"));
}

// The suggested values follow from the settings given. For 5 mm tabs, a third is 1.6667 mm,
// offered as 1.666mm, so the suggestion stays within the limit. Bites of 0.6 mm at a 0.61 mm pitch
// leave 0.61 − 0.6 = 0.010 mm webs, and the pitch needed for a 0.2 mm web is 0.6 + 0.2 = 0.8 mm.
// Frame widths of 2 mm and 2.6 mm both give the same 3.757 mm suggestion.
INSTANTIATE_TEST_SUITE_P(
    Cases, FabSettingsRefusedTest,
    testing::Values(
        // Once drilled, the panel fell into eight pieces.
        RefusedCase{"BitesAsLargeAsTheTab",
                    {"--mouse-bites", "5mm@6mm"},
                    "Mouse bites of 5.000 mm are larger than a third of the 5.000 mm tabs: give "
                    "--mouse-bites with a drill of 1.666mm or less"},
        RefusedCase{"WebsOfAHundredth",
                    {"--mouse-bites", "0.6mm@0.61mm"},
                    "Mouse bites of 0.600 mm at 0.610 mm leave webs of 0.010 mm between them, "
                    "less than 0.2 mm: give --mouse-bites with a pitch of 0.8mm or more"},
        RefusedCase{"GapNoRouterCuts",
                    {"--hgap", "0.1mm"},
                    "The routed gap of 0.100 mm is narrower than the smallest router, 1 mm: give "
                    "--hgap 1mm or more"},
        RefusedCase{"GapNoTabBridges",
                    {"--vgap", "50mm"},
                    "The routed gap of 50.000 mm is wider than a tab can bridge, 10.000 mm: give "
                    "--vgap 10mm or less"},
        RefusedCase{"FrameOfATenth",
                    {"--frame-width", "0.1mm"},
                    "A frame of 0.100 mm is too narrow to hold the panel: give --frame-width 2mm "
                    "or more"},
        RefusedCase{"TabOfATenth",
                    {"--tab-width", "0.1mm", "--mouse-bites", "none"},
                    "Tabs of 0.100 mm are too narrow to hold a board: give --tab-width 2mm or "
                    "more"},
        RefusedCase{"FrameTooNarrowForToolingHoles",
                    {"--frame-width", "2mm"},
                    "The frame of 2.000 mm is too narrow for tooling holes of 2.007 mm 1.500 mm "
                    "from its edge: give --frame-width 3.757mm or more"},
        // A hole edge 0.3 mm from the panel's edge was accepted.
        RefusedCase{"HoleEdgeAThirdOfAMillimetreFromTheEdge",
                    {"--frame-width", "2.6mm"},
                    "The frame of 2.600 mm is too narrow for tooling holes of 2.007 mm 1.500 mm "
                    "from its edge: give --frame-width 3.757mm or more"},
        RefusedCase{"FiducialsUnderTheClamps",
                    {"--fiducial-offset", "2mm"},
                    "Fiducials 2.000 mm from the panel's edge lie under a conveyor's clamps; 3 "
                    "mm is clear: give --fiducial-offset 3mm or more"},
        RefusedCase{"ToolingHolesAtTheEdge",
                    {"--tooling-offset", "1mm"},
                    "Tooling holes 1.000 mm from the panel's edge break out of it; 1.5 mm holds: "
                    "give --tooling-offset 1.5mm or more"},
        RefusedCase{"LabelBeyondLatin1",
                    {"--label", "5 \xE2\x82\xAC"},
                    "The label holds a character that the project's Latin-1 text cannot write: "
                    "give a --label of Latin-1 characters"},
        // A board filled in beside its neighbours had room for one tab: the frame fills now.
        RefusedCase{"FilledWithoutAFrame",
                    {"--frame", "none", "--tooling-holes", "none", "--fiducials", "none", "--panel",
                     "150x150mm", "--fill"},
                    "Without a frame the panel is the boards' own box: give a --frame or no "
                    "--panel"},
        // It silently made a panel of the boards' own box.
        RefusedCase{"NoFrameWithAPanel",
                    {"--frame", "none", "--panel", "300x300mm"},
                    "Without a frame the panel is the boards' own box: give a --frame or no "
                    "--panel"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace zb::test
