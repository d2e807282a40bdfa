#pragma once

#include "base/LineList.h"
#include "format/LineKinds.h"
#include "format/LineRewrite.h"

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
    PanelNumbers Numbers;

    // The board section holds every copy's board outlines instead of none; kept by Clear().
    bool KeepOutlines = false;

    void Clear();
    // The list that holds a section; nullptr for the end and for sections not kept.
    LineList* ListOf(SectionKind section);
    const LineList* ListOf(SectionKind section) const;
};

// The board section of a panel without its copies' outlines: one outline, numbered 0.
void AddBoard(TCombinedProject& project);

}  // namespace zb
