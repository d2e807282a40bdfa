#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/ProjectLines.h"
#include "combine/TurnedLines.h"
#include "format/LineKinds.h"

namespace zb::detail {

// Sets of sections as masks of In(); a merge may take only some of a copy's sections.
using SectionSet = std::uint16_t;
inline constexpr SectionSet EverySection = 0xFFFF;

// A run of a section's lines after its header, as the merge cuts the sections.
struct LineSpan {
    SectionKind Section = SectionKind::Dropped;
    std::size_t Begin = 0;
    std::size_t End = 0;
};

// The lines that the merge takes of the sections in `sections`, in the copy's order; `headers`
// are the lines from 1 on that begin with "[".
std::vector<LineSpan> MergedLines(ProjectLines lines, std::span<const std::size_t> headers,
                                  SectionSet sections);

inline std::vector<LineSpan> MergedLines(const TurnedLines& copy, SectionSet sections) {
    return MergedLines(copy.Lines(), copy.Headers(), sections);
}

}  // namespace zb::detail
