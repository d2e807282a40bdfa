/*
 * Fixes the command line's choices over the shared length and integer syntax: mils are the unit
 * when none is given, and plain integers are read as mils before any decimal syntax is tried.
 */
#include "cli/Lengths.h"

#include "base/IntegerSyntax.h"
#include "geometry/LengthSyntax.h"

namespace zb::cli {

Length TakeUnit(std::string_view& text) {
    return TakeLengthUnit(text).value_or(LayoutUnitsPerMil);
}

std::optional<Length> DecimalLength(std::string_view text, Length unitsPerWhole) {
    return LengthFromText(text, {.UnitsPerWhole = unitsPerWhole});
}

std::optional<Length> OptionLength(std::string_view text) {
    if (const auto mils = TryStrToInt(text))
        return Mils(*mils);
    return LengthFromText(text, {.Units = true});
}

}  // namespace zb::cli
