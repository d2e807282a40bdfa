/*
 * Reads a job row's project, turns it by the row's rotation and measures its board outline. The
 * results are cached in CopyReads, so a repeated project and turn skips the measuring and the
 * section-order check. OptionsOf then fills the options into the same cached facts lazily. It
 * dereferences Facts, which only ReadJobCopy sets, so ReadJobCopy must come first.
 */
#include "combine/JobCopies.h"

#include <algorithm>

#include "base/Errors.h"
#include "combine/CopyReads.h"
#include "format/BoardLines.h"
#include "format/SectionOrder.h"
#include "io/ProjectBytes.h"

namespace zb::detail {

TBoardExtents MeasureOutline(TurnedLines& copy, const std::string& path) {
    TBoardExtents extents;
    try {
        extents = MeasureBoard(copy.LineCount(), [&](std::size_t i) { return copy.Line(i); });
    } catch (const Error&) {
        // The turn's error is raised first, so it comes before any error from measuring.
        copy.RaiseTurnError();
        throw;
    }
    if (!extents.HasOutline()) {
        copy.RaiseTurnError();
        throw ProjectError("File: " + PrintedPath(path) + " does not have a board outline");
    }
    return extents;
}

JobCopy ReadJobCopy(const JobRows& rows, std::size_t row, CopyReads& reads, bool extraTurn) {
    const std::string& path = rows.Cell(JobRows::PathColumn, row);
    ProjectBytes& bytes = reads.Bytes;
    bytes.Read(path);
    InFile(path, [&] { CheckNoNul(bytes.Text(), bytes.Size(), bytes.LineCount()); });
    const std::int64_t turns = TurnsOf(rows, row);
    // With the packer's extra turn, a negative rotation counts as none before the quarter turn is
    // added: -1 gives 1, and 2 gives 3.
    const std::int64_t applied = extraTurn ? std::max<std::int64_t>(turns, 0) + 1 : turns;
    JobCopy copy{TurnedLines(bytes.Lines(), bytes.Headers()), {}, nullptr, &path};
    InFile(path, [&] {
        copy.Turned.Turn(applied);
        // The cache is keyed by the current cut of bytes and the applied turns.
        copy.Facts = reads.Known(applied);
        if (copy.Facts) {
            // These lines passed every check below with these turns.
            copy.Extents = copy.Facts->Extents;
            return;
        }
        copy.Extents = MeasureOutline(copy.Turned, path);
        // A turn has checked them already; a copy without turns is checked here, after the
        // errors that it has always raised.
        CheckSectionOrder(bytes.Lines(), bytes.Headers());
        copy.Facts = &reads.Remember(applied, copy.Extents);
    });
    return copy;
}

const CopyOptions& OptionsOf(JobCopy& copy) {
    // Options are read once for each cached fact and then shared by later copies of the same
    // project and turn.
    if (!copy.Facts->Options)
        copy.Facts->Options = ReadCopyOptions(copy.Turned);
    return *copy.Facts->Options;
}

}  // namespace zb::detail
