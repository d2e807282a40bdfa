#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include "combine/PanelOptions.h"
#include "format/ProjectText.h"
#include "io/ProjectBytes.h"

namespace zb::detail {

// What a copy's lines and turns give whatever the copy: its board's box, and its options once
// a walk read them.
struct CopyFacts {
    TBoardExtents Extents;
    std::optional<CopyOptions> Options;
};

// The reads of the walks over a job, kept from copy to copy and from one walk to the next: the
// read buffers, and the facts of each project and turn once they were found without an error.
// The same cut of lines (ProjectBytes::Cuts) with the same turns gives the same facts, so the
// next copy of a project, in this walk or the next, takes them instead of measuring again.
class CopyReads {
  public:
    ProjectBytes Bytes;

    // The facts of the lines at hand turned `turns` times; nullptr while none were found. Valid
    // until the next Remember().
    CopyFacts* Known(std::int64_t turns);
    CopyFacts& Remember(std::int64_t turns, const TBoardExtents& extents);

  private:
    // Far more than the kept small files of a run: a job of more distinct projects forgets
    // the oldest facts rather than grow without end.
    static constexpr std::size_t MostFacts = std::size_t{1} << 14;
    std::map<std::pair<std::uint64_t, std::int64_t>, CopyFacts> facts_;
};

}  // namespace zb::detail
