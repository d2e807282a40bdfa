#pragma once

#include "combine/JobRows.h"
#include "combine/Walk.h"
#include "io/ProjectBytes.h"

namespace zb::detail {

// The pack pass of the walk: every copy measured, then packed, then visited in the packed order.
WalkOutcome PackWalk(const JobRows& rows, const CombineSettings& settings, bool visitorMerges,
                     const InstanceVisitor& visit, const ProgressCallback& progress,
                     ProjectBytes& bytes);

}  // namespace zb::detail
