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

bool Digit(char c) {
    return c >= '0' && c <= '9';
}

bool AllDigits(std::string_view s) {
    for (const char c : s) {
        if (!Digit(c))
            return false;
    }
    return true;
}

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

    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view decimals =
        point == text.npos ? std::string_view{} : text.substr(point + 1);
    const bool bothSides = !whole.empty() && (point == text.npos || !decimals.empty());
    const bool oneSide = !whole.empty() || !decimals.empty();
    if (!(syntax.BarePoint ? oneSide : bothSides) || !AllDigits(whole) || !AllDigits(decimals))
        return std::nullopt;

    const __int128 perWhole = unitsPerWhole;
    __int128 units = 0;
    for (const char c : whole) {
        units = units * 10 + (c - '0') * perWhole;
        if (units > syntax.Most)
            return std::nullopt;
    }
    __int128 numerator = 0;
    __int128 denominator = 1;
    for (const char c : decimals) {
        if (denominator * perWhole >= MostDenominator / 10)
            break;
        numerator = numerator * 10 + (c - '0');
        denominator *= 10;
    }
    units += (numerator * perWhole * 2 + denominator) / (2 * denominator);
    if (units > syntax.Most)
        return std::nullopt;
    return static_cast<Length>(negative ? -units : units);
}

}  // namespace zb
