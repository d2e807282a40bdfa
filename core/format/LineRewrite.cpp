#include "format/LineRewrite.h"

#include <algorithm>
#include <limits>

#include "base/Errors.h"
#include "format/LineFields.h"

namespace zb {

namespace {

// The merge of a moved line whose recipe failed: raises what reading or moving its fields raises.
void AppendMoved(LineList& list, std::string_view line, const LineKind& kind,
                 const Offsets& offsets) {
    const detail::FoundFields fields = detail::FindFields(line, kind, false);
    const std::size_t count = fields.Count;
    const TokenSpan* const spans = fields.Spans;
    std::int64_t moved[detail::MostFieldTokens];
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t value =
            detail::ReadIntField(line, spans, fields.Found, i, fields.Tokens[i]);
        moved[i] = detail::Moved(value, i % 2 == 0 ? offsets.X : offsets.Y);
    }
    char* out = list.BeginLine(line.size() + count * detail::IntRoom);
    std::size_t at = 0;
    for (std::size_t i = 0; i < count; ++i) {
        out = detail::WriteBytes(out, line.substr(at, spans[i].Begin - at));
        out = detail::WriteInt(out, moved[i]);
        at = spans[i].End;
    }
    // Joined as JoinStrings joins the split: a final blank is dropped.
    std::string_view rest = line.substr(at);
    if (!rest.empty() && rest.back() == ' ')
        rest.remove_suffix(1);
    list.EndLine(detail::WriteBytes(out, rest));
}

}  // namespace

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
    } else if (detail::TokenCount(line) == token) {
        // A line that ends in a blank already has the blank before its next token.
        blank = line.back() != ' ';
    } else {
        return false;
    }
    out.resize(line.size() + 1 + detail::IntRoom);
    char* const begin = out.data();
    char* at = detail::WriteBytes(begin, before);
    if (blank)
        *at++ = ' ';
    at = detail::WriteInt(at, number);
    at = detail::WriteBytes(at, after);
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
    detail::AddGroupShift(numbered, kind, recipe);
    recipe.AppendTo(list, numbered, context);
}

// The panel's copper layers: the most of the copies merged so far, this one included. A count
// that is no number is kept as it is.
void AppendCopperLayers(LineList& list, std::string_view line, const MergeContext& context) {
    const std::optional<std::int32_t> count = OptionNumber(line);
    if (!context.Numbers || !count) {
        list.Append(line);
        return;
    }
    const std::int32_t layers = *count;
    std::int32_t& most = context.Numbers->CopperLayers;
    most = std::max(most, layers);
    std::string written;
    if (most == layers || !Numbered(line, 1, most, written))
        list.Append(line);
    else
        list.Append(written);
}

}  // namespace

namespace detail {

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

}  // namespace detail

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
    detail::AddGroupShift(line, kind, recipe);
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
    if (!detail::FieldTokens(line, kind, false, tokens, count, first))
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
    detail::AddGroupShift(line, *kind, recipe);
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

}  // namespace zb
