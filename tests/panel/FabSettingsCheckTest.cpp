// The check of the fab settings that both front ends run: every value in use in its range and
// order, the label, the margin, the bites against the tabs, then the panel's own check; each
// refusal worded for the command line's options and for the window's fields.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "geometry/LengthText.h"
#include "panel/fab/FabSettingsCheck.h"

namespace zb {
namespace {

// One millimetre as a Length. The cases below are written as products such as 100 * mm, and the
// range edges further down add 1 to step just past a limit.
constexpr Length mm = Millimetres(1);

// The settings as a front end would have taken them: those in use count as given, the margin
// when not 0, each shown in the way of the wording ("'0.500mm'" or "0.500 mm").
FabGiven GivenOf(const FabSettings& fab, Length margin, FabWording wording) {
    // The wording picks both the join between values and the unit suffix, so one FabGiven serves
    // either front end.
    const bool window = wording == FabWording::Window;
    const bool tabs = fab.Cuts == CutKind::Tabs;
    const bool framed = fab.Frame != FrameKind::None;
    const auto text = [window](std::vector<Length> values, const char* between) {
        std::string shown;
        for (const Length v : values)
            shown += (shown.empty() ? ""
                      : window      ? between
                                    : "@") +
                     MillimetresText(v) + (window ? " mm" : "mm");
        return shown;
    };
    // Turns each input into its value text. The two-value inputs (bites, fiducials) pass both
    // values with their window joiner. Inputs that fall out of the switch return the label text as
    // it stands.
    const auto unquoted = [=](FabInput input) {
        switch (input) {
            case FabInput::FrameWidth:
                return text({fab.FrameWidth}, "");
            case FabInput::TabWidth:
                return text({fab.TabWidth}, "");
            case FabInput::ToolingOffset:
                return text({fab.ToolingOffset}, "");
            case FabInput::FiducialOffset:
                return text({fab.FiducialOffset}, "");
            case FabInput::ScoreWidth:
                return text({fab.ScoreWidth}, "");
            case FabInput::TabClearance:
                return text({fab.TabClearance}, "");
            case FabInput::BiteInset:
                return text({fab.BiteInset}, "");
            case FabInput::MouseBites:
                // Bites, ToolingHole and Fiducials are dereferenced here, so these cases may only
                // be asked for while the optional holds a value, as Given reports.
                return text({fab.Bites->Drill, fab.Bites->Pitch}, " at ");
            case FabInput::ToolingHoles:
                return text({*fab.ToolingHole}, "");
            case FabInput::Fiducials:
                return text({fab.Fiducials->Copper, fab.Fiducials->Opening}, " in ");
            case FabInput::Label:
            case FabInput::Margin:
                break;
        }
        return fab.Label;
    };
    FabGiven given;
    given.Wording = wording;
    // The window quotes only the label; the command line quotes every value. A 200 mm frame shows
    // as "200.000 mm" in the window but as "'200.000mm'" on the command line.
    given.Shown = [=](FabInput input) {
        return window && input != FabInput::Label ? unquoted(input) : "'" + unquoted(input) + "'";
    };
    // On the command line the value follows its option. Only the tab width and the bite inset get
    // their own names here; every other input is prefixed "--mouse-bites ". The window gives the
    // value alone, for example "0.500 mm" against "--tab-width 0.500mm".
    given.Named = [=](FabInput input) {
        const char* option = input == FabInput::TabWidth    ? "--tab-width "
                             : input == FabInput::BiteInset ? "--bite-inset "
                                                            : "--mouse-bites ";
        return (window ? "" : option) + unquoted(input);
    };
    // Which inputs count as taken, from the cut kind, the frame and which optionals are set. With
    // no frame, for instance, the frame width is not given, so an out-of-range width is never
    // weighed. Tooling and fiducial offsets need both a frame and their holes.
    given.Given = [=](FabInput input) {
        switch (input) {
            case FabInput::FrameWidth:
                return framed;
            case FabInput::TabWidth:
            case FabInput::TabClearance:
                return tabs;
            case FabInput::BiteInset:
            case FabInput::MouseBites:
                return tabs && fab.Bites.has_value();
            case FabInput::ScoreWidth:
                return !tabs;
            case FabInput::ToolingHoles:
                return fab.ToolingHole.has_value();
            case FabInput::Fiducials:
                return fab.Fiducials.has_value();
            case FabInput::ToolingOffset:
                return framed && fab.ToolingHole.has_value();
            case FabInput::FiducialOffset:
                return framed && fab.Fiducials.has_value();
            case FabInput::Label:
                return !fab.Label.empty();
            case FabInput::Margin:
                return margin != 0;
        }
        // Reached only for a value outside the enumerators, which then counts as not given.
        return false;
    };
    return given;
}

// One settings change and the refusal each front end expects for it. Change edits default settings
// and a margin of 0 in place.
struct RefusalCase {
    const char* Name;
    std::function<void(FabSettings&, Length& margin)> Change;
    const char* Window;  // empty: accepted
    // Like Window, an empty text here means the command line accepts the settings.
    const char* CommandLine;
};

// Lets gtest name a failing case by its Name rather than dumping the struct's bytes.
void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.Name;
}

class FabSettingsRefusalTest : public testing::TestWithParam<RefusalCase> {};

// Each case starts from default settings and no margin, applies its change once, then checks both
// wordings against the same settings.
TEST_P(FabSettingsRefusalTest, RefusesAsBothFrontEndsWord) {
    FabSettings fab;
    Length margin = 0;
    GetParam().Change(fab, margin);
    for (const FabWording wording : {FabWording::Window, FabWording::CommandLine}) {
        const bool window = wording == FabWording::Window;
        // value_or("") turns acceptance into an empty string, so accepted cases compare against
        // their empty expectations.
        EXPECT_EQ(FabSettingsRefusal(fab, FabGap, FabGap, false, GivenOf(fab, margin, wording))
                      .value_or(""),
                  window ? GetParam().Window : GetParam().CommandLine)
            << (window ? "window" : "command line");
    }
}

// clang-format off
const RefusalCase RefusalCases[] = {
    {"Defaults", [](FabSettings&, Length&) {}, "", ""},
    {"MostOfEachAndLeastOfClearances",
     [](FabSettings& f, Length&) {
         // Each value sits at the top of its range (100 mm frame and tab, 10 mm pitch and tooling
         // drill) with clearance and inset at 0, and is still accepted.
         f.FrameWidth = 100 * mm;
         f.TabWidth = 100 * mm;
         f.TabClearance = 0;
         f.BiteInset = 0;
         f.Bites = MouseBites{2 * mm, 10 * mm};
         f.ToolingHole = 10 * mm;
     },
     "", ""},
    // The window keeps a width it does not use; so does the command line's default.
    {"NoFrameLeavesItsWidthOut",
     [](FabSettings& f, Length&) {
         // Frame None makes FrameWidth not given, so the 200 mm width that FrameOf200mm refuses
         // passes here.
         f.Frame = FrameKind::None;
         f.FrameWidth = 200 * mm;
     },
     "", ""},
    {"FrameOf200mm", [](FabSettings& f, Length&) { f.FrameWidth = 200 * mm; },
     "The frame's width takes a length above 0 and up to 100 mm, not 200.000 mm",
     "--frame-width takes a length above 0 and up to 100 mm, in mm, mil or in (mils without a unit), not '200.000mm'"},
    {"ToolingOffsetOfNone", [](FabSettings& f, Length&) { f.ToolingOffset = 0; },
     "The tooling holes' offset takes a length above 0 and up to 100 mm, not 0.000 mm",
     "--tooling-offset takes a length above 0 and up to 100 mm, in mm, mil or in (mils without a unit), not '0.000mm'"},
    {"ScoreWidthPast10mm",
     [](FabSettings& f, Length&) {
         // Only V-scoring makes the score width given. Under the default tab cuts an 11 mm score
         // would not be checked at all.
         f.Cuts = CutKind::VScore;
         f.ScoreWidth = 11 * mm;
     },
     "The score width takes a length above 0 and up to 10 mm, not 11.000 mm",
     "--score-width takes a length above 0 and up to 10 mm, in mm, mil or in (mils without a unit), not '11.000mm'"},
    {"ClearancePast10mm", [](FabSettings& f, Length&) { f.TabClearance = 11 * mm; },
     "The tab clearance takes a length from 0 up to 10 mm, not 11.000 mm",
     "--tab-clearance takes a length from 0 up to 10 mm, in mm, mil or in (mils without a unit), not '11.000mm'"},
    {"BiteDrillPast10mm", [](FabSettings& f, Length&) { f.Bites = MouseBites{11 * mm, 12 * mm}; },
     "The mouse bites' drill and pitch take lengths above 0 and up to 10 mm, not 11.000 mm at 12.000 mm",
     "--mouse-bites takes DRILL@PITCH, each above 0 and up to 10 mm, in mm, mil or in (mils without a unit), or none, not '11.000mm@12.000mm'"},
    {"PitchOfTheDrill", [](FabSettings& f, Length&) { f.Bites = MouseBites{1 * mm, 1 * mm}; },
     "The mouse bites take a pitch larger than the drill, not 1.000 mm at 1.000 mm",
     "--mouse-bites takes a pitch larger than the drill, not '1.000mm@1.000mm'"},
    {"ToolingDrillOfNone", [](FabSettings& f, Length&) { f.ToolingHole = 0; },
     "The tooling holes' drill takes a length above 0 and up to 10 mm, not 0.000 mm",
     "--tooling-holes takes a drill above 0 and up to 10 mm, in mm, mil or in (mils without a unit), or none, not '0.000mm'"},
    {"OpeningInsideTheCopper", [](FabSettings& f, Length&) { f.Fiducials = FiducialSize{2 * mm, 1 * mm}; },
     "The fiducials take an opening larger than the copper, not 2.000 mm in 1.000 mm",
     "--fiducials takes an opening larger than the copper, not '2.000mm@1.000mm'"},
    {"LabelWithAQuote", [](FabSettings& f, Length&) { f.Label = "A \"B\""; },
     "The label takes text without '\"', which would end its quoted string in the project, not 'A \"B\"'",
     "--label takes text without '\"', which would end its quoted string in the project, not 'A \"B\"'"},
    {"LabelWithATab", [](FabSettings& f, Length&) { f.Label = "A\tB"; },
     "The label takes text without tabs, line breaks or other control characters",
     "--label takes text without tabs, line breaks or other control characters"},
    {"Margin", [](FabSettings&, Length& margin) { margin = 1 * mm; },
     "The margin does not go with a fab panel, whose frame takes its place: set the margin to 0",
     "--margin does not go with --fab"},
    // A value out of its range is told before what goes with what.
    {"FrameOf200mmAndAMargin",
     [](FabSettings& f, Length& margin) {
         // Both faults at once: the expected text is the range refusal, showing that ranges are
         // checked before the margin's conflict with the fab panel.
         f.FrameWidth = 200 * mm;
         margin = 1 * mm;
     },
     "The frame's width takes a length above 0 and up to 100 mm, not 200.000 mm",
     "--frame-width takes a length above 0 and up to 100 mm, in mm, mil or in (mils without a unit), not '200.000mm'"},
    {"TabUnderItsDrill", [](FabSettings& f, Length&) { f.TabWidth = mm / 2; },
     "The tabs of 0.500 mm are narrower than the mouse bites' drill (0.610 mm at 1.000 mm): set a wider tab or a smaller drill",
     "the tabs (--tab-width 0.500mm) are narrower than the mouse bites' drill (--mouse-bites 0.610mm@1.000mm)"},
    {"InsetOfTheDrillsRadius", [](FabSettings& f, Length&) { f.BiteInset = Mils(12); },
     "The mouse bites' inset of 0.305 mm is not less than the radius of the mouse bites' drill (0.610 mm at 1.000 mm): set a smaller inset",
     "--bite-inset 0.305mm is not less than the radius of the mouse bites' drill (--mouse-bites 0.610mm@1.000mm)"},
    // What each value allows, the panel's own check weighs.
    {"FrameOf1mm", [](FabSettings& f, Length&) { f.FrameWidth = 1 * mm; },
     "A frame of 1.000 mm is too narrow to hold the panel: set the frame's width to 2 mm or more",
     "A frame of 1.000 mm is too narrow to hold the panel: give --frame-width 2mm or more"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Settings, FabSettingsRefusalTest, testing::ValuesIn(RefusalCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The ranges at their edges: a width of none is refused, a clearance of none is not.
TEST(FabLengthFitsTest, TakesEachRangeToItsEdges) {
    // An input, a length and whether FabLengthFits should take it.
    struct Edge {
        FabInput Input;
        Length Value;
        bool Fits;
    };
    // Upper limits are inclusive: 100 mm fits the frame and 100 mm + 1 does not, and likewise at
    // 10 mm for the score. A width or drill of 0 is refused while a clearance of 0 fits, and a
    // negative inset is refused.
    const Edge edges[] = {
        {FabInput::FrameWidth, 0, false},
        {FabInput::FrameWidth, 100 * mm, true},
        {FabInput::FrameWidth, 100 * mm + 1, false},
        {FabInput::ScoreWidth, 10 * mm, true},
        {FabInput::ScoreWidth, 10 * mm + 1, false},
        {FabInput::TabClearance, 0, true},
        {FabInput::BiteInset, -1, false},
        {FabInput::BiteInset, 10 * mm, true},
        {FabInput::MouseBites, 10 * mm + 1, false},
        {FabInput::ToolingHoles, 0, false},
    };
    // On failure, prints the input as its enumerator's number together with the raw length.
    for (const Edge& e : edges)
        EXPECT_EQ(FabLengthFits(e.Input, e.Value), e.Fits)
            << static_cast<int>(e.Input) << " " << e.Value;
}

}  // namespace
}  // namespace zb
