#pragma once

#include <QColor>
#include <QFont>
#include <QPen>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>

#include "geometry/Box.h"
#include "geometry/Contour.h"
#include "geometry/Length.h"
#include "geometry/Point.h"

namespace zb::ui {

// The scene is in mils with y growing downward, so the layout's y is negated: the panel stands
// as it does in the layout program.
QPointF ScenePoint(const Point& point);
QRectF SceneRect(const Box& box);
qreal SceneMils(Length units);
// A contour's ring, its arcs as straight pieces finer than a screen pixel at any sensible zoom.
QPolygonF ScenePolygon(const Contour& contour);

// Lines keep their width on screen at any zoom: a panel fitted into a window is often a tenth of
// a pixel per mil, where lines as wide as the picture's would vanish.
QPen CosmeticPen(const QColor& colour, qreal width);
// The window's font, a given number of mils high.
QFont LabelFont(int pixelSize);

}  // namespace zb::ui
