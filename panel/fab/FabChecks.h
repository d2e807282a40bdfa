#pragma once

#include <optional>
#include <string>

#include "geometry/Length.h"
#include "panel/fab/FabSettings.h"

namespace zb {

// Who reads a refusal: the command line's user is told which option to give, the window's which
// field to set.
enum class FabWording { CommandLine, Window };

// The settings of a fab panel that a board house could not make or an assembly line not hold,
// checked before any board is read. Nullopt when they make sense; else why not, and which
// setting to change to what. Both gaps are the routed gap (the window has one field for them).
std::optional<std::string> FabSettingsProblem(const FabSettings& fab, Length horizontalGap,
                                              Length verticalGap, bool panelGiven,
                                              FabWording wording);

// "give --tab-width 2mm or more" / "set the tab width to 2 mm or more". The value is rounded
// towards what works.
enum class FabSetting {
    HorizontalGap,
    VerticalGap,
    FrameWidth,
    TabWidth,
    BiteDrill,
    BitePitch,
    ToolingOffset,
    FiducialOffset,
    Panel
};
std::string AskFor(FabSetting setting, Length value, bool orMore, FabWording wording);

// The smallest routed gap a router cuts, the narrowest frame or tab that holds, the thinnest
// web between mouse bites, and how close to the panel's edge its marks may come.
inline constexpr Length SmallestGap = Millimetres(1);
inline constexpr Length SmallestWidth = Millimetres(2);
inline constexpr Length SmallestWeb = Millimetres(1) / 5;
inline constexpr Length SmallestToolingOffset = Millimetres(3) / 2;
inline constexpr Length SmallestFiducialOffset = Millimetres(3);

}  // namespace zb
