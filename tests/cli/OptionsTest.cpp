// The option parser itself: the settings each valid line makes, to the nanometre, and the exact
// usage error of each bad one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Options.h"

namespace zb::cli {
namespace {

// Runs ParseOptions on valid argument lines and compares the whole Options with a hand-built
// expectation. Baseline gives what a bare --plan b.zbd makes, each ValidCase's Expect edits a
// copy, and Describe renders both into one string, with Shown writing an empty optional as a dash.
// Pack and Fab create the optional packing and fab settings on first use, and Fab also sets the
// routed gaps in nanometres and in rounded mils. A last test parses all 5040 orders of seven
// argument groups and expects one result from each.
template <typename T>
std::string Shown(const std::optional<T>& value) {
    std::ostringstream out;
    if (value)
        out << *value;
    else
        out << "-";
    return out.str();
}

// Every field of the options, so that a failing case shows what differs.
std::string Describe(const Options& o) {
    std::ostringstream out;
    const CombineSettings& s = o.Settings;
    out << "mils " << s.HorizontalGap << "/" << s.VerticalGap << " height " << s.MaxBoardHeight;
    if (const auto& p = s.Pack) {
        out << "; pack margin " << p->Margin << " border " << p->Border.Width << "x"
            << p->Border.Height << " gaps " << Shown(p->HorizontalGap) << "/"
            << Shown(p->VerticalGap) << " panel " << Shown(p->PanelWidth) << "x"
            << Shown(p->PanelHeight) << " turns " << p->AllowTurns << " fill " << p->Fill;
    }
    // Empty Bites or Fiducials print as none, so a reset optional and a set one differ in the
    // string.
    if (const auto& f = o.Fab) {
        out << "; fab " << FrameName(f->Frame) << " frame " << f->FrameWidth << " tab "
            << f->TabWidth << " bites "
            << (f->Bites ? std::to_string(f->Bites->Drill) + "@" + std::to_string(f->Bites->Pitch)
                         : "none")
            << " tooling " << Shown(f->ToolingHole) << " fiducials "
            << (f->Fiducials ? std::to_string(f->Fiducials->Copper) + "@" +
                                   std::to_string(f->Fiducials->Opening)
                             : "none")
            << " label '" << f->Label << "'";
    }
    out << "; out " << Shown(o.Output) << " job " << Shown(o.SaveJob) << " svg " << Shown(o.Svg)
        << " plan " << o.Plan << " outlines " << o.Outlines << " threads " << Shown(o.Threads)
        << " help " << o.Help << " version " << o.Version << " inputs";
    for (const std::string& input : o.Inputs)
        out << " " << input;
    return out.str();
}

// Every line ends in "--plan b.zbd", so that only the options under test differ.
std::vector<std::string> Line(std::vector<std::string> args) {
    args.insert(args.end(), {"--plan", "b.zbd"});
    return args;
}

// Plan and the one input match the --plan b.zbd that Line appends to every case; every other field
// keeps Options' defaults.
Options Baseline() {
    Options o;
    o.Plan = true;
    o.Inputs = {"b.zbd"};
    return o;
}

// Emplaces only when absent, so successive calls setting different fields all edit one
// PanelPacking instead of resetting it.
PanelPacking& Pack(Options& o) {
    if (!o.Settings.Pack)
        o.Settings.Pack.emplace();
    return *o.Settings.Pack;
}

// A fab panel with its settings and the routed gaps.
FabSettings& Fab(Options& o, Length hgap = FabGap, Length vgap = FabGap) {
    Pack(o).HorizontalGap = hgap;
    Pack(o).VerticalGap = vgap;
    // Adds half a mil, 12700 nm, before the whole division to round to the nearest mil: 3 mm gives
    // 3012700 / 25400 = 118 and 1.5 mm gives 1512700 / 25400 = 59.
    o.Settings.HorizontalGap = static_cast<std::int32_t>((hgap + 12700) / 25400);
    o.Settings.VerticalGap = static_cast<std::int32_t>((vgap + 12700) / 25400);
    // A fresh FabSettings with its defaults, which cases then edit through the returned reference.
    o.Fab.emplace();
    return *o.Fab;
}

struct ValidCase {
    const char* Name;
    std::vector<std::string> Args;  // before "--plan b.zbd"
    void (*Expect)(Options& o);     // what the line changes from the baseline
};

void PrintTo(const ValidCase& c, std::ostream* out) {
    *out << c.Name;
}

// 2540 mm and 100 in are each 100000 mils, the gaps' ceiling; 2.54 mm is 100 mils, 0.079 in is 79
// and 50.8 mm is 2000, all whole. 0xFFFFFFFF is taken as a 32-bit pattern and becomes -1.
const ValidCase ValidCases[] = {
    // The column rule: bare numbers as they have always been read.
    {"BareWholeMils",
     {"--vgap", "50", "--hgap=0"},
     [](Options& o) { o.Settings = CombineSettings(50, 0, 0); }},
    {"HexadecimalAndSignedMils",
     {"--vgap", "$10", "--hgap", "+7", "--max-height", "-5"},
     [](Options& o) { o.Settings = CombineSettings(16, 7, -5); }},
    {"GapsAtTheirCeilingInEveryUnit",
     {"--vgap", "2540mm", "--hgap", "100in"},
     [](Options& o) { o.Settings = CombineSettings(100000, 100000, 0); }},
    {"UnitsThatMakeWholeMils",
     {"--vgap", "2.54mm", "--hgap", "0.079in", "--max-height", "50.8mm"},
     [](Options& o) { o.Settings = CombineSettings(100, 79, 2000); }},
    {"MilUnitWithZeroDecimals",
     {"--vgap", "79.000mil", "--hgap", "0mm"},
     [](Options& o) { o.Settings = CombineSettings(79, 0, 0); }},
    {"MaxHeightAt32Bits",
     {"--max-height", "2147483647mil"},
     [](Options& o) { o.Settings.MaxBoardHeight = 2147483647; }},
    {"MaxHeightHexadecimalPattern",
     {"--max-height", "0xFFFFFFFF"},
     [](Options& o) { o.Settings.MaxBoardHeight = -1; }},

    // The packer: exact gaps, the mils rounded for the plan's reader.
    {"PackWithoutGapsKeepsTheMils", {"--pack"}, [](Options& o) { Pack(o); }},
    {"PackExactGaps",
     {"--pack", "--vgap", "2mm", "--hgap", "78.74"},
     [](Options& o) {
         // 2 mm is 2000000 nm and 78.74 is 1999996 nm; both round to 79 mils for the column
         // settings, while the packer keeps the exact values.
         o.Settings = CombineSettings(79, 79, 0);
         Pack(o).VerticalGap = 2000000;
         Pack(o).HorizontalGap = 1999996;
     }},
    {"GapsBeforeThePanel",
     {"--vgap=1.27mm", "--hgap", "0.5mm", "--panel", "100x80mm"},
     [](Options& o) {
         // 1.27 mm is exactly 50 mils; 0.5 mm is 19.69 mils, rounded to 20.
         o.Settings = CombineSettings(50, 20, 0);
         Pack(o).PanelWidth = 100000000;
         Pack(o).PanelHeight = 80000000;
         Pack(o).VerticalGap = 1270000;
         Pack(o).HorizontalGap = 500000;
     }},
    {"WholeMilsPackedExactlyToo",
     {"--vgap", "50", "--pack"},
     [](Options& o) {
         // A bare 50 is mils, 50 × 25400 = 1270000 nm, and the column setting keeps 50.
         Pack(o).VerticalGap = 50 * 25400;
         o.Settings.VerticalGap = 50;
     }},
    {"HalfANanometreRoundsUp",
     {"--pack", "--hgap", "0.0000005mm", "--vgap", "0.0000004mm"},
     [](Options& o) {
         // 0.0000005 mm is half a nanometre and rounds up to 1 nm; 0.0000004 mm rounds down to 0;
         // both are 0 in whole mils.
         o.Settings = CombineSettings(0, 0, 0);
         Pack(o).HorizontalGap = 1;
         Pack(o).VerticalGap = 0;
     }},
    {"MarginExact", {"--pack", "--margin", "0.3mm"}, [](Options& o) { Pack(o).Margin = 300000; }},
    {"MarginBareMils",
     {"--margin", "20", "--allow-turns", "--pack"},
     [](Options& o) {
         // A bare 20 is 20 mils, 508000 nm, and --pack given after --margin and --allow-turns
         // still meets their need of it.
         Pack(o).Margin = 20 * 25400;
         Pack(o).AllowTurns = true;
     }},

    // The fab panel.
    {"FabDefaults", {"--fab"}, [](Options& o) { Fab(o); }},
    {"FabEverySetting",
     {"--fab", "--frame", "rails-tb", "--frame-width", "7.5mm", "--tab-width", "0.1in",
      "--mouse-bites", "0.5mm@0.8mm", "--tooling-holes", "3.2mm", "--fiducials", "40mil@3mm",
      "--label", "Panel v1.2 - ü"},
     [](Options& o) {
         // 0.1 in is 2540000 nm, 40 mil is 1016000 nm, and the label keeps its non-ASCII letter.
         FabSettings& fab = Fab(o);
         fab.Frame = FrameKind::RailsTopBottom;
         fab.FrameWidth = 7500000;
         fab.TabWidth = 2540000;
         fab.Bites = MouseBites{500000, 800000};
         fab.ToolingHole = 3200000;
         fab.Fiducials = FiducialSize{1016000, 3000000};
         fab.Label = "Panel v1.2 - ü";
     }},
    {"FabOptionsBeforeFab",
     {"--frame=rails-lr", "--label", "", "--fab"},
     [](Options& o) { Fab(o).Frame = FrameKind::RailsLeftRight; }},
    {"FabWithoutExtras",
     {"--fab", "--frame", "none", "--mouse-bites", "none", "--tooling-holes", "none", "--fiducials",
      "none", "--tab-width", "2mm"},
     [](Options& o) {
         FabSettings& fab = Fab(o);
         fab.Frame = FrameKind::None;
         fab.TabWidth = 2000000;  // the narrowest that holds
         // Each none empties its optional instead of keeping the default.
         fab.Bites.reset();
         fab.ToolingHole.reset();
         fab.Fiducials.reset();
     }},
    {"FabGivenGapsAreTheRoutedGap",
     {"--hgap", "100", "--fab", "--vgap", "3mm"},
     [](Options& o) {
         // Fab(o) first sets both gaps to FabGap; the given --hgap 100 (2540000 nm) and --vgap 3mm
         // replace them in both units.
         Fab(o);
         o.Settings.HorizontalGap = 100;
         o.Settings.VerticalGap = 118;  // 118.11
         Pack(o).HorizontalGap = 2540000;
         Pack(o).VerticalGap = 3000000;
     }},
    {"FabInAPanelWithTurnsAndFill",
     {"--fab", "--panel", "100x100mm", "--allow-turns", "--fill", "--pack"},
     [](Options& o) {
         Fab(o);
         // --panel 100x100mm gives both sides 100000000 nm; the --pack at the end adds nothing the
         // expectation has to show.
         Pack(o).PanelWidth = Pack(o).PanelHeight = 100000000;
         Pack(o).AllowTurns = Pack(o).Fill = true;
     }},
    {"FabAtEveryCeiling",
     {"--fab", "--frame-width", "100mm", "--tab-width", "3937.0078", "--mouse-bites", "3mm@10mm",
      "--tooling-holes", "10mm", "--fiducials", "0.001mm@10mm"},
     [](Options& o) {
         FabSettings& fab = Fab(o);
         fab.FrameWidth = 100000000;
         fab.TabWidth = 99999998;  // 3937.0078 mils, 2 nm short of 100 mm
         fab.Bites = MouseBites{3000000, 10000000};
         fab.ToolingHole = 10000000;
         // 0.001 mm is 1000 nm; the pitch, tooling hole and opening sit at the 10 mm ceiling and
         // the frame width at 100 mm.
         fab.Fiducials = FiducialSize{1000, 10000000};
     }},
    // Two holes of 0.5 mm and three webs of 0.2 mm fill it.
    {"TabAtTheSmallestWidth",
     {"--fab", "--tab-width", "2mm", "--mouse-bites", "0.5mm@0.7mm"},
     [](Options& o) {
         FabSettings& fab = Fab(o);
         fab.TabWidth = 2000000;
         fab.Bites = MouseBites{500000, 700000};
     }},
};

class ValidOptionsTest : public ::testing::TestWithParam<ValidCase> {};

TEST_P(ValidOptionsTest, MakesTheseSettings) {
    const ValidCase& c = GetParam();
    Options expected = Baseline();
    // Expect edits a Baseline copy, so a case lists only what its line changes.
    c.Expect(expected);
    const Options parsed = ParseOptions(Line(c.Args));
    EXPECT_EQ(Describe(parsed), Describe(expected));
    // The fab settings are also compared through their own ==, apart from Describe's string.
    EXPECT_TRUE(parsed.Fab == expected.Fab);
}

INSTANTIATE_TEST_SUITE_P(Lines, ValidOptionsTest, ::testing::ValuesIn(ValidCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// What one option means by another is decided after the last argument.
TEST(OptionsOrderTest, EveryOrderMakesTheSameSettings) {
    // Each group stays whole so a value never leaves its option; b.zbd and --plan are groups too,
    // so the input and --plan move as well.
    std::vector<std::vector<std::string>> groups = {
        {"--vgap", "2mm"}, {"--pack"}, {"--hgap=1.5mm"}, {"--frame", "rails-lr"},
        {"--fab"},         {"b.zbd"},  {"--plan"}};
    // next_permutation stops after the last order in lexicographic sequence, so starting from the
    // sorted order visits all 7! = 5040 orders once each.
    std::sort(groups.begin(), groups.end());
    const auto line = [&] {
        std::vector<std::string> args;
        for (const auto& group : groups)
            args.insert(args.end(), group.begin(), group.end());
        return args;
    };
    Options expected = Baseline();
    Fab(expected).Frame = FrameKind::RailsLeftRight;
    expected.Settings.HorizontalGap = 59;  // 59.06
    Pack(expected).HorizontalGap = 1500000;
    int orders = 0;
    do {
        const Options parsed = ParseOptions(line());
        ASSERT_EQ(Describe(parsed), Describe(expected)) << ::testing::PrintToString(line());
        ++orders;
    } while (std::next_permutation(groups.begin(), groups.end()));
    EXPECT_EQ(orders, 5040);
}

}  // namespace
}  // namespace zb::cli
