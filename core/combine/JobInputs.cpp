/*
 * Reads what a run needs from the job rows: their project paths and how many copies they ask for.
 * It also refuses a job whose counts add up to no copies.
 */
#include "combine/JobInputs.h"

#include "base/Errors.h"
#include "base/IntegerSyntax.h"

namespace zb {

namespace {

bool IsFree(const JobRows& rows, std::size_t row) {
    // A row whose path cell is empty is a free row.
    return rows.Cell(JobRows::PathColumn, row).empty();
}

}  // namespace

std::vector<std::string> ProjectPathsOf(const JobRows& rows) {
    std::vector<std::string> paths;
    for (std::size_t row = 0; row < rows.RowCount(); ++row)
        if (!IsFree(rows, row))
            paths.push_back(rows.Cell(JobRows::PathColumn, row));
    return paths;
}

JobCopyCount CountCopies(const JobRows& rows) {
    JobCopyCount count;
    for (std::size_t row = 0; row < rows.RowCount(); ++row) {
        const auto copies = TryStrToInt(rows.Cell(JobRows::CountColumn, row));
        if (!copies) {
            count.Complete = false;
            // Counting stops at the first count that is not a number; the copies counted before it
            // are kept.
            break;
        }
        // A negative count asks for no copies, as the run reads it.
        if (*copies > 0)
            count.Copies += static_cast<std::size_t>(*copies);
    }
    return count;
}

void RefuseJobWithoutCopies(const JobRows& rows) {
    const JobCopyCount count = CountCopies(rows);
    // For example, counts of 0 and -3 give a complete count of 0 copies, so the job is refused.
    if (count.Complete && count.Copies == 0)
        throw Error("The job has no copies");
}

}  // namespace zb
