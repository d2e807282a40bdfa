#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "CombinedProject.h"
#include "JobRows.h"
#include "Placement.h"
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
    const TProjectText* Lines = nullptr;  // the turned project, valid during the call only
};

using InstanceVisitor = std::function<void(const PlacedInstance&)>;
// Called before each instance's file is read, with the instance's index.
using ProgressCallback = std::function<void(std::size_t instanceIndex)>;

// Reads, turns, measures and places every instance of the job in order and hands each to the
// visitor. Returns false when the first board does not fit under the maximum height; errors
// pass through.
bool WalkJob(const JobRows& rows, const CombineSettings& settings, const InstanceVisitor& visit,
             const ProgressCallback& progress = {});

// The combine run: empties the project and merges every instance into it.
bool CombineJob(const JobRows& rows, std::int32_t VerticalGap, std::int32_t HorizontalGap,
                std::int32_t MaxBoardHeight, TCombinedProject& project,
                const ProgressCallback& progress = {});

}  // namespace zb
