#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "geometry/Length.h"

namespace zb {

// Where the panel's frame runs: all round, rails at the top and bottom or at the left and right,
// or none (the boards held by each other alone).
enum class FrameKind { Full, RailsTopBottom, RailsLeftRight, None };

// "full", "rails-tb", "rails-lr", "none": as the command line and the window's settings write it.
std::string_view FrameName(FrameKind frame);
std::optional<FrameKind> FrameNamed(std::string_view name);

// How the boards come apart: routed round and held by tabs, or standing edge to edge in a grid
// scored along every line where they meet.
enum class CutKind { Tabs, VScore };

// "tabs", "vscore".
std::string_view CutName(CutKind cuts);
std::optional<CutKind> CutNamed(std::string_view name);

// Holes along a board's edge of each tab, where the board breaks off.
struct MouseBites {
    Length Drill = Mils(24);  // the drill file writes whole mils
    Length Pitch = Millimetres(1);
    friend bool operator==(const MouseBites&, const MouseBites&) = default;
};

// A round copper pad in a larger opening of the mask, on the top and the bottom.
struct FiducialSize {
    Length Copper = Millimetres(1);
    Length Opening = Millimetres(2);
    friend bool operator==(const FiducialSize&, const FiducialSize&) = default;
};

// What a board house needs around the boards to make the panel and an assembly line to hold
// it. The routed gap is the packer's gaps.
struct FabSettings {
    FrameKind Frame = FrameKind::Full;
    Length FrameWidth = Millimetres(5);
    Length TabWidth = Millimetres(5);
    std::optional<MouseBites> Bites = MouseBites{};  // none: plain tabs
    std::optional<Length> ToolingHole = Mils(79);    // the drill; none: no tooling holes
    std::optional<FiducialSize> Fiducials = FiducialSize{};
    std::string Label;  // on the top silkscreen of a rail, UTF-8 as typed; empty: none
    // From the panel's outer edge across its rail: the tooling holes' edge, and the fiducials'
    // copper, clear of a conveyor's clamps.
    Length ToolingOffset = Millimetres(3) / 2;
    Length FiducialOffset = Millimetres(3);
    // Kept free around a tab and its bites: the boards' copper, holes and parts.
    Length TabClearance = Millimetres(1);
    // The bites' centres into the board from its edge, so that a break leaves its nubs within
    // the outline.
    Length BiteInset = Millimetres(1) / 4;
    CutKind Cuts = CutKind::Tabs;
    Length ScoreWidth =
        Millimetres(1) / 10;  // the scoring lines as drawn; the groove is the house's

    friend bool operator==(const FabSettings&, const FabSettings&) = default;
};

// The routed gap of a fab panel unless one is given: a 2 mm router.
inline constexpr Length FabGap = Millimetres(2);

}  // namespace zb
