#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "panel/fab/FabSettings.h"

namespace zb::cli {

// The values of the fab panel's options. Each raises UsageError naming the option and the text.

// "full", "rails-tb", "rails-lr" or "none".
FrameKind FrameValue(std::string_view name, std::string_view text);
// "tabs" or "vscore".
CutKind CutsValue(std::string_view name, std::string_view text);
// The drawn width of the scoring lines: above 0 and up to 10 mm.
Length ScoreWidthValue(std::string_view name, std::string_view text);
// The width of the frame or of a tab: above 0 and up to 100 mm.
Length WidthValue(std::string_view name, std::string_view text);
// The clearance of tabs from what is on the boards, or the bites' inset: 0 up to 10 mm.
Length ClearanceValue(std::string_view name, std::string_view text);
// "DRILL@PITCH", both above 0 and up to 10 mm, the pitch larger; "none": plain tabs.
std::optional<MouseBites> MouseBitesValue(std::string_view name, std::string_view text);
// A drill above 0 and up to 10 mm; "none": no tooling holes.
std::optional<Length> ToolingHoleValue(std::string_view name, std::string_view text);
// "COPPER@OPENING", both above 0 and up to 10 mm, the opening larger; "none": no fiducials.
std::optional<FiducialSize> FiducialsValue(std::string_view name, std::string_view text);
// Printable text without '"'.
std::string LabelValue(std::string_view name, std::string_view text);

}  // namespace zb::cli
