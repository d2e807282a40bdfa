#pragma once

#include <string>
#include <vector>

#include "combine/JobRows.h"

namespace zb {

// The project paths of the job's rows, free rows left out, as the run opens them.
std::vector<std::string> ProjectPathsOf(const JobRows& rows);

// Raises Error "The job has no copies" when every count of the job is 0, so that a run writes
// nothing rather than an empty panel. A count that is no number (a free row's empty one
// included) is left for the run itself to report.
void RefuseJobWithoutCopies(const JobRows& rows);

}  // namespace zb
