#pragma once

#include <string>
#include <vector>

#include "combine/PanelPlan.h"
#include "panel/fab/FabChecks.h"

namespace zb {

struct FabPanel;

namespace detail {

// The boards of a scored panel as a grid: every board a rectangle, and no board's edge inside
// another's column or row. Raises FabError naming the first board that breaks it.
void CheckScoredGrid(const PanelPlan& plan, FabWording wording);

// Where the scoring lines run across the panel: every board edge strictly inside it, once.
void PlaceScoreLines(FabPanel& panel, const PanelPlan& plan);

// The panel's edge for scored boards: its outside as one ring, the boards' cut-outs as holes.
void ScoredEdge(FabPanel& panel, const PanelPlan& plan);

}  // namespace detail

// The scoring lines of `[graphics]`, one straight line of two corners each.
std::vector<std::string> ScoreGraphicLines(const FabPanel& panel, bool longLines);

// Bit 23 of the options' `cam_layers:` value set: the scribing layer goes to the CAM files.
std::string WithScribingCamLayer(const std::string& value);

}  // namespace zb
