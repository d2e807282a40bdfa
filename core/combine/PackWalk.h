#pragma once

#include "combine/JobRows.h"
#include "combine/Walk.h"

namespace zb::detail {

class CopyReads;

// The pack pass of the walk: every copy measured, then packed, then visited in the packed order.
WalkOutcome PackWalk(const JobRows& rows, const CombineSettings& settings, bool visitorMerges,
                     const InstanceVisitor& visit, const ProgressCallback& progress,
                     CopyReads& reads);

}  // namespace zb::detail
