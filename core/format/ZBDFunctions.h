#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "format/ProjectText.h"

namespace zb {

// Cuts bytes into lines: CR LF, LF or CR ends a line, a NUL ends the text, a last line without
// a line end still counts.
TProjectText ParseProjectText(std::string_view bytes);

// Tokens at every single separator; a separator at the very end gives no token after it.
std::vector<std::string> SplitString(std::string_view text, std::string_view separator);
std::string JoinStrings(const std::vector<std::string>& tokens, std::string_view separator);

// Measures the board outline; the record is written only when the measurement completes.
void GetBoardExtents(const TProjectText& lines, TBoardExtents& extents);

// A quarter turn about the origin: (x, y) becomes (y, -x), an angle a becomes (a + 90) rem 360.
void RotateProject90(TProjectText& lines);

}  // namespace zb
