#include "format/LineFields.h"

#include <algorithm>

#include "base/Errors.h"

namespace zb {

namespace {

// The number of the token that holds byte `at`.
long long TokenAt(std::string_view line, std::size_t at) {
    return static_cast<long long>(std::count(line.begin(), line.begin() + at, ' '));
}

// The token that the fields of a kind counting from a string count from: the one that closes
// the string, or the first field when no quote opens it there.
long long StringBase(std::string_view line, std::string_view lead) {
    const std::size_t open = lead.size();
    if (open >= line.size() || line[open] != '"')
        return TokenAt(line, std::min(open, line.size()));
    const std::size_t close = line.find('"', open + 1);
    if (close == std::string_view::npos)
        return detail::TokenCount(line) - 1 - detail::StringLeftOpenNumbers;
    return TokenAt(line, close);
}

}  // namespace

FieldNumbers NumbersOf(std::string_view line, const LineKind& kind) {
    const Fields& fields = kind.Coordinates;
    long long base = 0;
    switch (fields.From) {
        case CountFrom::Start:
            break;
        case CountFrom::End: {
            const long long n = detail::TokenCount(line);
            return {n - fields.X, n - fields.Angle, -1};
        }
        case CountFrom::Keyword:
            base = static_cast<long long>(LeadingBlanks(line));
            break;
        case CountFrom::String:
            base = StringBase(line, kind.Lead);
            break;
    }
    const auto at = [base](std::int8_t field) { return field < 0 ? -1 : base + field; };
    return {at(fields.X), at(fields.Angle), at(fields.Group)};
}

namespace detail {

bool FieldTokens(std::string_view line, const LineKind& kind, bool withAngle, long long* tokens,
                 std::size_t& count, long long& first) {
    const Fields& fields = kind.Coordinates;
    const FieldNumbers at = NumbersOf(line, kind);
    if (at.X < 0) {
        first = at.X;
        return false;
    }
    count = 0;
    for (long long i = 0; i < fields.Pairs * 2; ++i)
        tokens[count++] = at.X + i;
    if (withAngle && fields.Angle >= 0)
        tokens[count++] = at.Angle;
    return true;
}

}  // namespace detail

std::optional<std::int32_t> OptionNumber(std::string_view line) {
    const long long wanted[1] = {1};
    TokenSpan span[1];
    std::int32_t value;
    if (FindTokens(line, wanted, 1, span) != 1 || !TryReadInt(TokenText(line, span[0]), value))
        return std::nullopt;
    return value;
}

namespace detail {

FoundFields FindFields(std::string_view line, const LineKind& kind, bool withAngle) {
    FoundFields fields;
    long long first = 0;
    if (!FieldTokens(line, kind, withAngle, fields.Tokens, fields.Count, first))
        throw ListIndexError(first);
    // The tokens of every kind come in ascending order, so one scan finds them.
    fields.Found = FindTokens(line, fields.Tokens, fields.Count, fields.Spans);
    return fields;
}

}  // namespace detail

}  // namespace zb
