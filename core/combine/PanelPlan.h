#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "combine/FileName.h"
#include "combine/JobRows.h"
#include "combine/Prefixes.h"
#include "combine/Walk.h"
#include "geometry/Box.h"
#include "geometry/Contour.h"
#include "geometry/LengthText.h"

namespace zb {

// A board's drawing, read above the combine (drawing/BoardDrawing.h): the plan only holds it.
struct BoardDrawing;

// Draws a copy's board from its turned lines (`lineAt(i)` for i below the count; `newer`: the
// file version numbers layers as the newer version does). Handed down by what wants the
// drawings: DrawShared of drawing/BoardDrawing.h.
using BoardDrawer = std::function<std::shared_ptr<const BoardDrawing>(
    std::size_t count, const std::function<std::string_view(std::size_t)>& lineAt, bool newer)>;

// One instance as it will stand on the panel.
// A copy's prefix has about one letter for every 26 copies before it: the plan keeps its index
// and spells it out on demand, so that its memory grows with the copies, not their square.
struct PlannedBoard {
    std::size_t PrefixIndex = 0;  // PrefixOf gives the letters and "_"
    std::string Path;
    std::int64_t Turns = 0;
    std::size_t Column = 1;  // counted from 1, left to right; 0 when packed
    bool Extra = false;      // added by filling the panel
    Point Offset;            // of the turned copy, as the combine run moves it
    Box Bounds;              // the board outline's bounding box, moved
    // The board's outlines (BoardContours), turned and moved, their arcs kept.
    std::vector<Contour> Outlines;
    std::size_t Parts = 0;  // the copy's parts
    // Made with a drawer: what the copy draws, in its turned lines' coordinates (moved by
    // Offset onto the panel), one drawing shared by the copies of a project with one turn.
    std::shared_ptr<const BoardDrawing> Drawing;

    std::string Prefix() const { return PrefixOf(PrefixIndex); }
};

// A copy of the job that does not fit on the panel.
struct LeftOverBoard {
    std::size_t PrefixIndex = 0;
    std::string Path;
    std::int64_t Turns = 0;
    Size Board;  // of the turned board

    std::string Prefix() const { return PrefixOf(PrefixIndex); }
};

struct PanelPlan {
    std::vector<PlannedBoard> Boards;
    // The boards' box; when packed, the whole panel from (0, 0): the given size, else the boards'
    // box and the margins.
    Box Panel;
    // False when the first board does not fit under the maximum height: nothing is placed.
    bool Completed = true;
    bool Packed = false;
    // The copies are of the layout program's newer version, which numbers layers differently.
    bool Newer = false;
    // The panel's file version (the last copy's options', which it takes) numbers the contours
    // of corners where older ones flag a contour's last corner.
    bool ContourNumbers = false;
    // Its graphics lines carry one more field.
    bool LongGraphicLines = false;
    std::size_t JobCopies = 0;        // packed: the copies the job asks for
    std::vector<LeftOverBoard> Left;  // packed: the job's copies that do not fit

    bool AllFit() const { return Completed && Left.empty(); }
    // Packed: the boards' boxes' share of the panel, in tenths of a percent.
    std::int64_t CoveredPermille() const;
};

// The run's own placement, without merging anything: the same reading, turning, measuring and
// errors as the combine run. With `draw`, every board's drawing too, each project and turn drawn
// once.
PanelPlan MakePanelPlan(const JobRows& rows, const CombineSettings& settings,
                        const ProgressCallback& progress = {}, const BoardDrawer& draw = {});

// The sizes of a board's labels in mils: they grow with the board so that they stay readable on
// large panels.
struct BoardLabelSizes {
    std::int64_t Prefix = 0;
    std::int64_t File = 0;
};
BoardLabelSizes LabelSizesOf(const Box& box);

// "71.3": the boards' share of the panel in percent, one decimal.
std::string CoveredText(const PanelPlan& plan);

// The panel's size: "W x H mils (w x h mm)".
std::string PanelSizeText(const PanelPlan& plan);

}  // namespace zb
