#pragma once

// Reading the fields of a project's lines for the drawing: tokens cut at every single blank and
// counted from 0, as the combine counts them, integers as the combine reads them, and the
// footprints' lengths in their own units. Nothing here throws or allocates.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "drawing/DrawnItems.h"
#include "format/LineKinds.h"

namespace zb::drawing {

// A line's keyword, the token after its leading blanks, and that token's number.
struct Keyword {
    std::string_view Text;
    long long Token = 0;
};
Keyword KeywordOf(std::string_view line);

// The line without the blanks at its end.
std::string_view TrimmedEnd(std::string_view line);

// The most fields that one read takes.
inline constexpr std::size_t MostFields = 8;

// The integers of `count` tokens from token `first` on. False when the line lacks one of the
// first `needed` or has one that is no integer; the missing ones after those read as 0.
bool ReadInts(std::string_view line, long long first, std::size_t count, std::size_t needed,
              std::int32_t* values);

// As ReadInts, at the given token numbers (ascending).
bool ReadIntsAt(std::string_view line, const long long* tokens, std::size_t count,
                std::size_t needed, std::int32_t* values);

// A footprint's length: a decimal number ("12", "-0.5", ".25") in units of `unit` nanometres,
// rounded to the nanometre. False for anything else and for a length beyond 32 bits.
bool ReadLength(std::string_view token, std::int64_t unit, Length& value);

// As ReadInts, for lengths.
bool ReadLengths(std::string_view line, long long first, std::size_t count, std::size_t needed,
                 std::int64_t unit, Length* values);

// The name at byte `at`: the quoted string there (without its quotes), else the token there.
// Gives the number of the token in which the name ends, so that the fields after it count from
// there; -1 when its quote is left open.
long long NameAt(std::string_view line, std::size_t at, std::string_view& name);

// The token of a line's first field: where the line is of the table's `kind`, as the table
// counts it, so that a field means what the combine's turn and merge mean by it; else `after`
// tokens after its keyword. Below 0 when the table's count lies before the line's start.
long long FirstField(std::string_view line, const LineKind& kind, const Keyword& keyword,
                     long long after);

// What a layer number of the file draws on (LayerOfNumber); the scribing layer among the others.
DrawLayer LayerOf(std::int32_t number, bool newer);

// A clockwise angle of the file as the drawing's counter-clockwise one, from 0 up to 360.
double CounterClockwise(std::int64_t clockwise);

// The style of a corner's side to the next (0 straight, 1 clockwise, 2 counter-clockwise, or
// the arc's degrees, -90 or 90) as a contour's arc.
int ArcOf(std::int32_t style);

}  // namespace zb::drawing
