/*
 * Places a corner's tooling hole and fiducial on a rail and finds where they end along it. Also
 * gives the narrowest frame that holds each, from the settings alone.
 */
#include "panel/fab/FrameMarks.h"

#include <algorithm>

namespace zb {

namespace {

// The fiducial's opening starts this far beyond the tooling hole, so that a camera sees it alone.
constexpr Length FiducialPastHole = Millimetres(5);

Length HoleDrill(const FabSettings& fab) {
    // Without tooling holes the drill counts as 0, so the fiducial sits where it would stand past
    // a hole of no size.
    return fab.ToolingHole.value_or(0);
}

}  // namespace

MarkPlace ToolingPlace(const FabSettings& fab) {
    const Length radius = HoleDrill(fab) / 2;
    return {fab.ToolingOffset + radius, ToolingFromCorner + radius};
}

MarkPlace FiducialPlace(const FabSettings& fab) {
    const FiducialSize size = fab.Fiducials.value_or(FiducialSize{});
    // With a 1 mm copper and a 3 mm offset, the centre lies 3.5 mm across. Along the rail it is 5
    // mm, plus the drill, plus 5 mm, plus half the 2 mm opening.
    return {fab.FiducialOffset + size.Copper / 2,
            ToolingFromCorner + HoleDrill(fab) + FiducialPastHole + size.Opening / 2};
}

Length MarksEnd(const FabSettings& fab) {
    Length end = ToolingFromCorner + HoleDrill(fab);
    if (fab.Fiducials)
        end = std::max(end, FiducialPlace(fab).Along + fab.Fiducials->Opening / 2);
    return end;
}

Length FrameForToolingHoles(const FabSettings& fab) {
    if (!fab.ToolingHole)
        return 0;
    // The hole runs across the rail from the offset to the offset plus its drill; the clearance
    // keeps it off the routed inner edge.
    return fab.ToolingOffset + *fab.ToolingHole + MarkInnerClearance;
}

Length FrameForFiducials(const FabSettings& fab) {
    if (!fab.Fiducials)
        return 0;
    // The opening, not the copper, must clear the inner edge, so half the opening is added to the
    // centre.
    return FiducialPlace(fab).Across + fab.Fiducials->Opening / 2 + MarkInnerClearance;
}

}  // namespace zb
