#include "panel/fab/FabSettings.h"

#include <array>
#include <utility>

namespace zb {

namespace {

constexpr std::array<std::pair<FrameKind, std::string_view>, 4> FrameNames{{
    {FrameKind::Full, "full"},
    {FrameKind::RailsTopBottom, "rails-tb"},
    {FrameKind::RailsLeftRight, "rails-lr"},
    {FrameKind::None, "none"},
}};

}  // namespace

std::string_view FrameName(FrameKind frame) {
    for (const auto& [kind, name] : FrameNames)
        if (kind == frame)
            return name;
    return {};
}

std::optional<FrameKind> FrameNamed(std::string_view name) {
    for (const auto& [kind, text] : FrameNames)
        if (text == name)
            return kind;
    return std::nullopt;
}

}  // namespace zb
