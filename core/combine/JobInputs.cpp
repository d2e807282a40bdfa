#include "combine/JobInputs.h"

#include "base/Errors.h"
#include "base/IntegerSyntax.h"

namespace zb {

namespace {

bool IsFree(const JobRows& rows, std::size_t row) {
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

void RefuseJobWithoutCopies(const JobRows& rows) {
    for (std::size_t row = 0; row < rows.RowCount(); ++row) {
        const auto count = TryStrToInt(rows.Cell(JobRows::CountColumn, row));
        if (!count || *count > 0)
            return;
    }
    throw Error("The job has no copies");
}

}  // namespace zb
