#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/LineList.h"
#include "format/LineKinds.h"
#include "format/LineRewrite.h"
#include "format/ZBDFunctions.h"

namespace zb {

// What a combine run builds: one list of lines for each section of the written file.
struct TCombinedProject {
    LineList Options;
    LineList Footprints;
    LineList Board;
    LineList Cutouts;
    LineList Graphics;
    LineList Parts;
    LineList nets;
    LineList Texts;
    LineList Merges;
    // Files of the older format have no graphics or merges section, and their output keeps none.
    bool HasGraphics = false;
    bool HasMerges = false;
    // Outline numbers and merge groups so far, which later copies continue.
    detail::PanelNumbers Numbers;

    // The board section holds every copy's board outlines instead of none; kept by Clear().
    bool KeepOutlines = false;

    void Clear();
    // The list that holds a section; nullptr for the end and for sections not kept.
    LineList* ListOf(detail::SectionKind section);
    const LineList* ListOf(detail::SectionKind section) const;
};

// Cuts an instance into sections and merges each known one into the project with the prefix and
// offsets. The instance's lines are not changed; on an error the project is left as it was.
void ProcessProject(TCombinedProject& project, const TProjectText& lines, std::string_view prefix,
                    std::int64_t XOff, std::int64_t YOff);

// The board section of a panel without its copies' outlines: one outline, numbered 0.
void AddBoard(TCombinedProject& project);

// A piece of the written file: a text, or the lines of one of the project's lists.
struct LayoutPiece {
    std::string_view Text;
    const LineList* Lines = nullptr;
    detail::SectionKind Section = detail::SectionKind::End;  // of the lines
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
