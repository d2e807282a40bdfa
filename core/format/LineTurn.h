#pragma once

// A line of a kind turned by quarter turns: one at a time, or several and a move in one step.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "format/LineFields.h"
#include "format/LineKinds.h"
#include "format/TokenLine.h"
#include "geometry/Point.h"

namespace zb {

// What moves a copy's points.
using Offsets = Point;

// One quarter turn about the origin, in place: each (x, y) becomes (y as written, -x) and the
// angle a becomes (a + 90) rem 360, joined again as JoinStrings joins. Fields are read in the
// order x, y, angle; a missing or unreadable one raises.
void TurnOnce(std::string& line, const LineKind& kind);

// A line's fields after `turns` quarter turns and, with `move`, the move by the offsets.
struct AtOnce {
    static constexpr std::size_t Most = detail::MostFieldTokens;
    TokenSpan Spans[Most];
    std::int64_t Values[Most] = {};
    // A field written as it was read instead of as a number: after one turn without a move, x
    // holds y's text.
    std::string_view Verbatim[Most];
    std::size_t Count = 0;

    std::size_t Room(std::string_view line) const { return line.size() + Count * detail::IntRoom; }
    // Writes the rewritten line; there must be Room() bytes.
    char* Write(char* out, std::string_view line) const;
    // The rewritten line into `out`, whose room is kept for the next line.
    void WriteTo(std::string& out, std::string_view line) const;
};

// The fields of `turns` (0 to 11) quarter turns and the move at once, from the numbers. True
// only when that gives the very bytes of turning one quarter turn at a time and then moving:
// every field it reads reads, no turn negates the smallest integer, every moved point stays
// within 32 bits, and the line does not end in a blank (each rewrite would drop one). It never
// raises; on false the caller goes one step at a time, which raises what must be raised.
bool TurnAtOnce(std::string_view line, const LineKind& kind, std::int64_t turns,
                const Offsets* move, AtOnce& result);

// The turns that give TurnAtOnce's result for a count: none for 0 or less, and from 8 on the
// period of four, since after eight turns every field it takes is plain decimal and every angle
// within 0..359. Lines that it refuses are turned one turn at a time.
std::int64_t AppliedTurns(std::int64_t turns);

namespace detail {

// The coordinate moved by an offset; raises the range error outside 32 bits, which the file
// format cannot hold.
std::int64_t Moved(std::int32_t value, std::int64_t offset);

}  // namespace detail

}  // namespace zb
