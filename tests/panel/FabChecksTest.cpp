// The fab panel's settings that a board house or an assembly line would send back, refused
// before any board is read, each with the setting to change and to what; and what is accepted.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "panel/fab/FabChecks.h"
#include "panel/fab/LabelText.h"

namespace zb {
namespace {

// One millimetre in Length units. The expected messages show a million units to the millimetre:
// 3756600 below reads as 3.757 mm.
constexpr Length mm = Millimetres(1);

// A named change to the default settings, the routed gap and the panel flag, paired with the exact
// sentence FabSettingsProblem must return.
struct SettingsCase {
    const char* Name;
    std::function<void(FabSettings&, Length&, bool&)> Change;
    const char* Problem;  // empty: accepted
};

// Google Test prints a parameter through a PrintTo it finds by argument lookup. Printing only the
// name keeps failure output readable instead of dumping the std::function's bytes.
void PrintTo(const SettingsCase& c, std::ostream* out) {
    *out << c.Name;
}

class FabSettingsProblemTest : public testing::TestWithParam<SettingsCase> {};

// Each case starts from default FabSettings, FabGap and no panel, so only what Change alters
// differs. The "Defaults" case shows that this start is accepted.
TEST_P(FabSettingsProblemTest, RefusesWithTheSettingToChange) {
    FabSettings fab;
    // The gap and the panel flag go to Change by reference, so a case can narrow the gap or ask
    // for a panel size.
    Length gap = FabGap;
    bool panel = false;
    GetParam().Change(fab, gap, panel);
    // The same FabGap goes in as the second gap, so any refusal comes from the first, whose option
    // is --hgap. value_or("") turns an acceptance into the empty string the case expects.
    EXPECT_EQ(FabSettingsProblem(fab, gap, FabGap, panel, FabWording::CommandLine).value_or(""),
              GetParam().Problem);
}

// clang-format off
const SettingsCase SettingsCases[] = {
    {"Defaults", [](FabSettings&, Length&, bool&) {}, ""},
    {"SmallestOfEach",
     [](FabSettings& f, Length& gap, bool&) {
         // The gap, tab width, tooling and fiducial offsets sit exactly at the limits the refusals
         // below name. The bites leave 0.7 − 0.5 = 0.2 mm webs and need 1.6 mm of the 2 mm tab;
         // all must still be accepted.
         gap = 1 * mm;
         f.TabWidth = 2 * mm;
         f.Bites = MouseBites{Millimetres(1) / 2, Millimetres(7) / 10};  // 2 holes + 3 webs: 1.6 mm
         f.FrameWidth = 5 * mm;
         f.ToolingOffset = Millimetres(3) / 2;
         f.FiducialOffset = 3 * mm;
     },
     ""},
    {"WidestGap", [](FabSettings&, Length& gap, bool&) { gap = 10 * mm; }, ""},
    {"NoFrameNoMarksNoPanel", [](FabSettings& f, Length&, bool&) { f.Frame = FrameKind::None; }, ""},
    {"GapNoRouterCuts", [](FabSettings&, Length& gap, bool&) { gap = Millimetres(1) / 10; },
     "The routed gap of 0.100 mm is narrower than the smallest router, 1 mm: give --hgap 1mm or more"},
    {"GapNoTabBridges", [](FabSettings&, Length& gap, bool&) { gap = 50 * mm; },
     "The routed gap of 50.000 mm is wider than a tab can bridge, 10.000 mm: give --hgap 10mm or less"},
    {"FrameOfATenth", [](FabSettings& f, Length&, bool&) { f.FrameWidth = Millimetres(1) / 10; },
     "A frame of 0.100 mm is too narrow to hold the panel: give --frame-width 2mm or more"},
    {"TabOfATenth", [](FabSettings& f, Length&, bool&) { f.TabWidth = Millimetres(1) / 10; },
     "Tabs of 0.100 mm are too narrow to hold a board: give --tab-width 2mm or more"},
    // Once drilled, the tab is gone.
    {"BitesAsLargeAsTheTab", [](FabSettings& f, Length&, bool&) { f.Bites = MouseBites{5 * mm, 6 * mm}; },
     "Mouse bites of 5.000 mm are larger than a third of the 5.000 mm tabs: give --mouse-bites with a drill of 1.666mm or less"},
    {"WebsOfAHundredth",
     [](FabSettings& f, Length&, bool&) { f.Bites = MouseBites{Millimetres(6) / 10, Millimetres(61) / 100}; },
     "Mouse bites of 0.600 mm at 0.610 mm leave webs of 0.010 mm between them, less than 0.2 mm: give --mouse-bites with a pitch of 0.8mm or more"},
    {"TabOfFewerThanTwoBites",
     [](FabSettings& f, Length&, bool&) {
         // The 0.6 mm drill is under a third of 2 mm (0.667), so the third-of-the-tab check
         // passes. Two drills and three webs of 1.1 − 0.6 = 0.5 mm need 1.2 + 1.5 = 2.7 mm, which
         // is more than the tab.
         f.TabWidth = 2 * mm;
         f.Bites = MouseBites{Millimetres(6) / 10, Millimetres(11) / 10};
     },
     "The tabs of 2.000 mm are narrower than two mouse bites and three webs, 2.700 mm: give --tab-width 2.7mm or more"},
    {"ToolingHolesAtTheEdge", [](FabSettings& f, Length&, bool&) { f.ToolingOffset = 1 * mm; },
     "Tooling holes 1.000 mm from the panel's edge break out of it; 1.5 mm holds: give --tooling-offset 1.5mm or more"},
    {"FiducialsUnderTheClamps", [](FabSettings& f, Length&, bool&) { f.FiducialOffset = 2 * mm; },
     "Fiducials 2.000 mm from the panel's edge lie under a conveyor's clamps; 3 mm is clear: give --fiducial-offset 3mm or more"},
    {"FrameTooNarrowForToolingHoles", [](FabSettings& f, Length&, bool&) { f.FrameWidth = 3 * mm; },
     "The frame of 3.000 mm is too narrow for tooling holes of 2.007 mm 1.500 mm from its edge: give --frame-width 3.757mm or more"},
    {"FrameTooNarrowForFiducials",
     [](FabSettings& f, Length&, bool&) { f.FrameWidth = 4 * mm; f.ToolingHole.reset(); },
     "The frame of 4.000 mm is too narrow for fiducials in a mask opening of 2.000 mm 3.000 mm from its edge: give --frame-width 4.75mm or more"},
    {"FiducialsMovedInwards", [](FabSettings& f, Length&, bool&) { f.FiducialOffset = 4 * mm; },
     "The frame of 5.000 mm is too narrow for fiducials in a mask opening of 2.000 mm 4.000 mm from its edge: give --frame-width 5.75mm or more"},
    {"NoFrameWithAPanel",
     [](FabSettings& f, Length&, bool& panel) { f.Frame = FrameKind::None; panel = true; },
     "Without a frame the panel is the boards' own box: give a --frame or no --panel"},
    {"LabelBeyondLatin1", [](FabSettings& f, Length&, bool&) { f.Label = "5 \xE2\x82\xAC"; },
     "The label holds a character that the project's Latin-1 text cannot write: give a --label of Latin-1 characters"},
    {"LabelWithoutAFrame", [](FabSettings& f, Length&, bool&) { f.Frame = FrameKind::None; f.Label = "A"; },
     "A label needs a frame to stand on: give a --frame or no --label"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, FabSettingsProblemTest, testing::ValuesIn(SettingsCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A too narrow second gap is named --vgap on the command line. The Window wording names the routed
// gap field instead of an option.
TEST(FabSettingsProblemTest, NamesEachGapAndTheWindowsFields) {
    const FabSettings fab;
    EXPECT_EQ(FabSettingsProblem(fab, FabGap, Millimetres(1) / 2, false, FabWording::CommandLine),
              "The routed gap of 0.500 mm is narrower than the smallest router, 1 mm: give "
              "--vgap 1mm or more");
    // Both gaps are 0.5 mm here, yet the whole message is compared, so a single sentence is
    // expected.
    EXPECT_EQ(
        FabSettingsProblem(fab, Millimetres(1) / 2, Millimetres(1) / 2, false, FabWording::Window),
        "The routed gap of 0.500 mm is narrower than the smallest router, 1 mm: set the "
        "routed gap to 1 mm or more");
    // Without a frame but with a panel, the window asks for the panel's size to be left empty
    // rather than for no --panel.
    FabSettings none;
    none.Frame = FrameKind::None;
    EXPECT_EQ(FabSettingsProblem(none, FabGap, FabGap, true, FabWording::Window),
              "Without a frame the panel is the boards' own box: choose a frame or leave the "
              "panel's size empty");
}

// The bool asks for "or more" (true) or "or less" (false), and the figure is rounded towards the
// side that is accepted. 3756600 units, 3.7566 mm, becomes 3.757 for "or more". In the window, 2
// mm is written without trailing zeros.
TEST(AskForTest, RoundsTowardsWhatWorks) {
    // 1/3 of 5 mm is 1.6666 mm: a suggestion of 1.667 mm would be refused again.
    EXPECT_EQ(AskFor(FabSetting::BiteDrill, 5 * mm / 3, false, FabWording::CommandLine),
              "give --mouse-bites with a drill of 1.666mm or less");
    EXPECT_EQ(AskFor(FabSetting::FrameWidth, 3756600, true, FabWording::CommandLine),
              "give --frame-width 3.757mm or more");
    EXPECT_EQ(AskFor(FabSetting::TabWidth, 2 * mm, true, FabWording::Window),
              "set the tab width to 2 mm or more");
}

// Each case pairs UTF-8 input with the Latin-1 bytes expected, or nullopt for a refusal. Refusals
// cover characters beyond Latin-1, control characters including tab and DEL, and input that is not
// well-formed UTF-8.
TEST(LabelTextTest, WritesLatin1AndRefusesTheRest) {
    const struct {
        const char* Utf8;
        std::optional<std::string> Latin1;
    } cases[] = {
        {"PANEL 7", "PANEL 7"},
        {"Gr\xC3\xBC\xC3\x9F"
         "e \xC2\xA9",
         "Gr\xFC\xDF"
         "e \xA9"},
        {"\xC3\xBF", "\xFF"},
        {"5 \xE2\x82\xAC", std::nullopt},  // the euro sign
        {"\xC2\x85", std::nullopt},        // a control character of Latin-1
        {"\x7F", std::nullopt},
        {"tab\there", std::nullopt},
        {"\xFC", std::nullopt},      // Latin-1 already: not UTF-8
        {"\xC3", std::nullopt},      // cut short
        {"\xC3\x41", std::nullopt},  // no continuation
    };
    // The input is streamed on failure, so the message shows which case broke.
    for (const auto& c : cases)
        EXPECT_EQ(Latin1Of(c.Utf8), c.Latin1) << c.Utf8;
}

// The length is characters × height × 1.03. For example, 10 × 2 mm × 1.03 = 20.6 mm, written as
// Millimetres(206) / 10 to stay exact in integer units.
TEST(LabelTextTest, MeasuresByTheWidestCharacter) {
    // 0.8 x the height a character was too short for the font's widest, 1.03.
    EXPECT_EQ(LabelLength(10, 2 * mm), Millimetres(206) / 10);
    // An empty label takes no length at all.
    EXPECT_EQ(LabelLength(0, 2 * mm), 0);
}

}  // namespace
}  // namespace zb
