#pragma once

#include <QColor>

#include "panel/fab/FabPanel.h"

class QGraphicsScene;

namespace zb::ui {

// What a piece of a fab panel in the preview is, kept as the item's data under FabPartKey.
enum class TFabPart { Edge, Frame, Tab, Hole, Fiducial, Label, KeepOut, Score };
inline constexpr int FabPartKey = 0;

// The colours a fab panel is drawn in: the substrate the edge encloses, the frame and the tabs a
// shade darker each, and the drilled holes as bare as the routed gap.
namespace fab_colours {
inline const QColor Substrate(0xdb, 0xd3, 0xa2);
inline const QColor Frame(0xcb, 0xc1, 0x84);
inline const QColor Tab(0xb4, 0xa5, 0x5c);
inline const QColor Hole(0xff, 0xff, 0xff);
inline const QColor Mask(0xf4, 0xee, 0xd8);
inline const QColor Copper(0xc8, 0x75, 0x33);
inline const QColor KeepOut(0xe0, 0x30, 0x30, 0x40);  // faint, over the boards it lies on
inline const QColor Score(0x10, 0x60, 0xc0);          // dashed, across boards and frame
}  // namespace fab_colours

// Adds the fab panel's pieces beneath where the boards go: the substrate inside its edge, the
// frame's pieces, the tabs, mouse bites and tooling holes as circles of their drill, each
// fiducial as a copper dot in its mask opening, and the label where it stands; over the boards,
// faintly, the keep-outs that moved a tab, and, dashed, the scoring lines from edge to edge.
void DrawFabPanel(QGraphicsScene& scene, const FabPanel& panel);

}  // namespace zb::ui
