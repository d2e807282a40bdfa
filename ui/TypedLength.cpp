#include "ui/TypedLength.h"

#include <cmath>

#include "geometry/Length.h"

namespace zb::ui {

std::optional<std::int64_t> SideUnits(const QString& text, bool millimetres) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // The edit takes at most six digits before the point: far inside what the packer takes.
    if (!ok || !(value > 0) || value > 1e7)
        return std::nullopt;
    const double perUnit = millimetres ? LayoutUnitsPerMillimetre : LayoutUnitsPerMil;
    const auto units = static_cast<std::int64_t>(std::llround(value * perUnit));
    return units > 0 ? std::optional(units) : std::nullopt;
}

}  // namespace zb::ui
