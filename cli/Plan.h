#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "CombineJob.h"
#include "JobRows.h"

namespace zb::cli {

// Where one instance's board goes, in layout units.
struct PlanEntry {
    std::string Prefix;
    std::string File;
    int Rotation = 0;        // degrees the board is turned: 0, 90, 180 or 270
    std::size_t Column = 1;  // counted from 1
    std::int64_t X = 0;      // lower-left corner of the board's box
    std::int64_t Y = 0;
    std::int64_t Width = 0;
    std::int64_t Height = 0;
};

// Runs the combine run's own placement walk. Returns false, as the run does, when the first
// board is taller than the maximum height; errors pass through.
bool CollectPlan(const JobRows& rows, const CombineSettings& settings,
                 std::vector<PlanEntry>& entries, const ProgressCallback& progress);

// The table, one line per instance, then the size of the whole panel.
std::string FormatPlan(const std::vector<PlanEntry>& entries);

// A length in layout units as a decimal in mils (two places) or mm (three places), rounded
// half away from zero.
std::string Mils(std::int64_t units);
std::string Millimetres(std::int64_t units);

}  // namespace zb::cli
