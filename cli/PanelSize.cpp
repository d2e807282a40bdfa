#include "PanelSize.h"

#include <cctype>

#include "combine/CombineJob.h"

namespace zb::cli {

namespace {

constexpr std::int64_t MaxSide = 10000 * LayoutUnitsPerMillimetre;

// A decimal number in layout units, rounded half up; nullopt unless it is digits with at most
// one point and digits on both sides of it.
std::optional<std::int64_t> Length(std::string_view text, std::int64_t unitsPerWhole) {
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == text.npos ? std::string_view{} : text.substr(point + 1);
    const auto digits = [](std::string_view s) {
        if (s.empty() || s.size() > 12)
            return false;
        for (const char c : s) {
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return false;
        }
        return true;
    };
    if (!digits(whole) || (point != text.npos && !digits(fraction)))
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
    if (units <= 0 || units > MaxSide)
        return std::nullopt;
    return static_cast<std::int64_t>(units);
}

}  // namespace

std::optional<PanelSize> ParsePanelSize(std::string_view text) {
    std::int64_t unitsPerWhole = LayoutUnitsPerMil;
    constexpr std::pair<std::string_view, std::int64_t> units[] = {
        {"mm", LayoutUnitsPerMillimetre},
        {"mil", LayoutUnitsPerMil},
        {"in", 1000 * LayoutUnitsPerMil}};
    for (const auto& [name, perWhole] : units) {
        if (text.ends_with(name)) {
            text.remove_suffix(name.size());
            unitsPerWhole = perWhole;
            break;
        }
    }
    const std::size_t x = text.find('x');
    if (x == text.npos)
        return std::nullopt;
    const auto width = Length(text.substr(0, x), unitsPerWhole);
    const auto height = Length(text.substr(x + 1), unitsPerWhole);
    if (!width || !height)
        return std::nullopt;
    return PanelSize{*width, *height};
}

}  // namespace zb::cli
