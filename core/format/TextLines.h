#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "geometry/Length.h"
#include "geometry/Point.h"

namespace zb {

// A text of "[texts]" as its line gives it after the quoted string: its place, layer number,
// clockwise angle, whether mirrored, its height and stroke width.
struct TextFields {
    std::string_view Text;  // the file's bytes, without quotes
    Point At;
    std::int32_t Layer = 0;
    std::int32_t Angle = 0;
    bool Mirrored = false;
    Length Height = 0;
    Length Stroke = 0;
};

// 'text: "TEXT" X Y LAYER ANGLE MIRRORED HEIGHT STROKE', in the newer layer numbering with the
// field of a negative text (0) after them.
std::string TextLine(const TextFields& text, bool newer);

}  // namespace zb
