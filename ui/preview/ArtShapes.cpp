#include "ui/preview/ArtShapes.h"

#include <QLineF>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/Length.h"
#include "ui/preview/SceneUnits.h"

namespace zb::ui {

namespace {

constexpr Length Tolerance = LayoutUnitsPerMil / 2;
// An octagon's corner cut along each side, of its shorter side: the regular octagon's.
const qreal OctagonCut = 1 - 1 / std::numbers::sqrt2;

// A shape's own axes on the screen: along its direction, at Qt's angle (counter-clockwise on the
// screen), and across it, a quarter turn clockwise on the screen from there. Rings walked from
// along to across turn clockwise, however the frame is turned.
struct TFrame {
    TFrame(QPointF centre, qreal degrees)
        : Centre(centre),
          Degrees(degrees),
          Along(std::cos(degrees * std::numbers::pi / 180),
                -std::sin(degrees * std::numbers::pi / 180)),
          Across(-Along.y(), Along.x()) {}

    QPointF At(qreal along, qreal across) const { return Centre + Along * along + Across * across; }

    QPointF Centre;
    qreal Degrees;
    QPointF Along;
    QPointF Across;
};

void Arc(QPainterPath& path, QPointF centre, qreal radius, qreal start) {
    path.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), start,
               -90);
}

// The box from `back` behind the frame's centre to `front` ahead of it and `half` to each side,
// with corners of `radius`: a rectangle at 0, a round-ended one at half its shorter side.
void AddRoundedBox(QPainterPath& path, const TFrame& f, qreal back, qreal front, qreal half,
                   qreal radius) {
    if (radius <= 0) {
        path.addPolygon(QPolygonF(
            {f.At(-back, -half), f.At(front, -half), f.At(front, half), f.At(-back, half)}));
        path.closeSubpath();
        return;
    }
    const qreal a = f.Degrees;
    path.moveTo(f.At(-back + radius, -half));
    Arc(path, f.At(front - radius, -half + radius), radius, a + 90);
    Arc(path, f.At(front - radius, half - radius), radius, a);
    Arc(path, f.At(-back + radius, half - radius), radius, a - 90);
    Arc(path, f.At(-back + radius, -half + radius), radius, a - 180);
    path.closeSubpath();
}

void AddOctagon(QPainterPath& path, const TFrame& f, qreal back, qreal front, qreal half,
                qreal cut) {
    path.addPolygon(
        QPolygonF({f.At(-back + cut, -half), f.At(front - cut, -half), f.At(front, -half + cut),
                   f.At(front, half - cut), f.At(front - cut, half), f.At(-back + cut, half),
                   f.At(-back, half - cut), f.At(-back, -half + cut)}));
    path.closeSubpath();
}

// Twice the ring's area, positive when it runs clockwise on the screen.
qreal TwiceArea(const QPolygonF& ring) {
    qreal sum = 0;
    for (qsizetype i = 0; i < ring.size(); ++i) {
        const QPointF& a = ring[i];
        const QPointF& b = ring[(i + 1) % ring.size()];
        sum += a.x() * b.y() - b.x() * a.y();
    }
    return sum;
}

}  // namespace

QPolygonF ScenePolygon(const Contour& contour) {
    QPolygonF polygon;
    for (const Point& corner : Flattened(contour, Tolerance))
        polygon << ScenePoint(corner);
    return polygon;
}

void AddPad(QPainterPath& path, const DrawnPad& pad) {
    const qreal half = SceneMils(pad.Width) / 2;
    if (half <= 0)
        return;
    const QPointF at = ScenePoint(pad.At);
    if (pad.Shape == PadShape::Round) {
        path.addEllipse(at, half, half);
        return;
    }
    const qreal back = SceneMils(pad.Back), front = SceneMils(pad.Front);
    if (back + front <= 0)
        return;
    // The layout's angle, counter-clockwise with y up, is counter-clockwise on the screen too.
    const TFrame frame(at, pad.Angle);
    const qreal rounding = std::min(back + front, 2 * half) / 2;
    switch (pad.Shape) {
        case PadShape::Square:
        case PadShape::Rectangle:
            AddRoundedBox(path, frame, back, front, half, 0);
            break;
        case PadShape::RoundedRectangle:
            AddRoundedBox(path, frame, back, front, half,
                          std::clamp(SceneMils(pad.Radius), qreal{0}, rounding));
            break;
        case PadShape::Oval:
            AddRoundedBox(path, frame, back, front, half, rounding);
            break;
        case PadShape::Octagon:
            AddOctagon(path, frame, back, front, half, 2 * rounding * OctagonCut);
            break;
        case PadShape::None:
        case PadShape::Round:
            break;
    }
}

void AddStroke(QPainterPath& path, const DrawnStroke& stroke) {
    const qreal half = SceneMils(stroke.Width) / 2;
    if (half <= 0)
        return;
    const QLineF line(ScenePoint(stroke.From), ScenePoint(stroke.To));
    if (line.length() == 0) {
        path.addEllipse(line.p1(), half, half);
        return;
    }
    AddRoundedBox(path, TFrame(line.p1(), line.angle()), half, line.length() + half, half, half);
}

void AddArea(QPainterPath& path, const Contour& ring) {
    QPolygonF polygon = ScenePolygon(ring);
    if (polygon.size() < 3)
        return;
    if (TwiceArea(polygon) < 0)
        std::reverse(polygon.begin(), polygon.end());
    path.addPolygon(polygon);
    path.closeSubpath();
}

void AddHole(QPainterPath& path, const DrawnHole& hole) {
    const qreal radius = SceneMils(hole.Diameter) / 2;
    if (radius > 0)
        path.addEllipse(ScenePoint(hole.At), radius, radius);
}

}  // namespace zb::ui
