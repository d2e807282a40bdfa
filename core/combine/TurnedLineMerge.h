#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/LineList.h"
#include "combine/TurnedLines.h"
#include "format/LineKinds.h"
#include "format/LineRewrite.h"

namespace zb::detail {

// How the lines of a turned copy merge one by one into lists, with what the copy gives them
// (its prefix, offsets and group shift): in one step from the line's recipe where it has one,
// and else turned first and merged as any line. The merge of a whole copy and the recording and
// replay of spans all merge their lines through this.
class TurnedLineMerge {
  public:
    explicit TurnedLineMerge(TurnedLines& copy) : copy_(copy) {}

    TurnedLines& Copy() { return copy_; }
    const TurnedLines& Copy() const { return copy_; }
    const MergeContext& Context() const { return context_; }
    void Start(const MergeContext& context) { context_ = context; }
    // For a span of a section whose lines go one by one into its own list and count no outlines
    // or groups (footprints, parts, nets, texts); any other section is refused.
    void StartSpan(SectionKind section, std::string_view prefix, const Offsets& offsets,
                   std::int64_t groupShift);

    // Merges line i of `section` into `list`; without a list the line is only turned, for the
    // errors of the turn.
    void MergeOne(SectionKind section, LineList* list, std::size_t i);
    // MergeOne into a list; gives whether the line had a recipe, which `recipe` then holds.
    bool MergeInto(SectionKind section, LineList& list, std::size_t i, LineRecipe& recipe);
    // Merges line i as if it had no recipe.
    void MergeAfresh(SectionKind section, LineList& list, std::size_t i);

    // Merged lines of a turned kind that were not turned and moved in one step from their
    // numbers: none on ordinary projects, where only the line kinds' own sections hold them.
    std::size_t SlowLines() const { return slow_; }

  private:
    // How line i merges into `section`, from the line and the turns alone; false for the lines
    // that MergeAfresh must merge.
    bool RecipeAt(SectionKind section, std::size_t i, LineRecipe& recipe);

    TurnedLines& copy_;
    MergeContext context_;
    std::size_t slow_ = 0;
};

// The per-line steps stay in the header so that the loops over a copy's lines inline them.

inline bool TurnedLineMerge::RecipeAt(SectionKind section, std::size_t i, LineRecipe& recipe) {
    const std::string_view line = copy_.Lines()[i];
    const LineKind* turned = copy_.TurnedKindAt(i);
    if (!turned) {
        // A merge group counts on across the panel, which MergeLineOf does.
        const LineKind* kind = MergedKind(section, line);
        return !(kind && kind->CountsGroup) && RecipeOf(kind, line, recipe);
    }
    // Where the turn and the move rewrite the same fields, one step does both.
    static constexpr Offsets NoMove;
    AtOnce atOnce;
    if (!(MergedAs(section, *turned) || MergedKind(section, line) == turned) ||
        !TurnAtOnce(line, *turned, copy_.AtOnceTurns(), &NoMove, atOnce))
        return false;
    recipe = LineRecipe::Turned(line, atOnce, *turned);
    return true;
}

inline void TurnedLineMerge::MergeOne(SectionKind section, LineList* list, std::size_t i) {
    if (!list) {
        if (const LineKind* turned = copy_.TurnedKindAt(i))
            copy_.TurnedText(i, *turned);
        return;
    }
    LineRecipe recipe;
    MergeInto(section, *list, i, recipe);
}

inline bool TurnedLineMerge::MergeInto(SectionKind section, LineList& list, std::size_t i,
                                       LineRecipe& recipe) {
    const bool known = RecipeAt(section, i, recipe);
    if (known && recipe.Fits(context_))
        recipe.AppendTo(list, copy_.Lines()[i], context_);
    else
        MergeAfresh(section, list, i);
    return known;
}

}  // namespace zb::detail
