#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "combine/CombinedProject.h"
#include "combine/RecordedSpan.h"
#include "format/LineKinds.h"
#include "format/LineRewrite.h"
#include "format/ZBDFunctions.h"

namespace zb::detail {

// Sets of sections as masks of In(); a merge may take only some of a copy's sections.
using SectionSet = std::uint16_t;
inline constexpr SectionSet EverySection = 0xFFFF;

// One copy of a project, turned, measured and merged straight from its lines: each line is
// turned and moved in one step from its numbers where that gives the bytes of turning one
// quarter turn at a time, and one quarter turn at a time where it does not. Nothing is turned
// ahead: errors are found where the lines are used, and then the first error that turning one
// quarter turn at a time would raise is raised instead, so that the order of errors is that of
// turning the whole project first, then measuring, then merging.
class TurnedCopy {
  public:
    // The lines must outlive the copy.
    explicit TurnedCopy(std::span<const std::string_view> lines);
    // With the lines from 1 on that begin with "[", found by the caller.
    TurnedCopy(std::span<const std::string_view> lines, std::span<const std::size_t> headers);

    // Sets the quarter turns (none for 0 or less), as RotateProjectTurns applies a count. A header
    // that the turn walks to but that is missing raises the turn's error here.
    void Turn(std::int64_t turns);
    std::int64_t Turns() const { return turns_; }

    // GetBoardExtents of the turned lines, with its errors.
    TBoardExtents Measure();

    // Raises the first error of turning the whole project one quarter turn at a time, if any.
    void RaiseTurnError();

    std::size_t LineCount() const { return lines_.size(); }
    // Line i turned; valid until the next call.
    std::string_view Line(std::size_t i);

    // Merges the turned copy as ProcessProject merges a project, the points moved by the
    // offsets; of the copy's sections only those in `sections`, the others not even turned. On
    // any exception the project is left as it was before the call.
    void Merge(TCombinedProject& project, std::string_view prefix, const Offsets& offsets,
               SectionSet sections = EverySection);

    // A run of a section's lines after its header, as Merge cuts the sections.
    struct LineSpan {
        SectionKind Section = SectionKind::Dropped;
        std::size_t Begin = 0;
        std::size_t End = 0;
    };
    // The lines that Merge takes of the sections in `sections`, in the copy's order.
    std::vector<LineSpan> MergedLines(SectionSet sections) const;
    // Merges a span of a section whose lines go one by one into its own list and count no
    // outlines or groups (footprints, parts, nets, texts), as Merge merges it but without undoing
    // anything on an error; `groupShift` is the groups of the copies before. A span may be cut
    // in pieces, each merged by its own copy of this object: a copy shares the lines.
    void MergeSpan(LineList& list, const LineSpan& span, std::string_view prefix,
                   const Offsets& offsets, std::int64_t groupShift = 0);

    // MergeSpan that keeps how each line merged in `recorded`; complete only when it returns.
    void RecordSpan(RecordedSpan& recorded, LineList& list, const LineSpan& span,
                    std::string_view prefix, const Offsets& offsets, std::int64_t groupShift = 0);
    // For a copy of the very lines that a span was recorded of, with the same turns: merges, as
    // MergeSpan would, the steps of the recording that begin from line `from` up to `to`; a span
    // cut anywhere is replayed whole by replaying its parts.
    void ReplaySpan(const RecordedSpan& recorded, LineList& list, std::size_t from, std::size_t to,
                    std::string_view prefix, const Offsets& offsets, std::int64_t groupShift = 0);

    // Merged lines of a turned kind that were not turned and moved in one step from their
    // numbers: none on ordinary projects, where only the line kinds' own sections hold them.
    std::size_t SlowLines() const { return slow_; }

  private:
    static constexpr std::size_t NoRange = TurnRangeCount;

    std::size_t RangeAt(std::size_t i);
    std::string_view TurnedText(std::size_t i, const LineKind& kind);
    void MergeAll(TCombinedProject& project, SectionSet sections);
    void MergeSection(TCombinedProject& project, SectionKind section, std::size_t begin,
                      std::size_t end);
    void MergeOne(SectionKind section, LineList* list, std::size_t i);
    // How line i merges into `section`, from the line and the turns alone; false for the lines
    // that MergeAfresh must merge.
    bool RecipeAt(SectionKind section, std::size_t i, LineRecipe& recipe);
    // MergeOne into a list; gives whether the line had a recipe, which `recipe` then holds.
    bool MergeInto(SectionKind section, LineList& list, std::size_t i, LineRecipe& recipe);
    void MergeAfresh(SectionKind section, LineList& list, std::size_t i);
    void StartSpan(const LineSpan& span, std::string_view prefix, const Offsets& offsets,
                   std::int64_t groupShift);
    void NoteStep(RecordedSpan& recorded, std::size_t i, const LineRecipe* recipe) const;

    std::span<const std::string_view> lines_;
    // Lines from 1 on that begin with "[": where sections may end.
    std::vector<std::size_t> headers_;
    std::int64_t turns_ = 0;
    // The turns that TurnAtOnce takes for them: the same lines after fewer turns.
    std::int64_t atOnceTurns_ = 0;
    // The lines at which the turn's ranges begin, the last being the "[end]" line; a range
    // whose end header is missing runs to the end of the text.
    std::size_t rangeStarts_[TurnRangeCount + 1] = {};
    bool missingHeader_ = false;
    std::size_t rangeCursor_ = 0;
    std::string scratch_;
    std::size_t slow_ = 0;
    MergeContext context_;
};

}  // namespace zb::detail
