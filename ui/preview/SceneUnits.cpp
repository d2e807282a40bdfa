/*
 * Converts layout geometry into the preview scene's coordinates, mils with y negated, and makes
 * the cosmetic pens and label fonts that the preview items draw with.
 */
#include "ui/preview/SceneUnits.h"

#include "ui/FormStyle.h"

namespace zb::ui {

qreal SceneMils(Length units) {
    return static_cast<qreal>(units) / static_cast<qreal>(LayoutUnitsPerMil);
}

QPen CosmeticPen(const QColor& colour, qreal width) {
    QPen pen(colour, width);
    pen.setCosmetic(true);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

QFont LabelFont(int pixelSize) {
    QFont font = FormFont();
    font.setPixelSize(pixelSize);
    return font;
}

QPolygonF ScenePolygon(const Contour& contour) {
    QPolygonF polygon;
    for (const Point& corner : Flattened(contour, ScreenArcTolerance))
        polygon << ScenePoint(corner);
    return polygon;
}

QPointF ScenePoint(const Point& point) {
    return {SceneMils(point.X), -SceneMils(point.Y)};
}

// An empty box gives a null rect; otherwise the layout's top edge MaxY becomes the scene's top, so
// x 0..1000, y 0..500 mils gives (0, -500) to (1000, 0).
QRectF SceneRect(const Box& box) {
    if (box.Empty()) {
        return {};
    }
    return QRectF(ScenePoint({box.MinX, box.MaxY}), ScenePoint({box.MaxX, box.MinY}));
}

}  // namespace zb::ui
