#pragma once

// What the walks over a job share: their settings, the instances they hand on, their outcome and
// their callbacks.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "combine/PanelOptions.h"
#include "combine/Prefixes.h"
#include "combine/TurnedLines.h"
#include "format/ProjectText.h"
#include "geometry/Length.h"
#include "geometry/Point.h"
#include "pack/Placement.h"

namespace zb {

// Placing with the packer instead of the column rule; lengths in layout units. The gaps are the
// run's own, the maximum height is not used.
struct PanelPacking {
    std::int64_t Margin = 0;  // kept free along the panel's edges
    // Kept free outside the margin: Width on the left and the right, Height at the bottom and
    // the top (a fab panel's frame and its gap). A given panel size includes it.
    Size Border;
    // Exact gaps; left out, the run's gaps in mils.
    std::optional<Length> HorizontalGap;
    std::optional<Length> VerticalGap;
    std::optional<std::int64_t> PanelWidth;  // no limit when left out
    std::optional<std::int64_t> PanelHeight;
    bool AllowTurns = false;  // the packer may add one quarter turn to a copy
    bool Fill = false;        // more copies after the job's while any fits; needs both sides
    // The spare room of a given panel side split evenly on both sides of the boards, not left
    // beyond them: a fab panel's frame then fills it all round.
    bool Centre = false;
};

struct CombineSettings {
    // The column rule's three settings, as they have always been given.
    CombineSettings(std::int32_t verticalGap = 100, std::int32_t horizontalGap = 100,
                    std::int32_t maxBoardHeight = 0)
        : VerticalGap(verticalGap), HorizontalGap(horizontalGap), MaxBoardHeight(maxBoardHeight) {}

    std::int32_t VerticalGap = 100;    // mils
    std::int32_t HorizontalGap = 100;  // mils
    std::int32_t MaxBoardHeight = 0;   // mils; 0 or less: no limit
    std::optional<PanelPacking> Pack;  // left out: the column rule
};

// One placed copy of a row's project, as the walk hands it on.
struct PlacedInstance {
    std::size_t Index = 0;  // counted over the whole run, from 0
    std::size_t Row = 0;
    std::string Prefix;           // letters and "_"
    std::size_t PrefixIndex = 0;  // Prefix is PrefixOf(PrefixIndex)
    std::int64_t Turns = 0;       // quarter turns applied
    TBoardExtents Extents;        // of the turned project
    PanelPosition Position;
    Point Offset;         // moves the turned copy to its place on the panel
    bool Extra = false;   // added by filling the panel, after the job's copies
    CopyOptions Options;  // of the copy, read once by the walk
    // The turned copy, valid during the call only: its turned lines, merged by CopyMerge.
    detail::TurnedLines* Copy = nullptr;
};

using InstanceVisitor = std::function<void(const PlacedInstance&)>;
// Called before each instance's file is read, with the instance's index.
using ProgressCallback = std::function<void(std::size_t instanceIndex)>;

// A copy of the job that the packer could not place on the panel.
struct LeftOverCopy {
    std::size_t Index = 0;  // the copy's place in the job, which gives its prefix
    std::size_t Row = 0;
    std::int64_t Turns = 0;
    Size Board;  // of the turned board

    std::string Prefix() const { return PrefixOf(Index); }
};

struct WalkOutcome {
    bool Completed = true;  // false: the first board is taller than the maximum height
    // Pack mode only: the job's copies, those that do not fit, and the panel's size (the given
    // size, else the boards' box and the margins).
    std::size_t JobCopies = 0;
    std::vector<LeftOverCopy> Left;
    Size Panel;
    // What the options of the copies handed on say about the panel.
    PanelOptionsReport Options;

    bool AllFit() const { return Completed && Left.empty(); }
};

}  // namespace zb
