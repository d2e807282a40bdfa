#include "format/LineRewrite.h"

#include <algorithm>
#include <limits>

#include "base/Errors.h"

namespace zb::detail {

namespace {

constexpr std::int32_t Smallest = std::numeric_limits<std::int32_t>::min();

std::string_view TokenText(std::string_view line, const TokenSpan& span) {
    return line.substr(span.Begin, span.End - span.Begin);
}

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
        return TokenCount(line) - 1 - StringLeftOpenNumbers;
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
            const long long n = TokenCount(line);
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

namespace {

// The token numbers of a kind's fields in a line: each pair's x and y, then the angle. False
// when a field counted back from the end would lie before the line's first token; `first` is
// then that (negative) token number.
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

bool InInt32(__int128 value) {
    return value >= Smallest && value <= std::numeric_limits<std::int32_t>::max();
}

std::int64_t Negated(std::int32_t x) {
    if (x == Smallest)
        throw CoordinateRangeError(-static_cast<__int128>(x));
    return -static_cast<std::int64_t>(x);
}

// The merge of a moved line whose recipe failed: raises what reading or moving its fields raises.
void AppendMoved(LineList& list, std::string_view line, const LineKind& kind,
                 const Offsets& offsets) {
    long long tokens[AtOnce::Most];
    std::size_t count = 0;
    long long first = 0;
    if (!FieldTokens(line, kind, false, tokens, count, first))
        throw ListIndexError(first);
    // Spans and values on the stack, not in an AtOnce: its fields are set up for every line,
    // and this runs for every moved line of every copy.
    TokenSpan spans[AtOnce::Most];
    const std::size_t found = FindTokens(line, tokens, count, spans);
    std::int64_t moved[AtOnce::Most];
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t value = ReadIntField(line, spans, found, i, tokens[i]);
        moved[i] = Moved(value, i % 2 == 0 ? offsets.X : offsets.Y);
    }
    char* out = list.BeginLine(line.size() + count * IntRoom);
    std::size_t at = 0;
    for (std::size_t i = 0; i < count; ++i) {
        out = WriteBytes(out, line.substr(at, spans[i].Begin - at));
        out = WriteInt(out, moved[i]);
        at = spans[i].End;
    }
    // Joined as JoinStrings joins the split: a final blank is dropped.
    std::string_view rest = line.substr(at);
    if (!rest.empty() && rest.back() == ' ')
        rest.remove_suffix(1);
    list.EndLine(WriteBytes(out, rest));
}

}  // namespace

std::int64_t AppliedTurns(std::int64_t turns) {
    if (turns <= 0)
        return 0;
    return turns > 8 ? 8 + turns % 4 : turns;
}

std::int64_t Moved(std::int32_t value, std::int64_t offset) {
    const __int128 sum = static_cast<__int128>(value) + offset;
    if (!InInt32(sum))
        throw CoordinateRangeError(sum);
    return static_cast<std::int64_t>(sum);
}

void TurnOnce(std::string& line, const LineKind& kind) {
    long long tokens[AtOnce::Most];
    std::size_t count = 0;
    long long first = 0;
    if (!FieldTokens(line, kind, true, tokens, count, first))
        throw ListIndexError(first);
    // The tokens of every kind come in ascending order, so one scan finds them.
    TokenSpan spans[AtOnce::Most];
    const std::size_t found = FindTokens(line, tokens, count, spans);

    // A number for each pair's new y, and one for the angle.
    char numbers[AtOnce::Most / 2 + 1][IntRoom];
    std::string_view numberText[AtOnce::Most / 2 + 1];
    auto format = [&](std::size_t slot, std::int64_t value) {
        numberText[slot] = std::string_view(
            numbers[slot],
            static_cast<std::size_t>(WriteInt(numbers[slot], value) - numbers[slot]));
    };
    Replacement replacements[AtOnce::Most];
    const std::size_t pairs = static_cast<std::size_t>(kind.Coordinates.Pairs);
    for (std::size_t pair = 0; pair < pairs; ++pair) {
        const std::size_t xi = pair * 2;
        const std::size_t yi = xi + 1;
        const std::int32_t x = ReadIntField(line, spans, found, xi, tokens[xi]);
        if (yi >= found)
            throw ListIndexError(tokens[yi]);
        format(pair, Negated(x));
        replacements[xi] = {spans[xi], TokenText(line, spans[yi])};
        replacements[yi] = {spans[yi], numberText[pair]};
    }
    if (count > pairs * 2) {
        const std::size_t ai = pairs * 2;
        const std::int32_t angle = ReadIntField(line, spans, found, ai, tokens[ai]);
        format(pairs, (static_cast<std::int64_t>(angle) + 90) % 360);
        replacements[ai] = {spans[ai], numberText[pairs]};
    }
    // Built on the stack and copied back, so that turning a line allocates nothing unless it
    // grows past its capacity.
    LineBuffer buffer(line.size() + count * IntRoom);
    char* const out = buffer.Data();
    const char* end = WriteReplaced(out, line, replacements, count);
    line.assign(out, static_cast<std::size_t>(end - out));
}

char* AtOnce::Write(char* out, std::string_view line) const {
    std::size_t at = 0;
    for (std::size_t i = 0; i < Count; ++i) {
        out = WriteBytes(out, line.substr(at, Spans[i].Begin - at));
        out = Verbatim[i].data() ? WriteBytes(out, Verbatim[i]) : WriteInt(out, Values[i]);
        at = Spans[i].End;
    }
    return WriteBytes(out, line.substr(at));
}

void AtOnce::WriteTo(std::string& out, std::string_view line) const {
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
    if (!FieldTokens(line, kind, turns > 0, tokens, result.Count, first) || tokens[0] < 1)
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
        for (std::int64_t turn = 0; turn < turns; ++turn) {
            const std::int64_t turnedX = y;
            y = -x;
            x = turnedX;
        }
        if (move) {
            const __int128 movedX = static_cast<__int128>(x) + move->X;
            const __int128 movedY = static_cast<__int128>(y) + move->Y;
            if (!InInt32(movedX) || !InInt32(movedY))
                return false;
            x = static_cast<std::int64_t>(movedX);
            y = static_cast<std::int64_t>(movedY);
        }
        result.Values[2 * pair] = x;
        result.Values[2 * pair + 1] = y;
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
        for (std::int64_t turn = 0; turn < turns; ++turn)
            a = (a + 90) % 360;
        result.Values[ai] = a;
        result.Verbatim[ai] = {};
    }
    return true;
}

