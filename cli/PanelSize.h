#pragma once

#include <optional>
#include <string_view>

#include "geometry/Point.h"

namespace zb::cli {

// "WxH[UNIT]": two decimal numbers and a unit, "mm", "mil" or "in", mils without one
// ("100x100mm", "3937x3937", "4x4in"), rounded to layout units. Nullopt when malformed, a side
// is not above zero or passes 10 metres.
std::optional<Size> ParsePanelSize(std::string_view text);

}  // namespace zb::cli
