// The one length syntax of the options, to the nanometre.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "cli/Lengths.h"
#include "cli/PanelSize.h"

namespace zb::cli {
namespace {

// Checks OptionLength, which reads an option's length text into whole nanometres or refuses it,
// against a table of texts. It also checks ParsePanelSize, which reads two sides joined by x with
// one unit after the second. Each table row runs as its own named test, and a nullopt row expects
// refusal.
struct LengthCase {
    const char* Name;
    const char* Text;
    std::optional<Length> Nanometres;  // nullopt: refused
};

void PrintTo(const LengthCase& c, std::ostream* out) {
    *out << c.Name;
}

// Scales: mm is 1000000 nm, mil 25400, in 25400000, and a bare number is mils, so 78.74 gives
// 78.74 × 25400 = 1999996. Half a nanometre rounds up, and 1000000000000000 nm, when rounding
// reaches it, still passes.
const LengthCase LengthCases[] = {
    {"Millimetres", "2mm", 2000000},
    {"Mils", "79mil", 79 * 25400},
    {"Inches", "0.1in", 2540000},
    {"BareMilsWithDecimals", "78.74", 1999996},
    {"BareWholeMils", "100", 2540000},
    {"LeadingZeros", "007.50mm", 7500000},
    {"Zero", "0mm", 0},
    {"HalfANanometreRoundsUp", "0.0000005mm", 1},
    {"LessThanHalfANanometre", "0.0000004999mm", 0},
    {"TwelveDigitsEachSide", "999999999999.999999999999mil", std::nullopt},  // past 1000 km
    {"AtTheCeilingByRounding", "999999999.999999999999mm", 1000000000000000},
    {"ThirteenDigits", "1234567890123mil", std::nullopt},
    // The options' integer syntax of old, in mils.
    {"Hexadecimal", "$10", 16 * 25400},
    {"HexadecimalAfter0x", "0x10", 16 * 25400},
    {"Negative", "-5", -5 * 25400},
    {"Plus", "+5", 5 * 25400},
    {"LeadingBlank", " 5", 5 * 25400},

    {"Empty", "", std::nullopt},
    {"UnitAlone", "mm", std::nullopt},
    {"PointFirst", ".5mm", std::nullopt},
    {"PointLast", "5.mm", std::nullopt},
    {"TwoPoints", "1.2.3mm", std::nullopt},
    {"Exponent", "1e3", std::nullopt},
    {"Capitals", "2MM", std::nullopt},
    {"Centimetres", "2cm", std::nullopt},
    {"BlankBeforeTheUnit", "2 mm", std::nullopt},
    {"TrailingBlank", "2mm ", std::nullopt},
    {"NegativeWithAUnit", "-2mm", std::nullopt},
    {"DecimalComma", "2,5mm", std::nullopt},
    {"TwoUnits", "2mmmil", std::nullopt},
};

class LengthsTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(LengthsTest, ReadsTheLength) {
    EXPECT_EQ(OptionLength(GetParam().Text), GetParam().Nanometres);
}

// Each test is named by its Name field, so the names must stay unique and fit gtest's naming
// rules.
INSTANTIATE_TEST_SUITE_P(Texts, LengthsTest, ::testing::ValuesIn(LengthCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The panel's sides share the syntax, one unit at the end for both.
TEST(LengthsTest, PanelSidesShareTheUnit) {
    // 25.4 in is 25.4 × 25400000 = 645160000 nm and 0.6 in is 15240000 nm; the in after the second
    // side also scales the first.
    const auto size = ParsePanelSize("25.4x0.6in");
    ASSERT_TRUE(size);
    EXPECT_EQ(size->Width, 645160000);
    EXPECT_EQ(size->Height, 15240000);
    EXPECT_FALSE(ParsePanelSize("25.4mmx10mm"));
    EXPECT_FALSE(ParsePanelSize("$10x10"));
    EXPECT_FALSE(ParsePanelSize("10000.001x1mm"));
    EXPECT_TRUE(ParsePanelSize("10000x1mm"));
}

}  // namespace
}  // namespace zb::cli
