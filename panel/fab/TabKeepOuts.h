#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "drawing/BoardDrawing.h"
#include "geometry/Box.h"
#include "panel/clipping/Clipping.h"

namespace zb {

// What a tab and its bites stay clear of on a board.
enum class KeepOutKind { Pad, Trace, Area, Hole, Part };

struct KeepOut {
    KeepOutKind Kind = KeepOutKind::Pad;
    Ring Shape;  // a closed ring, in the coordinates it was read in
    Box Bounds;
};

// A keep-out that moved a tab along a board's side, or left the side without the tab.
struct MovedTab {
    std::size_t Board = 0;  // of the plan's boards
    std::string Side;       // "left", "right", "bottom", "top"
    KeepOutKind Kind = KeepOutKind::Pad;
    Box Zone;  // the keep-out's box on the panel, grown by the clearance
    bool Dropped = false;
};

// "a pad", "a trace", "a copper area", "a hole", "the body of a part".
std::string KeepOutName(KeepOutKind kind);

// The copper (pads, traces, vias, areas on any copper layer), the holes and the parts' bodies of
// a drawing that lie within `near` of the edge of `board` (in the drawing's coordinates): what a
// tab could come close to. Pads and strokes are taken as the rectangles that hold them.
std::vector<KeepOut> KeepOutsNearEdge(const BoardDrawing& drawing, const Box& board, Length near);

// Whether the keep-out reaches into the box (its sides included).
bool Touches(const KeepOut& keepOut, const Box& box);

}  // namespace zb
