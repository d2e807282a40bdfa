#include "CombineJob.h"

#include "Errors.h"
#include "FastInstance.h"
#include "IntegerSyntax.h"
#include "ProjectBytes.h"

namespace zb {

namespace {

// Turns and measures a copy; a copy without outline cannot be placed.
TBoardExtents TurnAndMeasure(TProjectText& lines, std::int64_t turns, const std::string& path) {
    RotateProjectTurns(lines, turns);
    TBoardExtents extents;
    GetBoardExtents(lines, extents);
    // Reachable through a job file or a project changed after it was added: such a copy has no
    // box to place, and merging it at a made-up place would corrupt the panel.
    if (!extents.HasOutline())
        throw ProjectError("File: " + path + " does not have a board outline");
    return extents;
}

std::optional<PanelPosition> Place(ColumnPlacement& placement, const TBoardExtents& e) {
    return placement.Place(std::int64_t{e.MaxX} - e.MinX, std::int64_t{e.MaxY} - e.MinY);
}

// Merges one copy read into `bytes`: by the fast lane when it goes through, otherwise the plain
// way from the same bytes, which decides every error and the too-tall stop. False on that stop.
bool MergeCopy(const detail::ProjectBytes& bytes, detail::FastInstance& fast, std::int64_t turns,
               const std::string& path, const std::string& prefix, ColumnPlacement& placement,
               TCombinedProject& project) {
    const ColumnPlacement before = placement;
    if (fast.Prepare(turns)) {
        const TBoardExtents& e = fast.Extents();
        if (const auto position = Place(placement, e)) {
            if (fast.Merge(project, prefix, position->X - e.MinX, position->Y - e.MinY))
                return true;
        }
        placement = before;
    }
    TProjectText lines = detail::ProjectTextOf(bytes);
    const TBoardExtents e = TurnAndMeasure(lines, turns, path);
    const auto position = Place(placement, e);
    if (!position)
        return false;
    ProcessProject(project, lines, prefix, position->X - e.MinX, position->Y - e.MinY);
    return true;
}

}  // namespace

namespace {

// The copies of the job in order: each row's count read once, a row without copies skipped, every
// copy given the next letters. `copy` takes (row, index, prefix) and returns false to stop.
template <typename CopyFunction>
bool ForEachCopy(const JobRows& rows, const ProgressCallback& progress, CopyFunction&& copy) {
    std::string letters = "A";
    std::size_t index = 0;
    for (std::size_t row = 0; row < rows.RowCount(); ++row) {
        const std::int32_t count = StrToInt(rows.Cell(JobRows::CountColumn, row));
        for (std::int32_t n = 0; n < count; ++n) {
            if (progress)
                progress(index);
            if (!copy(row, index, letters + "_"))
                return false;
            NextPrefix(letters);
            ++index;
        }
    }
    return true;
}

// Read anew for every copy, after its file: an unreadable file is reported before a bad cell.
std::int64_t TurnsOf(const JobRows& rows, std::size_t row) {
    return StrToInt(rows.Cell(JobRows::RotationColumn, row)) / 90;
}

}  // namespace

bool WalkJob(const JobRows& rows, const CombineSettings& settings, const InstanceVisitor& visit,
             const ProgressCallback& progress) {
    ColumnPlacement placement(settings.VerticalGap, settings.HorizontalGap,
                              settings.MaxBoardHeight);
    return ForEachCopy(rows, progress, [&](std::size_t row, std::size_t index, std::string prefix) {
        // Each copy is read from disk afresh.
        const std::string& path = rows.Cell(JobRows::PathColumn, row);
        TProjectText lines = ReadProjectFile(path);
        const std::int64_t turns = TurnsOf(rows, row);

        PlacedInstance instance;
        instance.Extents = TurnAndMeasure(lines, turns, path);
        const TBoardExtents& e = instance.Extents;
        const auto position = Place(placement, e);
        if (!position)
            return false;

        instance.Index = index;
        instance.Row = row;
        instance.Prefix = std::move(prefix);
        instance.Turns = turns > 0 ? turns : 0;
        instance.Position = *position;
        instance.XOff = position->X - e.MinX;
        instance.YOff = position->Y - e.MinY;
        instance.Lines = &lines;
        visit(instance);
        return true;
    });
}

// The walk of WalkJob, each copy merged as it is placed; it reads the copies into one buffer
// kept for the whole run and merges them by the fast lane where it can.
bool CombineJob(const JobRows& rows, std::int32_t VerticalGap, std::int32_t HorizontalGap,
                std::int32_t MaxBoardHeight, TCombinedProject& project,
                const ProgressCallback& progress) {
    project.Clear();
    ColumnPlacement placement(VerticalGap, HorizontalGap, MaxBoardHeight);
    detail::ProjectBytes bytes;
    detail::FastInstance fast(bytes);
    return ForEachCopy(
        rows, progress, [&](std::size_t row, std::size_t, const std::string& prefix) {
            const std::string& path = rows.Cell(JobRows::PathColumn, row);
            bytes.Read(path);
            return MergeCopy(bytes, fast, TurnsOf(rows, row), path, prefix, placement, project);
        });
}

}  // namespace zb
