#include "geometry/LengthSyntax.h"

#include <utility>

namespace zb {

namespace {

bool Blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view WithoutBlanks(std::string_view text) {
    while (!text.empty() && Blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && Blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A whole part past this is more than any length, in any unit of at least one layout unit; its
// product with a unit stays inside 128 bits.
constexpr __int128 WholeCeiling = static_cast<__int128>(10000000000) * 1000000000;
// The decimals' denominator is kept under this, so that their product with a unit and 2 stays
// inside 128 bits: 30 decimals of an inch, 18 of any unit a length can hold. Decimals past them
// move no length written with fewer, and a rounded one only where it lies that close to a half.
constexpr __int128 MostDenominator = static_cast<__int128>(1) << 125;

}  // namespace

std::optional<Length> TakeLengthUnit(std::string_view& text) {
    constexpr std::pair<std::string_view, Length> units[] = {
        {"mm", LayoutUnitsPerMillimetre}, {"mil", LayoutUnitsPerMil}, {"in", LayoutUnitsPerInch}};
    for (const auto& [name, perWhole] : units) {
        if (text.ends_with(name)) {
            text.remove_suffix(name.size());
            return perWhole;
        }
    }
    return std::nullopt;
}

std::optional<Length> LengthFromText(std::string_view text, const LengthSyntax& syntax) {
    if (syntax.Blanks)
        text = WithoutBlanks(text);
    Length unitsPerWhole = syntax.UnitsPerWhole;
    if (syntax.Units) {
        if (const auto named = TakeLengthUnit(text))
            unitsPerWhole = *named;
    }
    const bool negative = syntax.Sign && text.starts_with('-');
    if (negative)
        text.remove_prefix(1);

    // One pass over the digits, as whole units and a fraction of one.
    __int128 whole = 0;
    __int128 numerator = 0;
    __int128 denominator = 1;
    std::size_t wholeDigits = 0;
    std::size_t decimals = 0;
    bool point = false;
    for (const char c : text) {
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9')
            return std::nullopt;
        if (!point) {
            ++wholeDigits;
            whole = whole * 10 + (c - '0');
            if (whole > WholeCeiling)
                return std::nullopt;
        } else if (++decimals <= 18 || denominator * unitsPerWhole < MostDenominator / 10) {
            // 18 decimals fit with any unit; only longer ones need the sum.
            numerator = numerator * 10 + (c - '0');
            denominator *= 10;
        }
    }
    const bool bothSides = wholeDigits > 0 && (!point || decimals > 0);
    if (!(syntax.BarePoint ? wholeDigits + decimals > 0 : bothSides))
        return std::nullopt;
    // Rounded half away from zero; whole numbers need no division.
    const __int128 units =
        whole * unitsPerWhole +
        (numerator == 0 ? 0 : (numerator * unitsPerWhole * 2 + denominator) / (2 * denominator));
    if (units > syntax.Most)
        return std::nullopt;
    return static_cast<Length>(negative ? -units : units);
}

}  // namespace zb
