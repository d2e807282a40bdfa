#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "geometry/Box.h"

namespace zb {

// The lines of one project file, exactly as read. Get() and Put() are bounds-tested; the
// format's own walks go through Lines() directly and never leave 0 to Count() - 1.
class TProjectText {
  public:
    TProjectText() = default;
    explicit TProjectText(std::vector<std::string> lines) : lines_(std::move(lines)) {}

    long long Count() const { return static_cast<long long>(lines_.size()); }
    const std::string& Get(long long index) const;
    void Put(long long index, std::string line);

    // Unchecked access for the operations of this unit and for tests.
    const std::vector<std::string>& Lines() const { return lines_; }
    std::vector<std::string>& Lines() { return lines_; }

  private:
    std::vector<std::string> lines_;
};

// The bounding box of a board outline's corners.
struct TBoardExtents {
    std::int32_t MinX = std::numeric_limits<std::int32_t>::max();
    std::int32_t MaxY = std::numeric_limits<std::int32_t>::min();
    std::int32_t MaxX = std::numeric_limits<std::int32_t>::min();
    std::int32_t MinY = std::numeric_limits<std::int32_t>::max();

    // MinX at its start value means the board section had no outline corner.
    bool HasOutline() const { return MinX != std::numeric_limits<std::int32_t>::max(); }
    // Empty without an outline.
    Box Bounds() const { return {MinX, MinY, MaxX, MaxY}; }
    friend bool operator==(const TBoardExtents&, const TBoardExtents&) = default;
};

}  // namespace zb
