#include "job/GridFunctions.h"

#include <utility>

#include "base/Errors.h"
#include "format/ZBDFunctions.h"
#include "io/ProjectBytes.h"

namespace zb {

void AddProjectFiles(TJobList& job, const std::vector<std::string>& paths,
                     const NoticeCallback& showMessage) {
    for (const std::string& path : paths) {
        TBoardExtents extents;
        // The text is dropped at once: the job keeps nothing of a project but its path.
        InFile(path, [&] { GetBoardExtents(ReadProjectFile(path), extents); });
        if (!extents.HasOutline()) {
            if (showMessage) {
                showMessage("File: " + PrintedPath(path) +
                            " does not have a board outline.  It will not be added");
            }
            continue;
        }
        const std::size_t row = job.AppendRow();
        job.SetRow(row, TJobRow{{path, "0", "1"}});
    }
}

void DeleteGridRow(TJobList& job, std::size_t row) {
    if (job.RowCount() > 1) {
        job.RemoveRow(row);
    } else {
        job.SetRow(row, TJobRow{});
    }
}

namespace {

// Through row lines on purpose: an empty cell comes back as a single blank, so an exchanged
// free row is no longer free.
void ExchangeRows(TJobList& job, std::size_t a, std::size_t b) {
    const std::string lineA = GetRowLine(job, a);
    const std::string lineB = GetRowLine(job, b);
    SetRowLine(job, a, lineB);
    SetRowLine(job, b, lineA);
}

}  // namespace

bool MoveGridRowUp(TJobList& job, std::size_t row) {
    if (row == 0) {
        return false;
    }
    ExchangeRows(job, row - 1, row);
    return true;
}

bool MoveGridRowDown(TJobList& job, std::size_t row) {
    if (row + 1 >= job.RowCount()) {
        return false;
    }
    ExchangeRows(job, row, row + 1);
    return true;
}

void SetRotation(TJobList& job, std::size_t row, std::string_view degrees) {
    job.SetCell(JobRows::RotationColumn, row, std::string(degrees));
}

}  // namespace zb