namespace {

// The line with one token replaced by a number, or with the number added as a new last token
// when the line has exactly `token` tokens; every other byte as read. False for a line shorter
// than that.
bool Numbered(std::string_view line, long long token, std::int64_t number, std::string& out) {
    const long long wanted[1] = {token};
    TokenSpan span[1];
    std::string_view before = line;
    std::string_view after;
    bool blank = false;
    if (FindTokens(line, wanted, 1, span) == 1) {
        before = line.substr(0, span[0].Begin);
        after = line.substr(span[0].End);
    } else if (TokenCount(line) == token) {
        // A line that ends in a blank already has the blank before its next token.
        blank = line.back() != ' ';
    } else {
        return false;
    }
    out.resize(line.size() + 1 + IntRoom);
    char* const begin = out.data();
    char* at = WriteBytes(begin, before);
    if (blank)
        *at++ = ' ';
    at = WriteInt(at, number);
    at = WriteBytes(at, after);
    out.resize(static_cast<std::size_t>(at - begin));
    return true;
}

// An outline's start: numbered by its place in the panel, which counts on from copy to copy,
// and its merge group shifted as any other.
void AppendOutline(LineList& list, std::string_view line, const LineKind& kind,
                   const MergeContext& context) {
    // Each outline stands after an empty line, as the layout program writes them.
    const std::int64_t index = context.Numbers ? context.Numbers->Outlines : 0;
    list.Append("");
    std::string numbered;
    if (!Numbered(line, 2, index, numbered)) {
        list.Append(line);
        return;
    }
    if (context.Numbers)
        ++context.Numbers->Outlines;
    LineRecipe recipe = LineRecipe::Unchanged(numbered);
    AddGroupShift(numbered, kind, recipe);
    recipe.AppendTo(list, numbered, context);
}

// The panel's copper layers: the most of the copies merged so far, this one included. A count
// that is no number is kept as it is.
void AppendCopperLayers(LineList& list, std::string_view line, const MergeContext& context) {
    const long long wanted[1] = {1};
    TokenSpan span[1];
    std::int32_t layers;
    if (!context.Numbers || FindTokens(line, wanted, 1, span) != 1 ||
        !TryReadInt(TokenText(line, span[0]), layers)) {
        list.Append(line);
        return;
    }
    std::int32_t& most = context.Numbers->CopperLayers;
    most = std::max(most, layers);
    std::string written;
    if (most == layers || !Numbered(line, 1, most, written))
        list.Append(line);
    else
        list.Append(written);
}

}  // namespace

