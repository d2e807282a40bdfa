#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "CombinedProject.h"
#include "JobRows.h"
#include "Placement.h"
#include "TurnedCopy.h"
#include "ZBDFunctions.h"

namespace zb {

struct CombineSettings {
    std::int32_t VerticalGap = 100;    // mils
    std::int32_t HorizontalGap = 100;  // mils
    std::int32_t MaxBoardHeight = 0;   // mils; 0 or less: no limit
};

// One placed copy of a row's project, as the walk hands it on.
struct PlacedInstance {
    std::size_t Index = 0;  // counted over the whole run, from 0
    std::size_t Row = 0;
    std::string Prefix;      // letters and "_"
    std::int64_t Turns = 0;  // quarter turns applied
    TBoardExtents Extents;   // of the turned project
    PanelPosition Position;
    std::int64_t XOff = 0;
    std::int64_t YOff = 0;
    // The turned copy, valid during the call only: its turned lines, and its merge.
    detail::TurnedCopy* Copy = nullptr;
};

using InstanceVisitor = std::function<void(const PlacedInstance&)>;
// Called before each instance's file is read, with the instance's index.
using ProgressCallback = std::function<void(std::size_t instanceIndex)>;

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
