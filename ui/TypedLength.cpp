#include "ui/TypedLength.h"

#include "geometry/LengthSyntax.h"

namespace zb::ui {

std::optional<std::int64_t> SideUnits(const QString& text, bool millimetres) {
    const Length perWhole = millimetres ? LayoutUnitsPerMillimetre : LayoutUnitsPerMil;
    // The edit takes at most six digits before the point: far inside what the packer takes.
    constexpr Length MostWholes = 10000000;
    const auto units = LengthFromText(text.toStdString(), {.UnitsPerWhole = perWhole,
                                                           .BarePoint = true,
                                                           .Blanks = true,
                                                           .Most = MostWholes * perWhole});
    return units && *units > 0 ? units : std::nullopt;
}

}  // namespace zb::ui
