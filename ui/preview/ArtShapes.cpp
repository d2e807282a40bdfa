#include "ui/preview/ArtShapes.h"

#include <QLineF>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "drawing/PadOutline.h"
#include "ui/preview/SceneUnits.h"

namespace zb::ui {

namespace {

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

// Qt's angle (degrees counter-clockwise on the screen) of the side from `from` to `to` turned a
// quarter turn outward of a ring that runs clockwise on the screen.
qreal OutwardAngle(QPointF from, QPointF to) {
    return std::atan2(to.x() - from.x(), to.y() - from.y()) * 180 / std::numbers::pi;
}

// The convex ring `core`, turned to run clockwise on the screen, grown by `radius` on every side:
// its sides moved out, joined by arcs about its corners. A ring of one corner is a circle, one of
// two the round-ended stroke between them.
void AddGrown(QPainterPath& path, QPolygonF core, qreal radius) {
    if (radius <= 0) {
        if (core.size() > 2) {
            if (TwiceArea(core) < 0)
                std::reverse(core.begin(), core.end());
            path.addPolygon(core);
            path.closeSubpath();
        }
        return;
    }
    core.erase(std::unique(core.begin(), core.end()), core.end());
    while (core.size() > 1 && core.front() == core.back())
        core.removeLast();
    if (core.isEmpty())
        return;
    if (TwiceArea(core) < 0)
        std::reverse(core.begin(), core.end());
    if (core.size() == 1) {
        path.addEllipse(core.front(), radius, radius);
        return;
    }
    const qsizetype n = core.size();
    qreal before = OutwardAngle(core[n - 1], core[0]);
    for (qsizetype i = 0; i < n; ++i) {
        const qreal after = OutwardAngle(core[i], core[(i + 1) % n]);
        // Clockwise on the screen from the side before to the side after, less than a full turn.
        qreal sweep = std::fmod(after - before, 360);
        if (sweep > 1e-9)
            sweep -= 360;
        const QPointF& c = core[i];
        const QRectF around(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius);
        if (i == 0)
            path.arcMoveTo(around, before);
        path.arcTo(around, before, sweep);
        before = after;
    }
    path.closeSubpath();
}

}  // namespace

void AddPad(QPainterPath& path, const DrawnPad& pad) {
    if (pad.Width <= 0 || (pad.Shape != PadShape::Round && pad.Front + pad.Back <= 0))
        return;
    const PadOutline outline = OutlineOf(pad);
    QPolygonF core;
    core.reserve(static_cast<qsizetype>(outline.Core.Vertices.size()));
    for (const Vertex& corner : outline.Core.Vertices)
        core << ScenePoint(corner.At);
    AddGrown(path, core, outline.Rounding / static_cast<qreal>(LayoutUnitsPerMil));
}

void AddStroke(QPainterPath& path, const DrawnStroke& stroke) {
    const qreal half = SceneMils(stroke.Width) / 2;
    if (half > 0)
        AddGrown(path, {ScenePoint(stroke.From), ScenePoint(stroke.To)}, half);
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
