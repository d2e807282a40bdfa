#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "geometry/Length.h"

namespace zb {

// The label as the project file holds it: one Latin-1 byte a character. Nullopt when the text
// (UTF-8, as typed) is not valid UTF-8 or holds a character that Latin-1 cannot write or that
// does not print (controls).
std::optional<std::string> Latin1Of(std::string_view utf8);

// How long the layout program's stroke font draws a label of this many characters: its widest
// character times the count, so that no label is ever drawn longer than the panel allows.
Length LabelLength(std::size_t characters, Length height);

}  // namespace zb
