#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/Errors.h"
#include "base/IntegerSyntax.h"
#include "combine/JobRows.h"
#include "combine/Prefixes.h"
#include "combine/TurnedLines.h"
#include "combine/Walk.h"
#include "format/ZBDFunctions.h"
#include "pack/Placement.h"

namespace zb::detail {

class CopyReads;
struct CopyFacts;

// Runs `read` on a cell of the row and places any error of content it raises at the row's line
// of its job file, if it has one.
template <typename Read>
decltype(auto) InRow(const JobRows& rows, std::size_t row, Read&& read) {
    try {
        return read();
    } catch (Error& error) {
        if (const RowSource* source = rows.SourceOf(row))
            error.PlaceIn(*source->File, source->Line);
        throw;
    }
}

// The copies of the job in order: each row's count read once, a row without copies skipped, every
// copy given the next letters. `copy` takes (row, index, prefix) and returns false to stop.
// `letters` holds the letters after the last copy when it returns.
template <typename CopyFunction>
bool ForEachCopy(const JobRows& rows, const ProgressCallback& progress, std::string& letters,
                 CopyFunction&& copy) {
    std::size_t index = 0;
    for (std::size_t row = 0; row < rows.RowCount(); ++row) {
        const std::int32_t count =
            InRow(rows, row, [&] { return StrToInt(rows.Cell(JobRows::CountColumn, row)); });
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

// The turned copy's board box, with the errors of turning and measuring. A copy without outline
// is reachable through a job file or a project changed after it was added: it has no box to
// place, and merging it at a made-up place would corrupt the panel. The turn's errors come
// before that one.
TBoardExtents MeasureOutline(TurnedLines& copy, const std::string& path);

// Read anew for every copy, after its file: an unreadable file is reported before a bad cell.
inline std::int64_t TurnsOf(const JobRows& rows, std::size_t row) {
    return InRow(rows, row, [&] { return StrToInt(rows.Cell(JobRows::RotationColumn, row)); }) / 90;
}

// A copy of a row's project as the walks read it: its lines, turned, and its board's box.
struct JobCopy {
    TurnedLines Turned;  // over the lines that were read, valid as long as they are
    TBoardExtents Extents;
    CopyFacts* Facts = nullptr;         // of the project and turn, in the reads
    const std::string* Path = nullptr;  // the row's cell

    // The turn's first error, placed in the file.
    void RaiseTurnError() {
        InFile(*Path, [&] { Turned.RaiseTurnError(); });
    }
};

// Reads the row's project into `reads`, turns it by the row's rotation and measures it (see
// MeasureOutline); a project and turn measured before, with the same lines, is not measured
// again. `extraTurn` is the packer's quarter turn, on top of the row's,
// so that it goes through the same turning code.
JobCopy ReadJobCopy(const JobRows& rows, std::size_t row, CopyReads& reads, bool extraTurn = false);

// The copy's options (ReadCopyOptions), read once for each project and turn.
const CopyOptions& OptionsOf(JobCopy& copy);

}  // namespace zb::detail
