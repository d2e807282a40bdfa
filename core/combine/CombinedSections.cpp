/*
 * Holds the combined project's section lists and maps each section kind to its list, so that the
 * layout and the merge reach every list through ListOf. AddBoard resets the board to a single
 * outline.
 */
#include "combine/CombinedSections.h"

#include <string>
#include <utility>

#include "format/Keywords.h"

namespace zb {

void TCombinedProject::Clear() {
    // Clear empties all nine lists and resets the flags and numbers, but leaves KeepOutlines as it
    // was set.
    for (LineList* list :
         {&Options, &Footprints, &Board, &Cutouts, &Graphics, &Parts, &nets, &Texts, &Merges})
        list->Clear();
    HasGraphics = false;
    HasMerges = false;
    Numbers = {};
}

LineList* TCombinedProject::ListOf(SectionKind section) {
    // The non-const form reuses the const switch; casting the constness away is valid because this
    // overload is only reached on a non-const project.
    return const_cast<LineList*>(std::as_const(*this).ListOf(section));
}

const LineList* TCombinedProject::ListOf(SectionKind section) const {
    switch (section) {
        case SectionKind::Options:
            return &Options;
        case SectionKind::Footprints:
            return &Footprints;
        case SectionKind::Board:
            return &Board;
        case SectionKind::Cutouts:
            return &Cutouts;
        case SectionKind::Graphics:
            return &Graphics;
        case SectionKind::Parts:
            return &Parts;
        case SectionKind::Nets:
            return &nets;
        case SectionKind::Texts:
            return &Texts;
        case SectionKind::Merges:
            return &Merges;
        case SectionKind::End:
        // These kinds have no list, so callers get nullptr.
        case SectionKind::Dropped:
            break;
    }
    return nullptr;
}

void AddBoard(TCombinedProject& project) {
    project.Board.Clear();
    // The board becomes an empty line followed by the outline keyword with the number 0.
    project.Board.Append("");
    project.Board.Append(std::string(keywords::Outline) + " 0");
}

}  // namespace zb
