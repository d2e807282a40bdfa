#pragma once

#include <cstdint>

#include "combine/CombineJob.h"
#include "combine/CombinedProject.h"
#include "combine/JobRows.h"

namespace zb::test {

// The combine run the plain way, as a reference for the run's own walk. It has its own column
// rule, its own prefix letters and its own quarter turn (one turn of the whole text at a time,
// whole periods of four skipped once the text has come back), so that a fault in the run's
// placement, letters or turns shows as a difference. Only the reading (ReadProjectFile), the
// measuring (GetBoardExtents) and the merge (ProcessProject) are the system's own.
bool PlainCombine(const JobRows& rows, const CombineSettings& settings, TCombinedProject& project);

}  // namespace zb::test
