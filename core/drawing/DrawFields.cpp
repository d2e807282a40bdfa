/*
 * Reads the fields of a project's lines for the drawing. Because tokens are cut at every single
 * blank, a token's number is the count of blanks before it. KeywordOf, NameAt and FirstField find
 * token numbers, and ReadInts, ReadIntsAt and ReadLengths turn the tokens there into values, with
 * optional fields the line lacks reading as 0. The rest map the file's layer numbers, clockwise
 * angles and corner styles to the drawing's terms.
 */
#include "drawing/DrawFields.h"

#include <algorithm>
#include <cmath>

#include "format/LayerNumbers.h"
#include "format/LineFields.h"
#include "format/OutlineLines.h"
#include "format/TokenLine.h"
#include "geometry/LengthSyntax.h"

namespace zb::drawing {

namespace {

// Each blank before byte `at` closes one token, so their count is the number of the token holding
// `at`: in "a  b", byte 3 is token 2, the middle token being empty.
long long TokenNumberAt(std::string_view line, std::size_t at) {
    return static_cast<long long>(std::count(line.begin(), line.begin() + at, ' '));
}

// The spans of `count` tokens at the given numbers; how many of them the line has.
std::size_t Spans(std::string_view line, const long long* tokens, std::size_t count,
                  TokenSpan* spans) {
    // A negative first number is a table count before the line's start, as FirstField can give;
    // nothing is found, so any needed field fails.
    if (count == 0 || tokens[0] < 0)
        return 0;
    return FindTokens(line, tokens, count, spans);
}

}  // namespace

Keyword KeywordOf(std::string_view line) {
    // Each leading blank ends an empty token, so the keyword's byte offset is also its token
    // number: in "  corner 5 7" both are 2.
    const std::size_t at = LeadingBlanks(line);
    const std::size_t end = std::min(line.find(' ', at), line.size());
    return {line.substr(at, end - at), static_cast<long long>(at)};
}

std::string_view TrimmedEnd(std::string_view line) {
    while (!line.empty() && line.back() == ' ')
        line.remove_suffix(1);
    return line;
}

bool ReadIntsAt(std::string_view line, const long long* tokens, std::size_t count,
                std::size_t needed, std::int32_t* values) {
    TokenSpan spans[MostFields];
    const std::size_t found = Spans(line, tokens, count, spans);
    if (found < needed)
        return false;
    // Values are zeroed first so that optional fields past those found read as 0, but a found
    // field that is no integer still fails the whole read.
    for (std::size_t k = 0; k < count; ++k) {
        values[k] = 0;
        if (k < found && !TryReadInt(TokenText(line, spans[k]), values[k]))
            return false;
    }
    return true;
}

bool ReadInts(std::string_view line, long long first, std::size_t count, std::size_t needed,
              std::int32_t* values) {
    long long tokens[MostFields];
    for (std::size_t k = 0; k < count; ++k)
        tokens[k] = first + static_cast<long long>(k);
    return ReadIntsAt(line, tokens, count, needed, values);
}

bool ReadLength(std::string_view token, std::int64_t unit, Length& value) {
    const auto length =
        LengthFromText(token, {.UnitsPerWhole = unit, .Sign = true, .BarePoint = true});
    if (!length || !FitsFileInteger(*length))
        return false;
    value = *length;
    return true;
}

bool ReadLengths(std::string_view line, long long first, std::size_t count, std::size_t needed,
                 std::int64_t unit, Length* values) {
    long long tokens[MostFields];
    for (std::size_t k = 0; k < count; ++k)
        tokens[k] = first + static_cast<long long>(k);
    TokenSpan spans[MostFields];
    const std::size_t found = Spans(line, tokens, count, spans);
    if (found < needed)
        return false;
    for (std::size_t k = 0; k < count; ++k) {
        values[k] = 0;
        if (k < found && !ReadLength(TokenText(line, spans[k]), unit, values[k]))
            return false;
    }
    return true;
}

long long NameAt(std::string_view line, std::size_t at, std::string_view& name) {
    at = std::min(at, line.size());
    // A quoted name may hold blanks, so the fields after it count from the token of its closing
    // quote: in `text "a b" 5` the name ends in token 2 and the 5 is token 3.
    if (at < line.size() && line[at] == '"') {
        const std::size_t close = line.find('"', at + 1);
        if (close == std::string_view::npos)
            return -1;
        name = line.substr(at + 1, close - at - 1);
        return TokenNumberAt(line, close);
    }
    const std::size_t end = std::min(line.find(' ', at), line.size());
    name = line.substr(at, end - at);
    return TokenNumberAt(line, at);
}

long long FirstField(std::string_view line, const LineKind& kind, const Keyword& keyword,
                     long long after) {
    if (MatchesKind(kind, line))
        return NumbersOf(line, kind).X;
    return keyword.Token + after;
}

DrawLayer LayerOf(std::int32_t number, bool newer) {
    switch (LayerOfNumber(number, newer)) {
        case FileLayer::TopSilk:
            return DrawLayer::TopSilk;
        case FileLayer::BottomSilk:
            return DrawLayer::BottomSilk;
        case FileLayer::TopCopper:
            return DrawLayer::TopCopper;
        case FileLayer::BottomCopper:
            return DrawLayer::BottomCopper;
        case FileLayer::InnerCopper:
            return DrawLayer::InnerCopper;
        case FileLayer::Scribing:
        case FileLayer::Other:
            break;
    }
    return DrawLayer::Other;
}

double CounterClockwise(std::int64_t clockwise) {
    // Negating turns clockwise into counter-clockwise, and adding 360 before the second modulo
    // lifts C++'s negative remainders: clockwise 90 gives -90, then 270.
    const std::int64_t degrees = ((-clockwise) % 360 + 360) % 360;
    return static_cast<double>(degrees);
}

int ArcOf(std::int32_t style) {
    if (style == 90 || style == -90)
        return style;
    return ArcOfStyle(style);
}

}  // namespace zb::drawing
