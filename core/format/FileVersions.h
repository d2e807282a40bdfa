#pragma once

#include <optional>
#include <string_view>

// What the layout program reads differently from a file version on: each change stated once,
// for every reader and writer of the system.
namespace zb {

enum class VersionRule {
    // The fifth field of a `corner:` line numbers the contour the corner belongs to (from 0)
    // instead of flagging a contour's last corner with 1.
    ContourNumbers,
    // Layers numbered three higher, `[graphics]` and `[merges]` read, longer outline lines.
    NewerLayers,
    // `line:` and `polyline:` of `[graphics]` carry one more field, -1.
    LongGraphicLines,
};

struct VersionChange {
    VersionRule Rule;
    std::string_view From;
};

inline constexpr VersionChange VersionChanges[] = {
    {VersionRule::ContourNumbers, "2.0"},
    {VersionRule::NewerLayers, "2.0199"},
    {VersionRule::LongGraphicLines, "2.033"},
};

// Whether a file of `version` reads by `rule`; nullopt for a version that is no decimal number.
// Versions compare as decimals: 2.02 is newer than 2.0199, 2.019 older.
std::optional<bool> ReadsBy(VersionRule rule, std::string_view version);

// The fifth field of a corner of contour `contour` (from 0) that a file writes: the contour's
// number where contours are numbered, else 1 on a contour's last corner and 0 before it.
constexpr int CornerContourField(bool contourNumbers, int contour, bool lastOfContour) {
    return contourNumbers ? contour : lastOfContour ? 1 : 0;
}

}  // namespace zb
