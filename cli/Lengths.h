#pragma once

#include <optional>
#include <string_view>

#include "geometry/Length.h"

namespace zb::cli {

// Removes a unit, "mm", "mil" or "in", from the end of the text and returns the layout units of
// one of it; mils when the text ends in none.
Length TakeUnit(std::string_view& text);

// Digits with at most one point and digits on both sides of it ("0.6", "78.74"), in units of
// unitsPerWhole, rounded half up to layout units. Nullopt when malformed or past 1000 km.
std::optional<Length> DecimalLength(std::string_view text, Length unitsPerWhole);

// A length of an option: a decimal number and a unit ("2mm", "0.1in", "78.74"), or a whole
// number of mils in the integer syntax the options have always taken (a sign, hexadecimal after
// "$" or "0x"). Nullopt when it is neither.
std::optional<Length> OptionLength(std::string_view text);

}  // namespace zb::cli
