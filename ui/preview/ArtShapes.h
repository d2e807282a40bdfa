#pragma once

#include <QPainterPath>

#include "drawing/BoardDrawing.h"

namespace zb::ui {

// A drawing's shapes added straight into a layer's path in scene units (mils, y down). Every ring
// runs clockwise on the screen, as QPainterPath's own rectangles and ellipses do, so that where
// two shapes of a layer overlap the winding fill keeps both.
void AddPad(QPainterPath& path, const DrawnPad& pad);
void AddStroke(QPainterPath& path, const DrawnStroke& stroke);
void AddArea(QPainterPath& path, const Contour& ring);
void AddHole(QPainterPath& path, const DrawnHole& hole);

}  // namespace zb::ui
