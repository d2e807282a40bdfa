#include "CombineJob.h"

#include "Errors.h"
#include "IntegerSyntax.h"

namespace zb {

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
            RotateProjectTurns(lines, turns);

            PlacedInstance instance;
            GetBoardExtents(lines, instance.Extents);
            const TBoardExtents& e = instance.Extents;
            // Reachable through a job file or a project changed after it was added: such a copy
            // has no box to place, and merging it at a made-up place would corrupt the panel.
            if (!e.HasOutline())
                throw ProjectError("File: " + path + " does not have a board outline");

            const std::int64_t height = std::int64_t{e.MaxY} - e.MinY;
            const std::int64_t width = std::int64_t{e.MaxX} - e.MinX;
            const auto position = placement.Place(width, height);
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

bool CombineJob(const JobRows& rows, std::int32_t VerticalGap, std::int32_t HorizontalGap,
                std::int32_t MaxBoardHeight, TCombinedProject& project,
                const ProgressCallback& progress) {
    project.Clear();
    const CombineSettings settings{VerticalGap, HorizontalGap, MaxBoardHeight};
    return WalkJob(
        rows, settings,
        [&](const PlacedInstance& instance) {
            ProcessProject(project, *instance.Lines, instance.Prefix, instance.XOff, instance.YOff);
        },
        progress);
}

}  // namespace zb
