#pragma once

// What the section handlers of the combined project do to each line, one line at a time: the
// handlers loop over their sections with these, and the combine run's fast path calls them on
// lines it has not read into a project text.

#include <cstdint>
#include <string_view>

#include "LineList.h"

namespace zb::detail {

// The sections that the combined project takes, by their exact header line.
enum class SectionKind {
    Dropped,
    Options,
    Footprints,
    Board,
    Cutouts,
    Graphics,
    Parts,
    Nets,
    Texts
};
SectionKind SectionOf(std::string_view header);

void MergeFootprintLine(LineList& list, std::string_view line, std::string_view prefix);
// Cutouts and graphics: outline corner lines are moved.
void MergeCornerLine(LineList& list, std::string_view line, std::int64_t XOff, std::int64_t YOff);
void MergePartsLine(LineList& list, std::string_view line, std::string_view prefix,
                    std::int64_t XOff, std::int64_t YOff);
void MergeNetsLine(LineList& list, std::string_view line, std::string_view prefix,
                   std::int64_t XOff, std::int64_t YOff);
void MergeTextsLine(LineList& list, std::string_view line, std::int64_t XOff, std::int64_t YOff);

// The coordinate moved by an offset; raises the range error outside 32 bits, which the file
// format cannot hold.
std::int64_t Moved(std::int32_t value, std::int64_t offset);

}  // namespace zb::detail
