#include "cli/Lengths.h"

#include <cctype>
#include <utility>

#include "base/IntegerSyntax.h"

namespace zb::cli {

namespace {

// Far past any board, and far below the 64 bits of a length.
constexpr __int128 MaxLength = static_cast<__int128>(1000000) * LayoutUnitsPerMillimetre * 1000;

bool Digits(std::string_view s) {
    if (s.empty() || s.size() > 12)
        return false;
    for (const char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

}  // namespace

Length TakeUnit(std::string_view& text) {
    constexpr std::pair<std::string_view, Length> units[] = {
        {"mm", LayoutUnitsPerMillimetre}, {"mil", LayoutUnitsPerMil}, {"in", LayoutUnitsPerInch}};
    for (const auto& [name, perWhole] : units) {
        if (text.ends_with(name)) {
            text.remove_suffix(name.size());
            return perWhole;
        }
    }
    return LayoutUnitsPerMil;
}

std::optional<Length> DecimalLength(std::string_view text, Length unitsPerWhole) {
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == text.npos ? std::string_view{} : text.substr(point + 1);
    if (!Digits(whole) || (point != text.npos && !Digits(fraction)))
        return std::nullopt;
    __int128 numerator = 0;
    __int128 denominator = 1;
    for (const char c : whole)
        numerator = numerator * 10 + (c - '0');
    for (const char c : fraction) {
        numerator = numerator * 10 + (c - '0');
        denominator *= 10;
    }
    const __int128 units = (numerator * unitsPerWhole * 2 + denominator) / (2 * denominator);
    if (units > MaxLength)
        return std::nullopt;
    return static_cast<Length>(units);
}

std::optional<Length> OptionLength(std::string_view text) {
    if (const auto mils = TryStrToInt(text))
        return Mils(*mils);
    const Length unitsPerWhole = TakeUnit(text);
    return DecimalLength(text, unitsPerWhole);
}

}  // namespace zb::cli
