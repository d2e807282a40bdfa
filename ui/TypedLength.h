#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace zb::ui {

// A side as typed, in layout units: nullopt when empty, not a number or not above zero.
std::optional<std::int64_t> SideUnits(const QString& text, bool millimetres);

}  // namespace zb::ui
