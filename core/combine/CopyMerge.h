#pragma once

#include <cstddef>
#include <string_view>

#include "combine/CombinedSections.h"
#include "combine/CopySpans.h"
#include "combine/TurnedLineMerge.h"
#include "combine/TurnedLines.h"
#include "combine/Walk.h"
#include "format/LineRewrite.h"

namespace zb::detail {

// Merges a turned copy into a combined project as ProcessProject merges a project, all or
// nothing: either every line of it goes in, or the project is left as it was.
class CopyMerge {
  public:
    explicit CopyMerge(TurnedLines& copy) : lines_(copy) {}

    // Merges the copy's points moved by the offsets; of its sections only those in `sections`,
    // the others not even turned. On any exception the project is left as it was before the
    // call, and a turn error is raised as the first error of turning the whole copy.
    void Merge(TCombinedProject& project, std::string_view prefix, const Offsets& offsets,
               SectionSet sections = EverySection);

    std::size_t SlowLines() const { return lines_.SlowLines(); }

  private:
    void MergeAll(TCombinedProject& project, SectionSet sections);
    void MergeSection(TCombinedProject& project, SectionKind section, std::size_t begin,
                      std::size_t end);

    TurnedLineMerge lines_;
};

}  // namespace zb::detail

namespace zb {

// Merges a copy that a walk hands over (WalkMerging's visitor) at its place, with its prefix.
void MergeInstance(TCombinedProject& project, const PlacedInstance& instance);

}  // namespace zb
