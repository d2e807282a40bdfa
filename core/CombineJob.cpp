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

bool WalkJob(const JobRows& rows, const CombineSettings& settings, const InstanceVisitor& visit,
             const ProgressCallback& progress) {
    ColumnPlacement placement(settings.VerticalGap, settings.HorizontalGap,
                              settings.MaxBoardHeight);
    std::string letters = "A";
    std::size_t index = 0;
    for (std::size_t row = 0; row < rows.RowCount(); ++row) {
        const std::int32_t count = StrToInt(rows.Cell(JobRows::CountColumn, row));
        for (std::int32_t copy = 0; copy < count; ++copy) {
            if (progress)
                progress(index);
            // Path and rotation are read anew for every copy; each copy is read from disk afresh.
            const std::string& path = rows.Cell(JobRows::PathColumn, row);
            TProjectText lines = ReadProjectFile(path);
            const std::int64_t turns = StrToInt(rows.Cell(JobRows::RotationColumn, row)) / 90;

            PlacedInstance instance;
            instance.Extents = TurnAndMeasure(lines, turns, path);
            const TBoardExtents& e = instance.Extents;
            const auto position = Place(placement, e);
            if (!position)
                return false;

            instance.Index = index;
            instance.Row = row;
            instance.Prefix = letters + "_";
            instance.Turns = turns > 0 ? turns : 0;
            instance.Position = *position;
            instance.XOff = position->X - e.MinX;
            instance.YOff = position->Y - e.MinY;
            instance.Lines = &lines;
            visit(instance);

            NextPrefix(letters);
            ++index;
        }
    }
    return true;
}

// The walk of WalkJob, each copy merged as it is placed; it reads the copies into one buffer
// kept for the whole run and merges them by the fast lane where it can.
bool CombineJob(const JobRows& rows, std::int32_t VerticalGap, std::int32_t HorizontalGap,
                std::int32_t MaxBoardHeight, TCombinedProject& project,
                const ProgressCallback& progress) {
    project.Clear();
    ColumnPlacement placement(VerticalGap, HorizontalGap, MaxBoardHeight);
    std::string letters = "A";
    std::size_t index = 0;
    detail::ProjectBytes bytes;
    detail::FastInstance fast(bytes);
    for (std::size_t row = 0; row < rows.RowCount(); ++row) {
        const std::int32_t count = StrToInt(rows.Cell(JobRows::CountColumn, row));
        for (std::int32_t copy = 0; copy < count; ++copy) {
            if (progress)
                progress(index);
            const std::string& path = rows.Cell(JobRows::PathColumn, row);
            bytes.Read(path);
            const std::int64_t turns = StrToInt(rows.Cell(JobRows::RotationColumn, row)) / 90;
            if (!MergeCopy(bytes, fast, turns, path, letters + "_", placement, project))
                return false;
            NextPrefix(letters);
            ++index;
        }
    }
    return true;
}

}  // namespace zb
