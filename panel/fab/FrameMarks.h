#pragma once

#include "geometry/Length.h"
#include "panel/fab/FabSettings.h"

namespace zb {

// Where the frame's marks stand, measured from the panel's corner: across the rail from its outer
// edge, and along the rail from the panel's end. Each is a mark's centre.
struct MarkPlace {
    Length Across = 0;
    Length Along = 0;
};

// What a mark keeps free of the frame's inner (routed) edge.
inline constexpr Length MarkInnerClearance = Millimetres(1) / 4;
// A tooling hole's edge stays this far along the rail from the panel's corner.
inline constexpr Length ToolingFromCorner = Millimetres(5);

MarkPlace ToolingPlace(const FabSettings& fab);
// Past the tooling hole of its corner (or where it would stand).
MarkPlace FiducialPlace(const FabSettings& fab);
// Along the rail from the corner: where the marks of a corner end, for the label beyond them.
Length MarksEnd(const FabSettings& fab);

// The narrowest frame that holds the tooling holes (0 without them), the fiducials alike.
Length FrameForToolingHoles(const FabSettings& fab);
Length FrameForFiducials(const FabSettings& fab);

}  // namespace zb
