#include "combine/JobCopies.h"

#include <algorithm>

#include "base/Errors.h"
#include "format/BoardLines.h"
#include "format/SectionOrder.h"
#include "io/ProjectBytes.h"

namespace zb::detail {

TBoardExtents MeasureOutline(TurnedLines& copy, const std::string& path) {
    TBoardExtents extents;
    try {
        extents = MeasureBoard(copy.LineCount(), [&](std::size_t i) { return copy.Line(i); });
    } catch (const Error&) {
        copy.RaiseTurnError();
        throw;
    }
    if (!extents.HasOutline()) {
        copy.RaiseTurnError();
        throw ProjectError("File: " + PrintedPath(path) + " does not have a board outline");
    }
    return extents;
}

JobCopy ReadJobCopy(const JobRows& rows, std::size_t row, ProjectBytes& bytes, bool extraTurn) {
    const std::string& path = rows.Cell(JobRows::PathColumn, row);
    bytes.Read(path);
    InFile(path, [&] { CheckNoNul(bytes.Text(), bytes.Size(), bytes.LineCount()); });
    const std::int64_t turns = TurnsOf(rows, row);
    JobCopy copy{TurnedLines(bytes.Lines(), bytes.Headers()), {}, &path};
    InFile(path, [&] {
        copy.Turned.Turn(extraTurn ? std::max<std::int64_t>(turns, 0) + 1 : turns);
        copy.Extents = MeasureOutline(copy.Turned, path);
        // A turn has checked them already; a copy without turns is checked here, after the
        // errors that it has always raised.
        CheckSectionOrder(bytes.Lines(), bytes.Headers());
    });
    return copy;
}

}  // namespace zb::detail
