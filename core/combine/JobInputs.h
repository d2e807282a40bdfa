#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "combine/JobRows.h"

namespace zb {

// The project paths of the job's rows, free rows left out, as the run opens them.
std::vector<std::string> ProjectPathsOf(const JobRows& rows);

// The copies the job asks for, row by row, up to the first count that is no number (a free row's
// empty one included). The run stops there with its conversion error, placed at its row, after
// the errors of the copies before it; so the count is of the copies the run reads, and says
// whether that is all the job holds.
struct JobCopyCount {
    std::size_t Copies = 0;
    bool Complete = true;  // false: stopped at a count that is no number
};
JobCopyCount CountCopies(const JobRows& rows);

// Raises Error "The job has no copies" when every count of the job is 0, so that a run writes
// nothing rather than an empty panel. A count that is no number is left for the run itself to
// report, in its place.
void RefuseJobWithoutCopies(const JobRows& rows);

}  // namespace zb
