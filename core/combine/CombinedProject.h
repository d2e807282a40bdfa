#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/LineList.h"
#include "combine/CombinedSections.h"
#include "format/LineKinds.h"
#include "format/ZBDFunctions.h"

namespace zb {

// Cuts an instance into sections and merges each known one into the project with the prefix and
// offsets. The instance's lines are not changed; on an error the project is left as it was.
void ProcessProject(TCombinedProject& project, const TProjectText& lines, std::string_view prefix,
                    std::int64_t XOff, std::int64_t YOff);

// A piece of the written file: a text, or the lines of one of the project's lists.
struct LayoutPiece {
    std::string_view Text;
    const LineList* Lines = nullptr;
    SectionKind Section = SectionKind::End;  // of the lines
};

// The written file piece by piece: each section that the project has, in the order of the
// headers, as its header line, its lines and an empty line; the end header closes it.
std::vector<LayoutPiece> FileLayout(const TCombinedProject& project);

// The file's bytes, in pieces, in the order they are written.
void WriteCombinedProject(const TCombinedProject& project,
                          const std::function<void(std::string_view)>& sink);

// Replaces the file at path atomically with the combined project.
void WriteCombinedProject(const TCombinedProject& project, const std::string& path);

}  // namespace zb
