/*
 * Converts frame and cut kinds to the names the front ends use, and names back to kinds, by a
 * linear search of two fixed tables.
 */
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

constexpr std::array<std::pair<CutKind, std::string_view>, 2> CutNames{{
    {CutKind::Tabs, "tabs"},
    {CutKind::VScore, "vscore"},
}};

}  // namespace

std::string_view CutName(CutKind cuts) {
    for (const auto& [kind, name] : CutNames)
        if (kind == cuts)
            return name;
    // An empty view when the kind is not in the table.
    return {};
}

std::optional<CutKind> CutNamed(std::string_view name) {
    for (const auto& [kind, text] : CutNames)
        if (text == name)
            return kind;
    // The match is exact and case-sensitive: "VScore" finds nothing.
    return std::nullopt;
}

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
    // Nullopt for any name outside the four in FrameNames.
    return std::nullopt;
}

}  // namespace zb
