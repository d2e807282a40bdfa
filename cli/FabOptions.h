#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "panel/fab/FabSettings.h"
#include "panel/fab/FabSettingsCheck.h"

namespace zb::cli {

// The values of the fab panel's options. Each raises UsageError naming the option and the text;
// the ranges and their refusals are the window's too (panel/fab/FabSettingsCheck.h).

// "full", "rails-tb", "rails-lr" or "none".
FrameKind FrameValue(std::string_view name, std::string_view text);
// "tabs" or "vscore".
CutKind CutsValue(std::string_view name, std::string_view text);
// A width, offset, clearance or inset, in the range of its option.
Length FabLengthValue(FabInput input, std::string_view text);
// "DRILL@PITCH", the pitch larger; "none": plain tabs.
std::optional<MouseBites> MouseBitesValue(std::string_view text);
// A drill; "none": no tooling holes.
std::optional<Length> ToolingHoleValue(std::string_view text);
// "COPPER@OPENING", the opening larger; "none": no fiducials.
std::optional<FiducialSize> FiducialsValue(std::string_view text);
// Printable text without '"'.
std::string LabelValue(std::string_view text);

}  // namespace zb::cli
