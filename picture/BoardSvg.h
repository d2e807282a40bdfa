#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "combine/PanelPlan.h"
#include "drawing/BoardDrawing.h"

namespace zb {

// The layers a picture draws of its boards' drawings, as `--svg-layers` names them.
struct SvgLayers {
    bool Outline = true;  // the boards' outlines, filled as bare boards
    bool Top = true;      // the top copper
    bool Inner = false;   // the inner copper
    bool Bottom = true;   // the bottom copper
    bool Silk = true;     // both silkscreens
    bool Holes = true;
    bool Mask = false;  // the solder-mask cut-outs

    friend bool operator==(const SvgLayers&, const SvgLayers&) = default;
};

// "outline,top,bottom,silk,holes" (any of outline, top, inner, bottom, silk, holes, mask, or
// "all"); nullopt for a name that is none of them or an empty list.
std::optional<SvgLayers> SvgLayersNamed(std::string_view names);

// Appends every distinct drawing of the plan once per layer, as symbols in <defs>; then for
// each layer one group in which every board uses its drawing's symbol where the copy stands, so
// that a viewer can hide a layer. `left` and `top` are the layout coordinates of the picture's
// corner. Appended in place: a picture of dense boards runs to megabytes.
void AppendBoardLayers(std::string& svg, const PanelPlan& plan, const SvgLayers& layers,
                       Length left, Length top);

}  // namespace zb
