/*
 * Turns a line's coordinate fields by quarter turns about the origin, and moves them. TurnOnce
 * rewrites a string in place for one turn and raises on any field it cannot read or negate.
 * TurnAtOnce works out several turns and a move in one pass, and returns false in each of those
 * cases instead, so its caller can fall back to TurnOnce and detail::Moved. Both find field tokens
 * through the detail helpers and splice new text between the untouched bytes.
 */
#include "format/LineTurn.h"

#include <limits>

#include "base/Errors.h"
#include "format/LineFields.h"
#include "geometry/Length.h"

namespace zb {

namespace {

constexpr std::int32_t Smallest = std::numeric_limits<std::int32_t>::min();

// The smallest 32-bit value has no 32-bit negation, so it raises the range error and carries the
// exact negated value in 128 bits.
std::int64_t Negated(std::int32_t x) {
    if (x == Smallest)
        throw CoordinateRangeError(-static_cast<__int128>(x));
    return -static_cast<std::int64_t>(x);
}

}  // namespace

std::int64_t AppliedTurns(std::int64_t turns) {
    if (turns <= 0)
        return 0;
    // Counts above 8 fold onto 8 to 11 by the period of four: 13 gives 9, and both 12 and 100 give
    // 8. Counts from 1 to 8 pass through unchanged.
    return turns > 8 ? 8 + turns % 4 : turns;
}

namespace detail {

std::int64_t Moved(std::int32_t value, std::int64_t offset) {
    // The sum is taken in 128 bits, so no int64 offset can overflow before the range check.
    const __int128 sum = static_cast<__int128>(value) + offset;
    if (!FitsFileInteger(sum))
        throw CoordinateRangeError(sum);
    return static_cast<std::int64_t>(sum);
}

}  // namespace detail

void TurnOnce(std::string& line, const LineKind& kind) {
    const detail::FoundFields fields = detail::FindFields(line, kind, true);
    const std::size_t count = fields.Count;
    const std::size_t found = fields.Found;
    const long long* const tokens = fields.Tokens;
    const TokenSpan* const spans = fields.Spans;

    // A number for each pair's new y, and one for the angle.
    char numbers[AtOnce::Most / 2 + 1][detail::IntRoom];
    std::string_view numberText[AtOnce::Most / 2 + 1];
    auto format = [&](std::size_t slot, std::int64_t value) {
        numberText[slot] = std::string_view(
            numbers[slot],
            static_cast<std::size_t>(detail::WriteInt(numbers[slot], value) - numbers[slot]));
    };
    detail::Replacement replacements[AtOnce::Most];
    const std::size_t pairs = static_cast<std::size_t>(kind.Coordinates.Pairs);
    for (std::size_t pair = 0; pair < pairs; ++pair) {
        const std::size_t xi = pair * 2;
        const std::size_t yi = xi + 1;
        const std::int32_t x = detail::ReadIntField(line, spans, found, xi, tokens[xi]);
        // x is read, and may raise, before y's absence is checked, which keeps the read order x,
        // y, angle.
        if (yi >= found)
            throw ListIndexError(tokens[yi]);
        // x's place takes y's token text unchanged and y's place takes -x, so 10 -3 becomes -3
        // -10.
        format(pair, Negated(x));
        replacements[xi] = {spans[xi], TokenText(line, spans[yi])};
        replacements[yi] = {spans[yi], numberText[pair]};
    }
    if (count > pairs * 2) {
        const std::size_t ai = pairs * 2;
        const std::int32_t angle = detail::ReadIntField(line, spans, found, ai, tokens[ai]);
        // The C++ remainder keeps the sign of a + 90: 300 gives 30, and -200 gives -110.
        format(pairs, (static_cast<std::int64_t>(angle) + 90) % 360);
        replacements[ai] = {spans[ai], numberText[pairs]};
    }
    // Built on the stack and copied back, so that turning a line allocates nothing unless it
    // grows past its capacity.
    detail::LineBuffer buffer(line.size() + count * detail::IntRoom);
    char* const out = buffer.Data();
    const char* end = detail::WriteReplaced(out, line, replacements, count);
    line.assign(out, static_cast<std::size_t>(end - out));
}

char* AtOnce::Write(char* out, std::string_view line) const {
    std::size_t at = 0;
    for (std::size_t i = 0; i < Count; ++i) {
        out = detail::WriteBytes(out, line.substr(at, Spans[i].Begin - at));
        // A default view has null data, which marks a field to be written as its number.
        out = Verbatim[i].data() ? detail::WriteBytes(out, Verbatim[i])
                                 : detail::WriteInt(out, Values[i]);
        at = Spans[i].End;
    }
    return detail::WriteBytes(out, line.substr(at));
}

void AtOnce::WriteTo(std::string& out, std::string_view line) const {
    // The string is sized to the worst case first, then cut back to the bytes Write produced.
    out.resize(Room(line));
    out.resize(static_cast<std::size_t>(Write(out.data(), line) - out.data()));
}

bool TurnAtOnce(std::string_view line, const LineKind& kind, std::int64_t turns,
                const Offsets* move, AtOnce& result) {
    const Fields& fields = kind.Coordinates;
    if (!fields.HasPoint() || line.empty() || line.back() == ' ')
        return false;
    long long tokens[AtOnce::Most];
    long long first = 0;
    if (!detail::FieldTokens(line, kind, turns > 0, tokens, result.Count, first) || tokens[0] < 1)
        return false;
    if (FindTokens(line, tokens, result.Count, result.Spans) < result.Count)
        return false;
    const std::size_t pairs = static_cast<std::size_t>(fields.Pairs);
    for (std::size_t pair = 0; pair < pairs; ++pair) {
        std::int32_t x0, y0;
        if (!TryReadInt(TokenText(line, result.Spans[2 * pair]), x0) ||
            !TryReadInt(TokenText(line, result.Spans[2 * pair + 1]), y0))
            return false;
        // The first turn negates x, the second y.
        if ((turns >= 1 && x0 == Smallest) || (turns >= 2 && y0 == Smallest))
            return false;
        std::int64_t x = x0, y = y0;
        // Each pass maps (x, y) to (y, -x): (3, 5) becomes (5, -3) after one turn and (-3, -5)
        // after two.
        for (std::int64_t turn = 0; turn < turns; ++turn) {
            const std::int64_t turnedX = y;
            y = -x;
            x = turnedX;
        }
        if (move) {
            const __int128 movedX = static_cast<__int128>(x) + move->X;
            const __int128 movedY = static_cast<__int128>(y) + move->Y;
            // A point outside the file's integers is refused, so that the step path's
            // detail::Moved raises for it.
            if (!FitsFileInteger(movedX) || !FitsFileInteger(movedY))
                return false;
            x = static_cast<std::int64_t>(movedX);
            y = static_cast<std::int64_t>(movedY);
        }
        result.Values[2 * pair] = x;
        result.Values[2 * pair + 1] = y;
        // Every field is cleared, so an AtOnce reused from another line keeps no stale text.
        result.Verbatim[2 * pair] = {};
        result.Verbatim[2 * pair + 1] = {};
        // One turn copies y as it was written; only a move or a second turn rewrites it.
        if (turns == 1 && !move)
            result.Verbatim[2 * pair] = TokenText(line, result.Spans[2 * pair + 1]);
    }
    if (result.Count > pairs * 2) {
        const std::size_t ai = pairs * 2;
        std::int32_t a0;
        if (!TryReadInt(TokenText(line, result.Spans[ai]), a0))
            return false;
        std::int64_t a = a0;
        // The angle is stepped one turn at a time, as TurnOnce does it: 300 with two turns gives
        // 30, then 120.
        for (std::int64_t turn = 0; turn < turns; ++turn)
            a = (a + 90) % 360;
        result.Values[ai] = a;
        result.Verbatim[ai] = {};
    }
    return true;
}

}  // namespace zb
