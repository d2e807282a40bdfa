/*
 * Reads, places and hands on every copy of a job's rows to a visitor. WalkAny chooses PackWalk in
 * pack mode, or else the in-order Walk. Walk reads each copy through one CopyReads, places its
 * board in columns, raises its turn and range errors and fills a PlacedInstance for the visitor.
 * It also records the copy's options in a survey. The public calls differ only in whether the
 * visitor merges: WalkPanel and WalkJob pass false, while WalkMerging and CombinePanel pass true.
 */
#include "combine/CombineJob.h"

#include "base/Errors.h"

#include "combine/CopyMerge.h"
#include "combine/CopyRange.h"
#include "combine/CopyReads.h"
#include "combine/JobCopies.h"
#include "combine/PackWalk.h"

namespace zb {

namespace {

using detail::ForEachCopy;

// The one walk of every consumer. A visitor that merges turns every line itself and so finds
// the turn's errors there; any other has them raised before it sees the copy.
bool Walk(const JobRows& rows, const CombineSettings& settings, bool visitorMerges,
          const InstanceVisitor& visit, const ProgressCallback& progress, detail::CopyReads& reads,
          OptionsSurvey& survey) {
    ColumnPlacement placement(settings.VerticalGap, settings.HorizontalGap,
                              settings.MaxBoardHeight);
    std::string letters = "A";
    return ForEachCopy(rows, progress, letters,
                       [&](std::size_t row, std::size_t index, std::string prefix) {
                           detail::JobCopy copy = detail::ReadJobCopy(rows, row, reads);
                           PlacedInstance instance;
                           instance.Extents = copy.Extents;
                           const Size board = instance.Extents.Bounds().Sides();
                           const auto position = placement.Place(board);
                           // An empty position means the board does not fit: placed stays an empty
                           // Box and inRange is true, so only the turn error and the false return
                           // apply.
                           const Box placed = position ? Box::Of(position->At, board) : Box{};
                           const bool inRange = !position || detail::InProjectRange(placed);
                           // A merging visitor meets turn errors while turning each line itself. A
                           // copy that will not be visited, because it has no place or lies out of
                           // range, raises them here before its own failure.
                           if (!visitorMerges || !position || !inRange)
                               copy.RaiseTurnError();
                           if (!position)
                               return false;
                           const std::string& path = rows.Cell(JobRows::PathColumn, row);
                           if (!inRange)
                               detail::CheckCopyInRange(placed, prefix, index, path, settings);

                           instance.Index = index;
                           instance.Row = row;
                           instance.Prefix = std::move(prefix);
                           instance.PrefixIndex = index;
                           instance.Turns = copy.Turned.Turns();
                           instance.Position = *position;
                           // This shifts the extents from where they lie to where they are placed.
                           // For example, a lower-left of (-5, 10) placed at (100, 0) gives an
                           // offset of (105, -10).
                           instance.Offset = position->At - instance.Extents.Bounds().LowerLeft();
                           // This points into the lambda's local copy, so the instance is only
                           // good during visit().
                           instance.Copy = &copy.Turned;
                           instance.Options = detail::OptionsOf(copy);
                           survey.Take(instance.Options, rows.Cell(JobRows::PathColumn, row));
                           visit(instance);
                           return true;
                       });
}

WalkOutcome WalkAny(const JobRows& rows, const CombineSettings& settings, bool visitorMerges,
                    const InstanceVisitor& visit, const ProgressCallback& progress,
                    detail::CopyReads* kept = nullptr) {
    // One buffer for the whole run: reading copy after copy allocates nothing.
    detail::CopyReads own;
    // A caller's kept reads carry buffers and measures from one walk to the next.
    detail::CopyReads& reads = kept ? *kept : own;
    // What a copy's merge raises of its content names the copy's file.
    const InstanceVisitor placed = [&](const PlacedInstance& instance) {
        // InFile wraps each visit, so that what the merge raises names the row's file.
        InFile(rows.Cell(JobRows::PathColumn, instance.Row), [&] { visit(instance); });
    };
    // Pack mode returns PackWalk's outcome as it is, with its own options report.
    if (settings.Pack)
        return detail::PackWalk(rows, settings, visitorMerges, placed, progress, reads);
    WalkOutcome outcome;
    OptionsSurvey survey;
    outcome.Completed = Walk(rows, settings, visitorMerges, placed, progress, reads, survey);
    outcome.Options = survey.Report();
    return outcome;
}

}  // namespace

WalkOutcome WalkPanel(const JobRows& rows, const CombineSettings& settings,
                      const InstanceVisitor& visit, const ProgressCallback& progress) {
    return WalkAny(rows, settings, false, visit, progress);
}

WalkOutcome CombinePanel(const JobRows& rows, const CombineSettings& settings,
                         TCombinedProject& project, const ProgressCallback& progress) {
    project.Clear();
    const auto merge = [&](const PlacedInstance& instance) { MergeInstance(project, instance); };
    return WalkMerging(rows, settings, merge, progress);
}

WalkOutcome WalkMerging(const JobRows& rows, const CombineSettings& settings,
                        const InstanceVisitor& merge, const ProgressCallback& progress,
                        detail::CopyReads* reads) {
    return WalkAny(rows, settings, true, merge, progress, reads);
}

bool WalkJob(const JobRows& rows, const CombineSettings& settings, const InstanceVisitor& visit,
             const ProgressCallback& progress) {
    // Only whether every copy fit is kept from the outcome.
    return WalkPanel(rows, settings, visit, progress).AllFit();
}

bool CombineJob(const JobRows& rows, std::int32_t VerticalGap, std::int32_t HorizontalGap,
                std::int32_t MaxBoardHeight, TCombinedProject& project,
                const ProgressCallback& progress) {
    return CombinePanel(rows, {VerticalGap, HorizontalGap, MaxBoardHeight}, project, progress)
        .Completed;
}

}  // namespace zb
