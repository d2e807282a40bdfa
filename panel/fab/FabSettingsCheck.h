#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "geometry/Length.h"
#include "panel/fab/FabChecks.h"
#include "panel/fab/FabSettings.h"

namespace zb {

// The settings of a fab panel that a front end takes from its user, each an option of the
// command line and a field of the window.
enum class FabInput {
    FrameWidth,
    TabWidth,
    ToolingOffset,
    FiducialOffset,
    ScoreWidth,
    TabClearance,
    BiteInset,
    MouseBites,  // drill and pitch
    ToolingHoles,
    Fiducials,  // copper and opening
    Label,
    Margin,
};

// The command line's option of the setting: "--frame-width".
std::string_view FabOptionName(FabInput input);

// Whether a length lies in the range its setting takes: the widths and offsets above 0 and up to
// 100 mm, the score width and the drills above 0 and up to 10 mm, the clearance and the inset
// from 0 up to 10 mm. For MouseBites and Fiducials, each of their two lengths.
bool FabLengthFits(FabInput input, Length length);

// The refusal of a value outside its range, or of a text that is no such value at all. `shown`
// is the value as the user gave it, quoted as the front end quotes it.
std::string FabRangeRefusal(FabInput input, std::string_view shown, FabWording wording);

// The refusal of mouse bites whose pitch is not larger than their drill, or of fiducials whose
// opening is not larger than their copper.
std::string FabOrderRefusal(FabInput input, std::string_view shown, FabWording wording);

// Nullopt for a label that the project's quoted text can hold: no control characters, no '"'.
std::optional<std::string> FabLabelRefusal(std::string_view label, std::string_view shown,
                                           FabWording wording);

// A margin given with a fab panel: the frame takes its place.
std::string FabMarginRefusal(FabWording wording);

// How a front end shows the settings that its user gave, for the refusals that weigh one against
// another.
struct FabGiven {
    FabWording Wording = FabWording::CommandLine;
    // A setting's value as given, quoted as the front end quotes it: "'200mm'", "200 mm".
    std::function<std::string(FabInput)> Shown;
    // On the command line the option with its value, the default said so ("--tab-width 5mm, the
    // default"); in the window the value alone ("5 mm").
    std::function<std::string(FabInput)> Named;
    // Whether the user gave it; in the window, whether the panel uses it.
    std::function<bool(FabInput)> Given;
};

// The tabs against their mouse bites: a tab narrower than the drill, an inset not less than the
// drill's radius or without bites. Nullopt when they agree.
std::optional<std::string> FabBitesProblem(const FabSettings& fab, const FabGiven& given);

// Every refusal of the fab panel's settings, as the command line makes them between its options,
// for a front end that has the values only: each value in use in its range and order, the label,
// the margin, the bites against the tabs, then FabSettingsProblem. Both gaps are the routed gap.
std::optional<std::string> FabSettingsRefusal(const FabSettings& fab, Length horizontalGap,
                                              Length verticalGap, bool panelGiven,
                                              const FabGiven& given);

}  // namespace zb
