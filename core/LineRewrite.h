#pragma once

// What is done to one line of a kind: turned a quarter turn, turned several quarter turns and
// moved in one step, and merged into the combined project. Every walk over a project (the
// quarter turn, the merge, the combine run) rewrites its lines through these.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "LineKinds.h"
#include "LineList.h"
#include "TokenLine.h"

namespace zb::detail {

struct Offsets {
    std::int64_t X = 0;
    std::int64_t Y = 0;
};

// The numbers that run on across the copies of a panel.
struct PanelNumbers {
    std::int64_t Outlines = 0;  // board outlines merged so far
    std::int64_t Groups = 0;    // merge groups merged so far
};

// What the merge of one copy gives its lines.
struct MergeContext {
    std::string_view Prefix;
    Offsets Move;
    // The groups of the copies before this one, which its group numbers are shifted past.
    std::int64_t GroupShift = 0;
    // Counted on as outlines and groups are merged; nullptr: nothing is counted.
    PanelNumbers* Numbers = nullptr;
};

// One quarter turn about the origin, in place: each (x, y) becomes (y as written, -x) and the
// angle a becomes (a + 90) rem 360, joined again as JoinStrings joins. Fields are read in the
// order x, y, angle; a missing or unreadable one raises.
void TurnOnce(std::string& line, const LineKind& kind);

// A line's fields after `turns` quarter turns and, with `move`, the move by the offsets.
struct AtOnce {
    static constexpr std::size_t Most = 5;
    TokenSpan Spans[Most];
    std::int64_t Values[Most] = {};
    // A field written as it was read instead of as a number: after one turn without a move, x
    // holds y's text.
    std::string_view Verbatim[Most];
    std::size_t Count = 0;

    std::size_t Room(std::string_view line) const { return line.size() + Count * IntRoom; }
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

// The turns as RotateProjectTurns applies a count: none for 0 or less, and from 8 on the period
// of four, since after eight turns every field is plain decimal and every angle within 0..359.
std::int64_t AppliedTurns(std::int64_t turns);

// The coordinate moved by an offset; raises the range error outside 32 bits, which the file
// format cannot hold.
std::int64_t Moved(std::int32_t value, std::int64_t offset);

// Appends a line of `section` as the merge writes it: a naming kind with the prefix, a moved
// kind with its points moved, a numbered kind renumbered, any other line unchanged. Everything
// is read and checked before the list is touched, so a failing line leaves no trace.
void MergeLine(LineList& list, SectionKind section, std::string_view line,
               const MergeContext& context);
// The same for a line whose kind in the section is already known (nullptr: none).
void MergeLineOf(LineList& list, const LineKind* kind, std::string_view line,
                 const MergeContext& context);

}  // namespace zb::detail
