/*
 * Merges the lines of a turned copy that have no one-step recipe, and opens span merges for the
 * sections whose lines each go into their own list.
 */
#include "combine/TurnedLineMerge.h"

#include <stdexcept>

#include "combine/CopySpans.h"

namespace zb::detail {

void TurnedLineMerge::StartSpan(SectionKind section, std::string_view prefix,
                                const Offsets& offsets, std::int64_t groupShift) {
    constexpr SectionSet Taken = In(SectionKind::Footprints) | In(SectionKind::Parts) |
                                 In(SectionKind::Nets) | In(SectionKind::Texts);
    // Any section outside the four is refused before the context changes.
    if (!(In(section) & Taken))
        throw std::logic_error("A span merge takes footprints, parts, nets and texts only");
    context_ = {prefix, offsets, groupShift, nullptr};
}

void TurnedLineMerge::MergeAfresh(SectionKind section, LineList& list, std::size_t i) {
    const std::string_view line = copy_.Lines()[i];
    const LineKind* turned = copy_.TurnedKindAt(i);
    if (!turned) {
        MergeLineOf(list, MergedKind(section, line), line, context_);
        return;
    }
    // Only lines of a turned kind count as slow; the others are merged by their section's kind,
    // untouched.
    ++slow_;
    MergeLine(list, section, copy_.TurnedText(i, *turned), context_);
}

}  // namespace zb::detail
