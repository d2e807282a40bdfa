#pragma once

// Where a line's fields are: the token numbers of a kind's coordinates, angle and merge group,
// counted as the line table says. The turn and the merge both find their fields here.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "format/LineKinds.h"
#include "format/TokenLine.h"

namespace zb {

// The token numbers of a line's fields of `kind`, where they count from as the kind says: x (of
// the first pair), the angle and the merge group; -1 for a field the kind does not have, and a
// number below 0 too for one that counts back from the end of a line too short for it.
struct FieldNumbers {
    long long X = -1;
    long long Angle = -1;
    long long Group = -1;
};
FieldNumbers NumbersOf(std::string_view line, const LineKind& kind);

namespace detail {

// The token numbers of a kind's fields in a line: each pair's x and y, then the angle. False
// when a field counted back from the end would lie before the line's first token; `first` is
// then that (negative) token number.
bool FieldTokens(std::string_view line, const LineKind& kind, bool withAngle, long long* tokens,
                 std::size_t& count, long long& first);

// A line's field tokens as FieldTokens numbers them, and the spans of those it has.
inline constexpr std::size_t MostFieldTokens = 8;  // four corners of a text box
struct FoundFields {
    long long Tokens[MostFieldTokens];
    TokenSpan Spans[MostFieldTokens];
    std::size_t Count = 0;  // the fields the kind has
    std::size_t Found = 0;  // of them, those the line has
};
// Raises the list-index error when a field counted from the end would lie before the line's
// first token.
FoundFields FindFields(std::string_view line, const LineKind& kind, bool withAngle);

}  // namespace detail

// An option line's number, its token 1 ("n_copper_layers: 4"), if it is one.
std::optional<std::int32_t> OptionNumber(std::string_view line);

inline std::string_view TokenText(std::string_view line, const TokenSpan& span) {
    return line.substr(span.Begin, span.End - span.Begin);
}

}  // namespace zb