void AddGroupShift(std::string_view line, const LineKind& kind, LineRecipe& recipe) {
    if (!kind.Coordinates.HasGroup())
        return;
    const long long wanted[1] = {NumbersOf(line, kind).Group};
    TokenSpan span[1];
    std::int32_t group;
    // A line without the field, or with no group there (-1), is kept as it is.
    if (wanted[0] >= 0 && FindTokens(line, wanted, 1, span) == 1 &&
        TryReadInt(TokenText(line, span[0]), group) && group >= 0)
        recipe.Pieces[recipe.Count++] = {span[0].Begin, span[0].End, group, Insert::Group};
}

LineRecipe LineRecipe::Turned(std::string_view line, const AtOnce& turned, const LineKind& kind) {
    const auto pairs = static_cast<std::size_t>(kind.Coordinates.Pairs);
    LineRecipe recipe;
    recipe.Count = turned.Count;
    for (std::size_t k = 0; k < turned.Count; ++k)
        recipe.Pieces[k] = {turned.Spans[k].Begin, turned.Spans[k].End, turned.Values[k],
                            k >= 2 * pairs ? Insert::Fixed
                            : k % 2 == 0   ? Insert::X
                                           : Insert::Y};
    recipe.End = line.size();
    AddGroupShift(line, kind, recipe);
    return recipe;
}

namespace {

void PrefixRecipe(std::string_view line, std::size_t at, LineRecipe& recipe) {
    recipe.Count = 1;
    recipe.Pieces[0] = {at, at, 0, Insert::Prefix};
    recipe.End = line.size();
}

// AppendMoved's fields, read without raising.
bool MovedRecipe(std::string_view line, const LineKind& kind, LineRecipe& recipe) {
    long long tokens[AtOnce::Most];
    std::size_t count = 0;
    long long first = 0;
    if (!FieldTokens(line, kind, false, tokens, count, first))
        return false;
    TokenSpan spans[AtOnce::Most];
    if (FindTokens(line, tokens, count, spans) < count)
        return false;
    for (std::size_t k = 0; k < count; ++k) {
        std::int32_t value;
        if (!TryReadInt(TokenText(line, spans[k]), value))
            return false;
        recipe.Pieces[k] = {spans[k].Begin, spans[k].End, value,
                            k % 2 == 0 ? Insert::X : Insert::Y};
    }
    recipe.Count = count;
    // Joined as JoinStrings joins the split: a final blank is dropped.
    const std::size_t rest = count ? spans[count - 1].End : 0;
    recipe.End = rest < line.size() && line.back() == ' ' ? line.size() - 1 : line.size();
    return true;
}

}  // namespace

bool RecipeOf(const LineKind* kind, std::string_view line, LineRecipe& recipe) {
    recipe = LineRecipe::Unchanged(line);
    if (!kind)
        return true;
    switch (kind->Prefix) {
        case PrefixAt::AfterLead:
            PrefixRecipe(line, kind->Lead.size(), recipe);
            return true;
        case PrefixAt::AfterNextBlank: {
            // A line without a blank there has nowhere to take the prefix and is kept.
            const std::size_t blank = line.find(' ', kind->Lead.size());
            if (blank != std::string_view::npos)
                PrefixRecipe(line, blank + 1, recipe);
            return true;
        }
        case PrefixAt::None:
            break;
    }
    // Numbers that count on across the panel are MergeLineOf's own.
    if (kind->Numbers != Renumber::None)
        return false;
    if (kind->Coordinates.HasPoint() && !MovedRecipe(line, *kind, recipe))
        return false;
    AddGroupShift(line, *kind, recipe);
    return true;
}

void MergeLineOf(LineList& list, const LineKind* kind, std::string_view line,
                 const MergeContext& context) {
    if (kind && kind->CountsGroup && context.Numbers)
        ++context.Numbers->Groups;
    LineRecipe recipe;
    if (RecipeOf(kind, line, recipe) && recipe.Fits(context)) {
        recipe.AppendTo(list, line, context);
        return;
    }
    // Left to here: the numbers that count on, and the lines whose merge raises.
    switch (kind->Numbers) {
        case Renumber::OutlineIndex:
            AppendOutline(list, line, *kind, context);
            return;
        case Renumber::CopperLayers:
            AppendCopperLayers(list, line, context);
            return;
        case Renumber::None:
            break;
    }
    AppendMoved(list, line, *kind, context.Move);
}

void MergeLine(LineList& list, SectionKind section, std::string_view line,
               const MergeContext& context) {
    MergeLineOf(list, MergedKind(section, line), line, context);
}

}  // namespace zb::detail
