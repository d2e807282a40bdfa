/*
 * Builds a combined project the direct way, as a reference for the run's own walk. For each row it
 * reads the file once per copy, turns it, measures its board outline, asks ColumnPlacement for a
 * spot and merges it under the next letter prefix. The function returns false as soon as one copy
 * does not fit, leaving the copies merged so far in the project.
 */
#include "PlainWalk.h"

#include "base/Errors.h"
#include "base/IntegerSyntax.h"
#include "combine/Prefixes.h"
#include "format/ZBDFunctions.h"
#include "io/ProjectBytes.h"
#include "pack/Placement.h"

namespace zb::test {

bool PlainCombine(const JobRows& rows, const CombineSettings& settings, TCombinedProject& project) {
    project.Clear();
    ColumnPlacement placement(settings.VerticalGap, settings.HorizontalGap,
                              settings.MaxBoardHeight);
    std::string letters = "A";
    for (std::size_t row = 0; row < rows.RowCount(); ++row) {
        const std::int32_t count = StrToInt(rows.Cell(JobRows::CountColumn, row));
        for (std::int32_t n = 0; n < count; ++n) {
            const std::string& path = rows.Cell(JobRows::PathColumn, row);
            TProjectText lines = ReadProjectFile(path);
            std::int64_t turns = StrToInt(rows.Cell(JobRows::RotationColumn, row)) / 90;
            // Large counts are cut while keeping their remainder mod 4. For example, 3690 degrees
            // gives 41 turns, cut to 8 + 1 = 9, which ends in the same orientation as 41 turns.
            if (turns > 8)
                turns = 8 + turns % 4;
            for (std::int64_t turn = 0; turn < turns; ++turn)
                RotateProject90(lines);
            TBoardExtents e;
            GetBoardExtents(lines, e);
            if (!e.HasOutline())
                throw ProjectError("File: " + path + " does not have a board outline");
            const auto position =
                placement.Place(std::int64_t{e.MaxX} - e.MinX, std::int64_t{e.MaxY} - e.MinY);
            if (!position)
                return false;
            // Subtracting the minimum extents puts the board's lowest corner at the placed
            // position, so each copy sits where ColumnPlacement reserved its width and height.
            ProcessProject(project, lines, letters + "_", position->X - e.MinX,
                           position->Y - e.MinY);
            NextPrefix(letters);
        }
    }
    return true;
}

}  // namespace zb::test
