#include "cli/PanelSize.h"

#include "cli/Lengths.h"

namespace zb::cli {

namespace {

constexpr Length MaxSide = 10000 * LayoutUnitsPerMillimetre;

std::optional<Length> Side(std::string_view text, Length unitsPerWhole) {
    const auto length = DecimalLength(text, unitsPerWhole);
    if (!length || *length <= 0 || *length > MaxSide)
        return std::nullopt;
    return length;
}

}  // namespace

std::optional<Size> ParsePanelSize(std::string_view text) {
    // One unit at the end for both sides.
    const Length unitsPerWhole = TakeUnit(text);
    const std::size_t x = text.find('x');
    if (x == text.npos)
        return std::nullopt;
    const auto width = Side(text.substr(0, x), unitsPerWhole);
    const auto height = Side(text.substr(x + 1), unitsPerWhole);
    if (!width || !height)
        return std::nullopt;
    return Size{*width, *height};
}

}  // namespace zb::cli
