/*
 * Holds a project as a list of text lines and turns its board a quarter turn at a time by
 * rewriting coordinate tokens in place. ParseProjectText cuts the bytes into lines.
 * RotateProject90 then walks from the board header through five consecutive sections, each handled
 * by its TurnRanges entry until that section's end header appears. Each turner finds its tokens
 * with FindTokens in one pass, reads x before y and before the angle, and splices the new numbers
 * back with WriteReplaced. GetBoardExtents reads the bounds of the outline corners the same way,
 * without changing the lines.
 */
#include "ZBDFunctions.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>

#include "Errors.h"
#include "IntegerSyntax.h"
#include "LineKinds.h"
#include "ProjectBytes.h"
#include "QuarterTurn.h"
#include "TokenLine.h"

namespace zb {

using detail::Replacement;
using detail::TokenSpan;

const std::string& TProjectText::Get(long long index) const {
    if (index < 0 || index >= Count())
        throw ListIndexError(index);
    return lines_[static_cast<std::size_t>(index)];
}

void TProjectText::Put(long long index, std::string line) {
    if (index < 0 || index >= Count())
        throw ListIndexError(index);
    lines_[static_cast<std::size_t>(index)] = std::move(line);
}

TProjectText ParseProjectText(std::string_view bytes) {
    // Content ends at the first NUL byte, and whatever follows it is dropped.
    if (const void* nul = std::memchr(bytes.data(), '\0', bytes.size()))
        bytes =
            bytes.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - bytes.data()));
    std::vector<std::string> lines;
    lines.reserve(bytes.size() / 32 + 1);
    std::size_t start = 0;
    const std::size_t size = bytes.size();
    while (start < size) {
        std::size_t end = detail::FindLineEnd(bytes.data(), start, size);
        lines.emplace_back(bytes.substr(start, end - start));
        // A CR followed by LF counts as one break. A break at the very end adds no empty last
        // line, so "a\nb\n" gives two lines and empty input gives none.
        if (end + 1 < size && bytes[end] == '\r' && bytes[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return TProjectText(std::move(lines));
}

TProjectText ReadProjectFile(const std::string& path) {
    detail::ProjectBytes bytes;
    bytes.Read(path);
    return detail::ProjectTextOf(bytes);
}

std::vector<std::string> SplitString(std::string_view text, std::string_view separator) {
    std::vector<std::string> tokens;
    // An empty separator cannot cut, so the whole text is one token, or there are none when the
    // text is empty.
    if (separator.empty()) {
        if (!text.empty())
            tokens.emplace_back(text);
        return tokens;
    }
    std::size_t at;
    while ((at = text.find(separator)) != std::string_view::npos) {
        tokens.emplace_back(text.substr(0, at));
        text.remove_prefix(at + separator.size());
    }
    // Empty tokens at the start and in the middle are kept, but none follows a final separator: "a
    // b " gives {"a", "b"} and " a" gives {"", "a"}.
    if (!text.empty())
        tokens.emplace_back(text);
    return tokens;
}

std::string JoinStrings(const std::vector<std::string>& tokens, std::string_view separator) {
    std::string joined;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (i > 0)
            joined.append(separator);
        joined.append(tokens[i]);
    }
    return joined;
}

namespace {

using namespace detail::kinds;

bool StartsWith(std::string_view line, std::string_view lead) {
    return line.starts_with(lead);
}

std::string_view TokenText(std::string_view line, const TokenSpan& span) {
    return line.substr(span.Begin, span.End - span.Begin);
}

std::int64_t Negated(std::int32_t x) {
    // The negation of the 32-bit minimum is 2147483648, which has no 32-bit form, so it is
    // reported with its full value.
    if (x == std::numeric_limits<std::int32_t>::min())
        throw CoordinateRangeError(-static_cast<__int128>(x));
    return -static_cast<std::int64_t>(x);
}

std::int64_t TurnedAngle(std::int32_t angle) {
    // C++ % keeps the dividend's sign: 300 gives 30, 270 gives 0, and -100 gives -10.
    return (static_cast<std::int64_t>(angle) + 90) % 360;
}

// Rewrites a line in place: each (x, y) pair of token numbers becomes (y as text, -x), and the
// angle token, when there is one, a quarter turn more. Fields are read in the order x, y, angle.
void TurnLine(std::string& line, const long long* pairTokens, std::size_t pairCount,
              long long angleToken) {
    // In the calls below there are at most two pairs and one angle, five tokens in all.
    long long wanted[6];
    std::size_t wantedCount = 0;
    for (std::size_t i = 0; i < pairCount * 2; ++i)
        wanted[wantedCount++] = pairTokens[i];
    if (angleToken >= 0)
        wanted[wantedCount++] = angleToken;
    // The tokens of every kind come in ascending order, so one scan finds them.
    TokenSpan spans[6];
    const std::size_t found = detail::FindTokens(line, wanted, wantedCount, spans);

    char numbers[3][24];
    std::string_view numberText[3];
    auto format = [&](std::size_t slot, std::int64_t value) {
        const auto end = std::to_chars(numbers[slot], numbers[slot] + 24, value).ptr;
        numberText[slot] =
            std::string_view(numbers[slot], static_cast<std::size_t>(end - numbers[slot]));
    };

    Replacement replacements[6];
    std::size_t count = 0;
    for (std::size_t pair = 0; pair < pairCount; ++pair) {
        const std::size_t xi = pair * 2;
        const std::size_t yi = xi + 1;
        // x is parsed first, so a bad x is reported before a missing y. The text of y is moved
        // without being parsed.
        const std::int32_t x = detail::ReadIntField(line, spans, found, xi, wanted[xi]);
        if (yi >= found)
            throw ListIndexError(wanted[yi]);
        format(pair, Negated(x));
        // x's span receives y's text and y's span receives the negated x, so "10 -20" becomes "-20
        // -10". The replacements are added in token order, as WriteReplaced needs.
        replacements[count++] = {spans[xi], TokenText(line, spans[yi])};
        replacements[count++] = {spans[yi], numberText[pair]};
    }
    if (angleToken >= 0) {
        const std::size_t ai = pairCount * 2;
        format(2, TurnedAngle(detail::ReadIntField(line, spans, found, ai, angleToken)));
        replacements[count++] = {spans[ai], numberText[2]};
    }
    // Built on the stack and copied back, so that turning a line allocates nothing unless it
    // grows past its capacity.
    detail::LineBuffer buffer(line.size() + 3 * detail::IntRoom);
    char* const out = buffer.Data();
    const char* end = detail::WriteReplaced(out, line, replacements, count);
    line.assign(out, static_cast<std::size_t>(end - out));
}

void TurnPoint(std::string& line, long long xToken, long long angleToken = -1) {
    const long long pair[2] = {xToken, xToken + 1};
    TurnLine(line, pair, 1, angleToken);
}

void TurnTextLine(std::string& line) {
    const long long n = detail::TokenCount(line);
    // Tokens are counted from the end, so any number of tokens may come before them. With 10
    // tokens, x is token 3, y is 4 and the angle is 6. Fewer than 7 tokens raise a negative index.
    if (n - 7 < 0)
        throw ListIndexError(n - 7);
    TurnPoint(line, n - 7, n - 4);
}

void TurnStrokeLine(std::string& line) {
    const long long pairs[4] = {1, 2, 3, 4};
    TurnLine(line, pairs, 2, -1);
}

using LineTurner = void (*)(std::string& line);

struct TurnRange {
    std::string_view EndHeader;
    LineTurner Turn;
};

void TurnOutlineCorner(std::string& line) {
    if (StartsWith(line, OutlineCorner))
        TurnPoint(line, 4);
}
void TurnPartPosition(std::string& line) {
    if (StartsWith(line, PartPosition))
        TurnPoint(line, 3, 6);
}
void TurnNetPoint(std::string& line) {
    if (StartsWith(line, Vertex) || StartsWith(line, AreaCorner))
        TurnPoint(line, 6);
}
void TurnText(std::string& line) {
    if (StartsWith(line, TextLine))
        TurnTextLine(line);
    else if (StartsWith(line, TextStroke))
        TurnStrokeLine(line);
}

// Each entry names the header that ends its section, and the sections follow one another. Header
// lines also reach the turners, which change only lines that start with their own prefix.
constexpr TurnRange TurnRanges[] = {
    {"[solder_mask_cutouts]", TurnOutlineCorner},
    {"[parts]", TurnOutlineCorner},
    {"[nets]", TurnPartPosition},
    {"[texts]", TurnNetPoint},
    {"[end]", TurnText},
};
static_assert(std::size(TurnRanges) == detail::TurnRangeCount);

}  // namespace

namespace detail {

// Gives code outside this namespace the section ends in table order. TurnRangeLine takes the same
// index, which must be below TurnRangeCount.
const std::string_view TurnRangeEnds[TurnRangeCount] = {
    TurnRanges[0].EndHeader, TurnRanges[1].EndHeader, TurnRanges[2].EndHeader,
    TurnRanges[3].EndHeader, TurnRanges[4].EndHeader,
};

void TurnRangeLine(std::size_t range, std::string& line) {
    TurnRanges[range].Turn(line);
}

}  // namespace detail

void GetBoardExtents(const TProjectText& lines, TBoardExtents& extents) {
    const std::vector<std::string>& text = lines.Lines();
    const std::size_t count = text.size();
    std::size_t i = 1;
    while (i < count && !StartsWith(text[i], BoardHeader))
        ++i;
    if (i >= count)
        throw ListIndexError(static_cast<long long>(std::max<std::size_t>(count, 1)));

    TBoardExtents found;
    const long long wanted[2] = {4, 5};
    for (std::size_t j = i;; ++j) {
        if (j >= count)
            throw ListIndexError(static_cast<long long>(count));
        const std::string& line = text[j];
        // Corners are collected from the board header up to the next line starting with the
        // cutouts header. Running off the end of the list raises ListIndexError(count).
        if (j > i && StartsWith(line, CutoutsHeader))
            break;
        if (!StartsWith(line, OutlineCorner))
            continue;
        TokenSpan spans[2];
        const std::size_t got = detail::FindTokens(line, wanted, 2, spans);
        const std::int32_t x = detail::ReadIntField(line, spans, got, 0, 4);
        const std::int32_t y = detail::ReadIntField(line, spans, got, 1, 5);
        found.MinX = std::min(found.MinX, x);
        found.MaxX = std::max(found.MaxX, x);
        found.MinY = std::min(found.MinY, y);
        found.MaxY = std::max(found.MaxY, y);
    }
    // extents is written only when the whole scan succeeds.
    extents = found;
}

void RotateProject90(TProjectText& lines) {
    std::vector<std::string>& text = lines.Lines();
    const std::size_t count = text.size();
    std::size_t at = 0;
    // Here the start is the line equal to BoardHeader. A project without one raises
    // ListIndexError(count).
    while (at < count && text[at] != BoardHeader)
        ++at;
    if (at >= count)
        throw ListIndexError(static_cast<long long>(count));

    for (const TurnRange& range : TurnRanges) {
        while (true) {
            if (at >= count)
                throw ListIndexError(static_cast<long long>(count));
            // The end header stays at `at`, so the next section starts on it. A missing header
            // raises only when the list runs out, and the lines before it have already been turned
            // by then.
            if (text[at] == range.EndHeader)
                break;
            range.Turn(text[at]);
            ++at;
        }
    }
}

void RotateProjectTurns(TProjectText& lines, std::int64_t turns) {
    if (turns <= 0)
        return;
    // Counts above 8 keep their remainder mod 4 but stay at least 8: 13 becomes 9.
    if (turns > 8)
        turns = 8 + turns % 4;
    // When TurnAllAtOnce declines, the project is turned one quarter at a time.
    if (turns >= 2 && detail::TurnAllAtOnce(lines.Lines(), turns))
        return;
    for (std::int64_t i = 0; i < turns; ++i)
        RotateProject90(lines);
}

}  // namespace zb
