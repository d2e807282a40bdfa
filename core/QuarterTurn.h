#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zb::detail {

// A quarter turn walks five ranges from the "[board]" line; each ends before the line that equals
// its end header.
constexpr std::size_t TurnRangeCount = 5;
extern const std::string_view TurnRangeEnds[TurnRangeCount];

// Turns one line of range `range` (0 to 4) a quarter turn in place, as RotateProject90 turns it;
// lines of no kind that the range turns are left alone.
void TurnRangeLine(std::size_t range, std::string& line);

// `turns` (two or more) quarter turns in one pass, with the very result of turning one quarter
// turn at a time; false, the text untouched, when that would raise an error, which the single
// turns must then raise themselves.
bool TurnAllAtOnce(std::vector<std::string>& text, std::int64_t turns);

}  // namespace zb::detail
