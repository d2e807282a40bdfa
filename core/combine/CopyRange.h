#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "combine/JobRows.h"
#include "combine/Walk.h"
#include "geometry/Box.h"
#include "geometry/Point.h"
#include "pack/Packing.h"

namespace zb::detail {

// Whether a box lies within the 32-bit coordinates of a project file.
bool InProjectRange(const Box& box);

// Where a run goes once a copy would leave what a project file can hold: the option to change.
std::string RangeHint(const CombineSettings& settings, bool beyondTop);

// Throws "Copy P (FILE) would stand at X mm, beyond the 2147.483 mm a project file can hold;
// HINT" when the copy's board box, where the plan puts it, leaves the 32-bit coordinates. Every
// consumer of the walk stops there alike, before it merges or draws the copy.
void CheckCopyInRange(const Box& placed, const std::string& prefix, std::size_t index,
                      const std::string& path, const CombineSettings& settings);

// Adds up the job's boards with their gaps, a row at a time, and throws as soon as they cover
// more than the largest panel a project file can hold: a job no placement could hold stops
// before anything is kept for each of its copies.
class JobAreaCheck {
  public:
    JobAreaCheck(const PackSettings& settings, Size border);

    // A row's copies, all of this board's size.
    void AddRow(Size board, std::size_t count);

  private:
    const PackSettings& settings_;
    __int128 room_ = 0;
    __int128 covered_ = 0;
    std::size_t copies_ = 0;
};

}  // namespace zb::detail
