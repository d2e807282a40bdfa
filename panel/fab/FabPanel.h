#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "combine/CombineJob.h"
#include "combine/PanelAdditions.h"
#include "combine/PanelPlan.h"
#include "geometry/Box.h"
#include "geometry/Contour.h"
#include "panel/fab/FabChecks.h"
#include "panel/fab/FabSettings.h"
#include "panel/fab/TabKeepOuts.h"

namespace zb {

// A plan that cannot be made a fab panel: the message says why, naming the board.
class FabError : public ProjectError {
  public:
    using ProjectError::ProjectError;
};

// A bridge across a routed gap from a board to a neighbour or to the frame.
struct Tab {
    std::size_t Board = 0;             // of the plan's boards
    std::optional<std::size_t> Other;  // the neighbour board; none: the frame
    Box Shape;                         // the rectangle, reaching a little into both
};

// A tab taken away because it left the routed hole beside it narrower than the router.
struct SliverTab {
    std::size_t Board = 0;  // of the plan's boards
    std::string Side;       // "left", "right", "bottom", "top"
    Box Place;              // where the tab stood
};

// A hole without copper: a mouse bite (of a board, at a tab) or a tooling hole.
struct PanelHole {
    Point At;
    Length Drill = 0;
    std::optional<std::size_t> Board;  // a mouse bite's board; none: a tooling hole
    std::size_t Tab = 0;               // a mouse bite's tab
};

struct PanelLabel {
    std::string Text;
    Point At;  // the text's origin, as a text line gives it
    Length Height = 0;
    int Angle = 0;  // degrees clockwise, as the layout program turns texts
    Box Bounds;     // about where the text stands, for the picture
};

// The fab panel around a plan: frame, tabs, holes, fiducials and label, and the panel's edge
// that they and the boards make. Every length in layout units, the panel from (0, 0).
struct FabPanel {
    FabSettings Settings;
    Length HorizontalGap = 0;
    Length VerticalGap = 0;
    Box Outer;               // the panel as ordered
    std::vector<Box> Frame;  // its pieces: four for a full frame, two rails, none
    std::vector<Tab> Tabs;
    std::vector<PanelHole> Bites;
    std::vector<MovedTab> Moved;  // tabs that keep-outs moved or took away
    std::vector<SliverTab> Slivers;
    std::vector<PanelHole> ToolingHoles;
    std::vector<Point> Fiducials;  // each one on the top and on the bottom
    std::optional<PanelLabel> Label;
    // Scored boards: where the scoring lines run from edge to edge, upright ones by x, level
    // ones by y.
    std::vector<Length> ScoresX;
    std::vector<Length> ScoresY;
    // The union of frame, boards and tabs: every ring, outer ones and holes, is routed.
    std::vector<Region> Edge;

    // For each of the plan's boards, the tabs that hold it.
    std::vector<std::size_t> TabsPerBoard(std::size_t boards) const;
};

// The settings a combine run needs for a fab panel: the packer, its gaps the routed gap
// (FabGap unless given), the frame and its gap kept free along the edges. `settings.Pack`
// keeps a given panel size, the outer size of the panel.
CombineSettings FabCombineSettings(const CombineSettings& settings, const FabSettings& fab);
}  // namespace zb
