#pragma once

#include <cstdint>

#include "combine/CombinedProject.h"
#include "combine/JobRows.h"
#include "combine/Walk.h"

namespace zb {

// The walk in either mode. In pack mode every copy is read and measured first, with the errors
// of turning and measuring it, then packed, then read again and handed on in packed order: the
// job's copies, then the extra ones. When not every copy fits, a merging run visits nothing and
// any other visits the copies that fit.
WalkOutcome WalkPanel(const JobRows& rows, const CombineSettings& settings,
                      const InstanceVisitor& visit, const ProgressCallback& progress = {});
WalkOutcome CombinePanel(const JobRows& rows, const CombineSettings& settings,
                         TCombinedProject& project, const ProgressCallback& progress = {});
namespace detail {
class CopyReads;
}

// The walk of CombinePanel with a merge of the caller's: the visitor merges each copy itself,
// and so meets the errors of turning it. A caller that walks more than once may keep the reads
// (their buffers, kept files and measures) from one walk to the next.
WalkOutcome WalkMerging(const JobRows& rows, const CombineSettings& settings,
                        const InstanceVisitor& merge, const ProgressCallback& progress = {},
                        detail::CopyReads* reads = nullptr);

// Reads, turns, measures and places every instance of the job in order and hands each to the
// visitor, after every line of it has been turned: the errors are those of turning the whole
// copy, measuring it and placing it, in that order. Returns false when the first board does not
// fit under the maximum height; errors pass through.
bool WalkJob(const JobRows& rows, const CombineSettings& settings, const InstanceVisitor& visit,
             const ProgressCallback& progress = {});

// The combine run: empties the project and merges every instance into it, on the walk of
// WalkJob. An error leaves every copy before the failing one merged.
bool CombineJob(const JobRows& rows, std::int32_t VerticalGap, std::int32_t HorizontalGap,
                std::int32_t MaxBoardHeight, TCombinedProject& project,
                const ProgressCallback& progress = {});

}  // namespace zb
