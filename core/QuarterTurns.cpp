// Several quarter turns in one pass over the project text, for RotateProjectTurns.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Errors.h"
#include "LineKinds.h"
#include "QuarterTurn.h"
#include "TokenLine.h"

namespace zb::detail {

namespace {

using namespace kinds;

// The fields that a quarter turn rewrites in a line of a range: x and y token numbers of each
// pair, then the angle's.
struct Fields {
    long long Tokens[5] = {};
    std::size_t Pairs = 1;
    bool Angle = false;
    std::size_t Count() const { return Pairs * 2 + (Angle ? 1 : 0); }
};

// The line's fields when RotateProject90 turns it in `range`; false for lines it leaves alone.
// A text line too short for its fields is given fields that cannot be read, so that it goes the
// exact way and fails there as it should.
bool FieldsOf(std::size_t range, std::string_view line, Fields& fields) {
    auto point = [&](long long x) {
        fields.Tokens[0] = x;
        fields.Tokens[1] = x + 1;
        return true;
    };
    switch (range) {
        case 0:
        case 1:
            return line.starts_with(OutlineCorner) && point(4);
        case 2:
            if (!line.starts_with(PartPosition))
                return false;
            fields.Tokens[2] = 6;
            fields.Angle = true;
            return point(3);
        case 3:
            return (line.starts_with(Vertex) || line.starts_with(AreaCorner)) && point(6);
        case 4:
            if (line.starts_with(TextLine)) {
                const long long n = TokenCount(line);
                fields.Tokens[2] = n - 4;
                fields.Angle = true;
                return point(n - 7);
            }
            if (!line.starts_with(TextStroke))
                return false;
            fields.Tokens[2] = 3;
            fields.Tokens[3] = 4;
            fields.Pairs = 2;
            return point(1);
        default:
            return false;
    }
}

// k quarter turns of a line at once, from the numbers: (x, y) becomes (y, -x) each turn, so the
// second turn reads y, and from it on both fields are written in plain decimal. It agrees with k
// single turns whenever every field it reads reads, no turn negates the smallest integer, and
// the line does not end in a blank (each turn would drop one). False, the line untouched,
// otherwise; with write false it only tells.
bool TurnAtOnce(std::string& line, const Fields& fields, std::int64_t turns, bool write) {
    const std::size_t count = fields.Count();
    if (line.empty() || line.back() == ' ' || fields.Tokens[0] < 1)
        return false;
    TokenSpan spans[5];
    if (FindTokens(line, fields.Tokens, count, spans) < count)
        return false;
    auto token = [&](std::size_t i) {
        return std::string_view(line).substr(spans[i].Begin, spans[i].End - spans[i].Begin);
    };
    constexpr std::int32_t Smallest = std::numeric_limits<std::int32_t>::min();
    std::int64_t values[5];
    for (std::size_t pair = 0; pair < fields.Pairs; ++pair) {
        std::int32_t x0, y0;
        if (!TryReadInt(token(2 * pair), x0) || !TryReadInt(token(2 * pair + 1), y0) ||
            x0 == Smallest || y0 == Smallest)
            return false;
        std::int64_t x = x0, y = y0;
        for (std::int64_t turn = 0; turn < turns; ++turn) {
            const std::int64_t turnedX = y;
            y = -x;
            x = turnedX;
        }
        values[2 * pair] = x;
        values[2 * pair + 1] = y;
    }
    if (fields.Angle) {
        std::int32_t a0;
        if (!TryReadInt(token(2), a0))
            return false;
        std::int64_t a = a0;
        for (std::int64_t turn = 0; turn < turns; ++turn)
            a = (a + 90) % 360;
        values[2] = a;
    }
    if (!write)
        return true;

    LineBuffer buffer(line.size() + count * IntRoom);
    char* out = buffer.Data();
    char* const start = out;
    std::size_t at = 0;
    for (std::size_t i = 0; i < count; ++i) {
        out = WriteBytes(out, std::string_view(line).substr(at, spans[i].Begin - at));
        out = WriteInt(out, values[i]);
        at = spans[i].End;
    }
    out = WriteBytes(out, std::string_view(line).substr(at));
    line.assign(start, static_cast<std::size_t>(out - start));
    return true;
}

}  // namespace

bool TurnAllAtOnce(std::vector<std::string>& text, std::int64_t turns) {
    // The walk of RotateProject90; a missing header is its error, raised by the single turns.
    std::size_t starts[TurnRangeCount + 1];
    std::size_t at = 0;
    while (at < text.size() && text[at] != BoardHeader)
        ++at;
    for (std::size_t range = 0; range <= TurnRangeCount; ++range) {
        if (at >= text.size())
            return false;
        starts[range] = at;
        if (range < TurnRangeCount)
            while (at < text.size() && text[at] != TurnRangeEnds[range])
                ++at;
    }

    // First every line is checked; lines that the shortcut does not take are turned one
    // quarter turn at a time aside, and any error leaves the text untouched for the single
    // turns to raise it. Only then is anything rewritten.
    std::vector<std::pair<std::size_t, std::string>> exact;
    for (std::size_t range = 0; range < TurnRangeCount; ++range) {
        for (std::size_t i = starts[range]; i < starts[range + 1]; ++i) {
            Fields fields;
            if (!FieldsOf(range, text[i], fields) || TurnAtOnce(text[i], fields, turns, false))
                continue;
            std::string turned = text[i];
            try {
                for (std::int64_t turn = 0; turn < turns; ++turn)
                    TurnRangeLine(range, turned);
            } catch (const Error&) {
                return false;
            }
            exact.emplace_back(i, std::move(turned));
        }
    }
    auto next = exact.begin();
    for (std::size_t range = 0; range < TurnRangeCount; ++range) {
        for (std::size_t i = starts[range]; i < starts[range + 1]; ++i) {
            if (next != exact.end() && next->first == i) {
                text[i].swap(next->second);
                ++next;
                continue;
            }
            Fields fields;
            if (FieldsOf(range, text[i], fields))
                TurnAtOnce(text[i], fields, turns, true);
        }
    }
    return true;
}

}  // namespace zb::detail
