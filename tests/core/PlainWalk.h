#pragma once

#include <cstdint>

#include "combine/CombineJob.h"
#include "combine/CombinedProject.h"
#include "combine/JobRows.h"

namespace zb::test {

// The combine run the plain way, as a reference for the run's own walk: every copy read into a
// project text, turned one quarter turn at a time by RotateProject90 (a huge count cut to its
// period of four from eight turns on), measured by GetBoardExtents, placed by ColumnPlacement
// and merged by ProcessProject.
bool PlainCombine(const JobRows& rows, const CombineSettings& settings, TCombinedProject& project);

}  // namespace zb::test
