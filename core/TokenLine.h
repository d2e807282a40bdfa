#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zb::detail {

// Token spans of a line cut at every single space, as SplitString cuts it, found without making
// the token list: the rewrites of large projects touch millions of lines.
struct TokenSpan {
    std::size_t Begin = 0;
    std::size_t End = 0;
};

// The number of tokens SplitString gives: one more than the spaces, less one when the line ends
// in a space (no token follows it); none for the empty line.
long long TokenCount(std::string_view line);

// Finds the spans of the wanted token numbers (ascending, each >= 0) in one pass; gives how many
// of them the line has (they are the first ones of the list).
std::size_t FindTokens(std::string_view line, const long long* wanted, std::size_t wantedCount,
                       TokenSpan* spans);

struct Replacement {
    TokenSpan Span;
    std::string_view Text;
};

// Appends the line with the given spans (ascending) replaced, joined as JoinStrings joins the
// split: a line that ended in a space loses that one final space.
void AppendReplaced(std::string& out, std::string_view line, const Replacement* replacements,
                    std::size_t count);

// The integer token for a field: raises the list-index error when the line lacks the token and
// the conversion error when it is no integer.
std::int32_t ReadIntField(std::string_view line, const TokenSpan* spans, std::size_t found,
                          std::size_t which, long long tokenNumber);

}  // namespace zb::detail
