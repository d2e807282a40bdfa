// Lengths read from text by the one reading that the command line, the drawing and the window
// share, each with its own syntax, and the file's 32-bit numbers.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "geometry/Length.h"
#include "geometry/LengthSyntax.h"

namespace zb {
namespace {

// The syntaxes the front ends and the drawing read with.
constexpr LengthSyntax Option{.Units = true};
// A leading minus is taken and the point may stand at either end (".25" reads 250000), but blanks
// are not (" 2.5" is refused).
constexpr LengthSyntax Footprint{
    .UnitsPerWhole = LayoutUnitsPerMillimetre, .Sign = true, .BarePoint = true};
// This syntax takes no sign and no unit suffix, and it allows blanks only around the number. The
// most is checked after rounding: "1000.0000004" rounds to exactly Millimetres(1000) and is taken,
// while "1000.0000005" rounds one unit past it and is refused.
constexpr LengthSyntax Typed{.UnitsPerWhole = LayoutUnitsPerMillimetre,
                             .BarePoint = true,
                             .Blanks = true,
                             .Most = Millimetres(1000)};

// Name becomes the instantiated test's name, so it must stay a valid test name of letters and
// digits.
struct LengthCase {
    const char* Name;
    std::string_view Text;
    LengthSyntax Syntax;
    std::optional<Length> Units;  // nullopt: refused
};

// GoogleTest finds this by argument-dependent lookup and prints a failing case by its name instead
// of its raw bytes.
void PrintTo(const LengthCase& c, std::ostream* out) {
    *out << c.Name;
}

// Option reads a plain number in mils, so "78.74" is 78.74 × 25400 = 1999996. A millimetre is
// 1000000 units, so 0.0000005 mm is half a unit and rounds away from zero to 1 or -1. Long runs of
// decimals must neither overflow nor lose the rounding: 0.4999…mm still gives 500000.
const LengthCase LengthCases[] = {
    {"Millimetres", "2mm", Option, Millimetres(2)},
    {"Mils", "79mil", Option, Mils(79)},
    {"Inches", "0.1in", Option, 2540000},
    {"PlainNumberInTheDefaultUnit", "78.74", Option, 1999996},
    {"PlainNumberInTheCallersUnit", "2.5", Typed, 2500000},
    {"UnitWhereNoneIsTaken", "2mm", Typed, std::nullopt},
    {"UnitAlone", "mm", Option, std::nullopt},
    {"TwoUnits", "2mmmil", Option, std::nullopt},
    {"Capitals", "2MM", Option, std::nullopt},
    {"Centimetres", "2cm", Option, std::nullopt},
    {"BlankBeforeTheUnit", "2 mm", Option, std::nullopt},

    {"HalfAUnitRoundsAway", "0.0000005", Footprint, 1},
    {"HalfAUnitRoundsAwayBelowZero", "-0.0000005", Footprint, -1},
    {"LessThanHalfAUnit", "0.0000004999", Footprint, 0},
    {"ManyDecimalsNoOverflow", "1.000000000000000000000000000000000000000000001in", Option,
     LayoutUnitsPerInch},
    {"ManyDecimalsStillRound", "0.49999999999999999999999999999999999999999mm", Option, 500000},
    {"LeadingZeros", "007.50mm", Option, 7500000},
    {"AtTheCeiling", "1000000000mm", Option, MostWrittenLength},
    {"PastTheCeiling", "1000000000.000001mm", Option, std::nullopt},
    {"PastTheCeilingByManyDigits", "99999999999999999999999999999999999999999999", Option,
     std::nullopt},
    {"PastTheCallersMost", "1000.0000005", Typed, std::nullopt},
    {"AtTheCallersMost", "1000.0000004", Typed, Millimetres(1000)},

    {"Negative", "-0.5", Footprint, -500000},
    {"NegativeWhereNoSignIsTaken", "-0.5", Typed, std::nullopt},
    {"SignAlone", "-", Footprint, std::nullopt},
    {"Plus", "+5", Footprint, std::nullopt},
    {"TwoSigns", "--5", Footprint, std::nullopt},
    {"PointFirst", ".25", Footprint, 250000},
    {"PointLast", "5.", Typed, Millimetres(5)},
    {"PointFirstWhereBothSidesAreNeeded", ".5mm", Option, std::nullopt},
    {"PointLastWhereBothSidesAreNeeded", "5.mm", Option, std::nullopt},
    {"PointAlone", ".", Footprint, std::nullopt},
    {"TwoPoints", "1.2.3", Footprint, std::nullopt},
    {"BlanksAround", " \t2.5 \r\n", Typed, 2500000},
    {"BlanksWhereNoneAreTaken", " 2.5", Footprint, std::nullopt},
    {"BlankInside", "2 .5", Typed, std::nullopt},
    {"Empty", "", Footprint, std::nullopt},
    {"OnlyBlanks", "  ", Typed, std::nullopt},
    {"Exponent", "1e3", Typed, std::nullopt},
    {"DecimalComma", "2,5", Typed, std::nullopt},
    {"Hexadecimal", "0x10", Footprint, std::nullopt},
};

class LengthSyntaxTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(LengthSyntaxTest, ReadsTheLength) {
    // A refused text gives nullopt, which compares equal only to an expected nullopt.
    EXPECT_EQ(LengthFromText(GetParam().Text, GetParam().Syntax), GetParam().Units);
}

INSTANTIATE_TEST_SUITE_P(Texts, LengthSyntaxTest, ::testing::ValuesIn(LengthCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Only a suffix is taken: a match strips it from the view and returns its units per whole. Without
// one the view is left untouched, so a second call after stripping finds nothing.
TEST(LengthSyntaxTest, TakesAUnitOnlyFromTheEnd) {
    std::string_view text = "2.5mil";
    EXPECT_EQ(TakeLengthUnit(text), LayoutUnitsPerMil);
    EXPECT_EQ(text, "2.5");
    EXPECT_EQ(TakeLengthUnit(text), std::nullopt);
    EXPECT_EQ(text, "2.5");
    text = "in2";
    EXPECT_EQ(TakeLengthUnit(text), std::nullopt);
    EXPECT_EQ(text, "in2");
}

// The range is [-2^31, 2^31 - 1]. 2^100 has all its low 32 bits zero, so it would pass as 0 if it
// were narrowed before the check.
TEST(FileIntegerTest, FitsTheFilesThirtyTwoBits) {
    EXPECT_TRUE(FitsFileInteger(2147483647));
    EXPECT_FALSE(FitsFileInteger(2147483648));
    EXPECT_TRUE(FitsFileInteger(-2147483648LL));
    EXPECT_FALSE(FitsFileInteger(-2147483649LL));
    EXPECT_FALSE(FitsFileInteger(static_cast<__int128>(1) << 100));
}

}  // namespace
}  // namespace zb
