#pragma once

// The lines of a footprint in "[footprints]" and of a part in "[parts]", by their keywords, and
// the writing of them: a footprint's name, units, selection box, pins and pads; a part's name,
// texts, package, footprint and position.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "format/Keywords.h"
#include "geometry/Box.h"
#include "geometry/Length.h"
#include "geometry/Point.h"

namespace zb {

// Nanometres per unit of a footprint's numbers by the name its "units:" line gives; 0 for a
// name of no unit.
std::int64_t NanometresPerUnit(std::string_view units);
// The unit that the system writes its own footprints in.
inline constexpr std::string_view NanometreUnits = "NM";

std::string FootprintNameLine(std::string_view name);
std::string UnitsLine(std::string_view units);
std::string SelectionBoxLine(const Box& box);
std::string PinCountLine(std::size_t pins);
// '  pin: "NAME" HOLE X Y ANGLE', the angle clockwise.
std::string FootprintPinLine(std::string_view name, Length hole, Point at, std::int32_t angle);

// A pad as its line gives it: 0 none, 1 round and so on; its width, its lengths ahead of the pin
// and behind it, and the radius of its corners.
struct PadFields {
    std::int32_t Shape = 0;
    Length Width = 0;
    Length Front = 0;
    Length Back = 0;
    Length Radius = 0;
};
inline constexpr std::int32_t RoundPad = 1;
// "    KEYWORD SHAPE WIDTH FRONT BACK RADIUS" for a pad of a pin (keywords::TopPad ...).
std::string PadLine(std::string_view keyword, const PadFields& pad);

std::string PartLine(std::string_view name);
// A part's reference or value text: "  KEYWORD["TEXT"] HEIGHT STROKE 0 0 0 0", shown at the
// part's origin unturned.
std::string PartTextLine(std::string_view keyword, std::optional<std::string_view> text,
                         Length height, Length stroke);
std::string PackageLine(std::string_view package);
std::string ShapeLine(std::string_view footprint);

// A part's place: x, y, the side (0 top, 1 bottom), the clockwise angle.
struct PositionFields {
    Point At;
    bool Bottom = false;
    std::int32_t Angle = 0;

    friend bool operator==(const PositionFields&, const PositionFields&) = default;
};
// "  pos: X Y SIDE ANGLE 0".
std::string PositionLine(const PositionFields& position);
// The fields at x token `xToken` on and the angle at `angleToken`; nullopt when one is missing
// or no integer, or the side is neither 0 nor 1.
std::optional<PositionFields> ReadPosition(std::string_view line, long long xToken,
                                           long long angleToken);

}  // namespace zb
