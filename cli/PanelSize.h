#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zb::cli {

struct PanelSize {
    std::int64_t Width = 0;  // layout units
    std::int64_t Height = 0;
};

// "WxH[UNIT]": two decimal numbers and a unit, "mm", "mil" or "in", mils without one
// ("100x100mm", "3937x3937", "4x4in"), rounded to layout units. Nullopt when malformed, a side
// is not above zero or passes 10 metres.
std::optional<PanelSize> ParsePanelSize(std::string_view text);

}  // namespace zb::cli
