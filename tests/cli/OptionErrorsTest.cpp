// The usage error of each bad option line, word for word: it is all a script's author sees.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/Options.h"

namespace zb::cli {
namespace {

// Feeds ParseOptions each bad argument list from a table, after a leading --plan b.zbd, and
// expects a UsageError whose text equals the row's message exactly. The shared strings hold the
// wording each kind of option repeats, and rows append the offending text in single quotes. Rows
// cover texts that don't read as lengths or fall outside an option's range, and gaps the column
// rule can't take in whole mils. They also cover options that need or exclude others, and values
// weighed against each other, such as a mouse-bite pitch against its drill.
struct BadCase {
    const char* Name;
    std::vector<std::string> Args;  // after "--plan b.zbd"
    // Compared to what() with EXPECT_EQ, so any change of wording in the parser must be copied
    // here word for word.
    std::string Message;
};

// Lets gtest print a failing case by its Name instead of dumping the struct's bytes.
void PrintTo(const BadCase& c, std::ostream* out) {
    *out << c.Name;
}

const std::string GapRange =
    " takes a length from 0 to 100000 mils, in mm, mil or in (mils without a unit), not ";
const std::string WidthRange =
    " takes a length above 0 and up to 100 mm, in mm, mil or in (mils without a unit), not ";
// Used when the text doesn't split into two lengths at one @, when either is out of range, or for
// None in capitals. The defaults quoted in later messages are 24mil@1mm and a 5mm tab: 24 mil is
// 0.6096 mm, so a 0.4mm --bite-inset isn't under its 0.3048 mm radius and a 0.5mm tab is narrower
// than that drill.
const std::string BitesSyntax =
    "--mouse-bites takes DRILL@PITCH, each above 0 and up to 10 mm, in mm, mil or in (mils "
    "without a unit), or none, not ";
// The opening must also exceed the copper, but that check has its own message, so 2mm@2mm and
// 2mm@1mm read here yet fail there.
const std::string FiducialsSyntax =
    "--fiducials takes COPPER@OPENING, each above 0 and up to 10 mm, in mm, mil or in (mils "
    "without a unit), or none, not ";
// One drill only, so 2mm@3mm is refused here; 0.4in is 10.16 mm, past the 10 mm ceiling.
const std::string HoleSyntax =
    "--tooling-holes takes a drill above 0 and up to 10 mm, in mm, mil or in (mils without a "
    "unit), or none, not ";
// 2147483648 is one past the largest signed 32-bit value, and 2147484in is 2147484000 mils. A
// length that reads but isn't whole mils gets its own message instead, with two decimals: 50mm is
// 50000000 / 25400 = 1968.50 mil.
const std::string HeightSyntax =
    "--max-height takes a 32-bit whole number of mils, also as a length in mm or in, not ";
// The whole message: unlike the others it doesn't quote the text. The delete character, 0x7F,
// counts as a control character alongside tabs and line breaks.
const std::string LabelControl =
    "--label takes text without tabs, line breaks or other control characters";

// For the column rule, 78.74 is 1999996 nm, exactly 78.74 mils rather than 79, so it is refused.
// 1.0001 mils prints as 1.00 with two decimals, so the message adds "not quite whole" to explain
// why it is refused.
const BadCase BadCases[] = {
    // Lengths that are no lengths, or out of range.
    {"GapPastItsCeiling", {"--vgap", "100001"}, "--vgap" + GapRange + "'100001'"},
    {"GapPastItsCeilingInMillimetres",
     {"--pack", "--hgap", "2540.001mm"},
     "--hgap" + GapRange + "'2540.001mm'"},
    {"NegativeGap", {"--hgap", "-1"}, "--hgap" + GapRange + "'-1'"},
    {"NegativeGapWithAUnit", {"--hgap", "-1mm"}, "--hgap" + GapRange + "'-1mm'"},
    {"GapInScientificNotation", {"--hgap", "1e3"}, "--hgap" + GapRange + "'1e3'"},
    {"GapInAnUnknownUnit", {"--vgap", "2cm"}, "--vgap" + GapRange + "'2cm'"},
    {"GapInCapitals", {"--vgap", "2MM"}, "--vgap" + GapRange + "'2MM'"},
    {"GapWithABlankBeforeItsUnit", {"--vgap", "2 mm"}, "--vgap" + GapRange + "'2 mm'"},
    {"GapWithoutDigitsBeforeThePoint", {"--vgap", ".5mm"}, "--vgap" + GapRange + "'.5mm'"},
    {"GapWithoutDigitsAfterThePoint", {"--vgap", "5.mm"}, "--vgap" + GapRange + "'5.mm'"},
    {"GapUnitAlone", {"--vgap", "mm"}, "--vgap" + GapRange + "'mm'"},
    {"GapEmpty", {"--vgap="}, "--vgap" + GapRange + "''"},
    {"MarginPastItsCeiling",
     {"--pack", "--margin", "100.001in"},
     "--margin" + GapRange + "'100.001in'"},
    {"HeightBeyond32Bits", {"--max-height", "2147483648"}, HeightSyntax + "'2147483648'"},
    {"HeightBeyond32BitsInInches", {"--max-height", "2147484in"}, HeightSyntax + "'2147484in'"},
    {"HeightNotANumber", {"--max-height", "tall"}, HeightSyntax + "'tall'"},
    {"HeightNotWholeMils",
     {"--max-height", "50mm"},
     "--max-height takes whole mils, not '50mm' (1968.50 mil)"},

    // The column rule counts in whole mils; the packer takes any length.
    {"ColumnGapInMillimetres",
     {"--vgap", "2mm"},
     "--vgap takes whole mils with the column rule, not '2mm' (78.74 mil)"},
    {"ColumnGapWithDecimals",
     {"--hgap=78.74"},
     "--hgap takes whole mils with the column rule, not '78.74' (78.74 mil)"},
    {"ColumnGapNearlyWhole",
     {"--hgap", "1.0001"},
     "--hgap takes whole mils with the column rule, not '1.0001' (1.00 mil, not quite whole)"},

    // What the options make of each other; the checks from before keep their words.
    {"MaxHeightWithPack",
     {"--pack", "--max-height", "900"},
     "--max-height does not go with --pack or --panel"},
    {"TurnsWithoutPacking", {"--allow-turns"}, "--allow-turns needs --pack or --panel"},
    {"MarginWithoutPacking", {"--margin", "1mm"}, "--margin needs --pack or --panel"},
    {"FillWithoutPanel", {"--fab", "--fill"}, "--fill needs --panel"},
    {"GapTwice", {"--vgap", "2mm", "--pack", "--vgap=2mm"}, "--vgap is given more than once"},
    {"FrameTwice",
     {"--fab", "--frame", "full", "--frame", "none"},
     "--frame is given more than once"},
    {"FrameWithoutFab", {"--frame", "full"}, "--frame needs --fab"},
    {"FrameWidthWithoutFab", {"--pack", "--frame-width", "5mm"}, "--frame-width needs --fab"},
    {"TabWidthWithoutFab", {"--tab-width", "5mm"}, "--tab-width needs --fab"},
    {"MouseBitesWithoutFab", {"--mouse-bites", "none"}, "--mouse-bites needs --fab"},
    {"ToolingHolesWithoutFab", {"--tooling-holes", "none"}, "--tooling-holes needs --fab"},
    {"FiducialsWithoutFab", {"--fiducials", "none"}, "--fiducials needs --fab"},
    {"LabelWithoutFab", {"--label", "A"}, "--label needs --fab"},
    {"FabWithOutlines", {"--outlines", "--fab"}, "--outlines does not go with --fab"},
    {"FabWithMaxHeight",
     {"--fab", "--pack", "--max-height", "0"},
     "--max-height does not go with --fab"},
    {"FabWithMargin", {"--fab", "--margin", "1mm"}, "--margin does not go with --fab"},
    {"FabWithoutARoutedGap",
     {"--fab", "--hgap", "0mm"},
     "--hgap takes a routed gap above 0 with --fab, not '0mm'"},
    {"FabWithoutAVerticalRoutedGap",
     {"--vgap=0", "--fab"},
     "--vgap takes a routed gap above 0 with --fab, not '0'"},

    // The picture's layers.
    {"SvgLayersWithoutSvg", {"--svg-layers", "top"}, "--svg-layers needs --svg"},
    {"SvgLayerUnknown",
     {"--svg", "p.svg", "--svg-layers", "top,copper"},
     "--svg-layers takes a list of outline, top, inner, bottom, silk, holes and mask, or all, "
     "not 'top,copper'"},

    // The fab panel's values.
    {"FrameUnknown",
     {"--fab", "--frame", "rails"},
     "--frame takes full, rails-tb, rails-lr or none, not 'rails'"},
    {"FrameInCapitals",
     {"--fab", "--frame", "Full"},
     "--frame takes full, rails-tb, rails-lr or none, not 'Full'"},
    {"FrameWidthZero", {"--fab", "--frame-width", "0"}, "--frame-width" + WidthRange + "'0'"},
    {"FrameWidthPastItsCeiling",
     {"--fab", "--frame-width", "100.001mm"},
     "--frame-width" + WidthRange + "'100.001mm'"},
    {"TabWidthPastItsCeilingByRounding",
     {"--fab", "--tab-width", "3937.0079"},
     "--tab-width" + WidthRange + "'3937.0079'"},
    {"TabWidthNegative", {"--fab", "--tab-width", "-5"}, "--tab-width" + WidthRange + "'-5'"},
    {"FrameWidthWithoutAFrame",
     {"--fab", "--frame-width", "5mm", "--frame", "none"},
     "--frame-width does not go with --frame none"},
    {"MouseBitesWithoutPitch", {"--fab", "--mouse-bites", "24mil"}, BitesSyntax + "'24mil'"},
    {"MouseBitesWithoutDrill", {"--fab", "--mouse-bites", "@1mm"}, BitesSyntax + "'@1mm'"},
    {"MouseBitesThreeParts", {"--fab", "--mouse-bites", "1@2@3"}, BitesSyntax + "'1@2@3'"},
    {"MouseBitesZeroDrill", {"--fab", "--mouse-bites", "0@1mm"}, BitesSyntax + "'0@1mm'"},
    {"MouseBitesPitchPastItsCeiling",
     {"--fab", "--mouse-bites", "24mil@10.001mm"},
     BitesSyntax + "'24mil@10.001mm'"},
    {"MouseBitesNoneInCapitals", {"--fab", "--mouse-bites", "None"}, BitesSyntax + "'None'"},
    {"MouseBitesInAnUnknownUnit",
     {"--fab", "--mouse-bites", "1mm@1000um"},
     BitesSyntax + "'1mm@1000um'"},
    {"TabClearanceWithoutFab", {"--tab-clearance", "1mm"}, "--tab-clearance needs --fab"},
    {"TabClearanceNegative",
     {"--fab", "--tab-clearance", "-1mm"},
     "--tab-clearance takes a length from 0 up to 10 mm, in mm, mil or in (mils without a unit), "
     "not '-1mm'"},
    {"BiteInsetBeyondTheDrillsRadius",
     {"--fab", "--bite-inset", "0.4mm"},
     "--bite-inset 0.4mm is not less than the radius of the mouse bites' drill (--mouse-bites "
     "24mil@1mm, the default)"},
    {"BiteInsetWithPlainTabs",
     {"--fab", "--mouse-bites", "none", "--bite-inset", "0.1mm"},
     "--bite-inset 0.1mm needs mouse bites"},
    {"MouseBitesTouching",
     {"--fab", "--mouse-bites", "1mm@1mm"},
     "--mouse-bites takes a pitch larger than the drill, not '1mm@1mm'"},
    {"MouseBitesOverlapping",
     {"--fab", "--mouse-bites", "40mil@0.5mm"},
     "--mouse-bites takes a pitch larger than the drill, not '40mil@0.5mm'"},
    {"TabNarrowerThanTheDrill",
     {"--fab", "--tab-width", "0.5mm", "--mouse-bites", "0.6mm@1mm"},
     "the tabs (--tab-width 0.5mm) are narrower than the mouse bites' drill (--mouse-bites "
     "0.6mm@1mm)"},
    {"TabNarrowerThanTheDefaultDrill",
     {"--fab", "--tab-width", "0.5mm"},
     "the tabs (--tab-width 0.5mm) are narrower than the mouse bites' drill (--mouse-bites "
     "24mil@1mm, the default)"},
    {"DrillWiderThanTheDefaultTab",
     {"--mouse-bites", "6mm@8mm", "--fab"},
     "the tabs (--tab-width 5mm, the default) are narrower than the mouse bites' drill "
     "(--mouse-bites 6mm@8mm)"},
    {"ToolingHoleZero", {"--fab", "--tooling-holes", "0mm"}, HoleSyntax + "'0mm'"},
    {"ToolingHolePastItsCeiling", {"--fab", "--tooling-holes", "0.4in"}, HoleSyntax + "'0.4in'"},
    {"ToolingHolesTwoSizes", {"--fab", "--tooling-holes", "2mm@3mm"}, HoleSyntax + "'2mm@3mm'"},
    {"FiducialsOneSize", {"--fab", "--fiducials", "1mm"}, FiducialsSyntax + "'1mm'"},
    {"FiducialsOpeningPastItsCeiling",
     {"--fab", "--fiducials", "1mm@11mm"},
     FiducialsSyntax + "'1mm@11mm'"},
    {"FiducialsOpeningAsLargeAsTheCopper",
     {"--fab", "--fiducials", "2mm@2mm"},
     "--fiducials takes an opening larger than the copper, not '2mm@2mm'"},
    {"FiducialsOpeningSmaller",
     {"--fab", "--fiducials", "2mm@1mm"},
     "--fiducials takes an opening larger than the copper, not '2mm@1mm'"},
    {"LabelWithAQuote",
     {"--fab", "--label", "say \"hi\""},
     "--label takes text without '\"', which would end its quoted string in the project, not "
     "'say \"hi\"'"},
    {"LabelWithALineBreak", {"--fab", "--label", "two\nlines"}, LabelControl},
    {"LabelWithATab", {"--fab", "--label", "a\tb"}, LabelControl},
    {"LabelWithADelete", {"--fab", "--label", "a\x7F"}, LabelControl},
    {"LabelWithoutAValue", {"--fab", "--label"}, "--label needs a value"},
};

// Each BadCase from the table runs as one instance of this parameterized test.
class OptionErrorsTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(OptionErrorsTest, RaisesTheUsageError) {
    const BadCase& c = GetParam();
    // Every line starts with --plan b.zbd, so only the row's arguments can raise the error, and a
    // row's last argument is the line's last, which LabelWithoutAValue needs for --label to lack a
    // value.
    std::vector<std::string> args = {"--plan", "b.zbd"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    // A line that parses is itself a failure; any exception other than UsageError passes the catch
    // and gtest reports it as an error.
    try {
        ParseOptions(args);
        ADD_FAILURE() << "no usage error";
    } catch (const UsageError& error) {
        EXPECT_EQ(std::string(error.what()), c.Message);
    }
}

// Tests are named by each row's Name, which must stay unique.
INSTANTIATE_TEST_SUITE_P(Lines, OptionErrorsTest, ::testing::ValuesIn(BadCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace zb::cli
