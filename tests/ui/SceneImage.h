/*
 * Renders a QGraphicsScene into an RGB32 image the way the view shows it, so tests can read
 * colours at layout points. The constructor fills the image white and draws the scene rectangle
 * `source` into it, at a size of source times `scale`, rounded. Pixel turns a layout point into
 * scene coordinates through ScenePoint, moves it by the source's top-left and scales it. At, Count
 * and CountIf all read that one image, made once in the constructor. MilLength and Mils turn mil
 * values into layout units, rounded to the nearest whole unit.
 */
#pragma once

#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <functional>

#include "geometry/Length.h"
#include "ui/preview/PanelScene.h"

namespace zb::ui::test {

// std::llround rounds halves away from zero, so a half unit from either sign goes outward rather
// than toward zero.
inline Length MilLength(double mils) {
    return std::llround(mils * LayoutUnitsPerMil);
}
inline Point Mils(double x, double y) {
    return {std::llround(x * LayoutUnitsPerMil), std::llround(y * LayoutUnitsPerMil)};
}

// A scene drawn as the view draws it, `source` (scene mils) at `scale` pixels per mil over the
// view's white, and probed at layout points.
class TSceneImage {
  public:
    TSceneImage(QGraphicsScene& scene, const QRectF& source, qreal scale)
        : source_(source),
          scale_(scale),
          image_(static_cast<int>(std::lround(source.width() * scale)),
                 static_cast<int>(std::lround(source.height() * scale)), QImage::Format_RGB32) {
        image_.fill(Qt::white);
        QPainter painter(&image_);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        // IgnoreAspectRatio stretches the source over the whole image, so rounding the size cannot
        // leave a white margin that would be read as background.
        scene.render(&painter, QRectF(image_.rect()), source, Qt::IgnoreAspectRatio);
    }

    QPoint Pixel(const Point& layout) const {
        const QPointF at = (ScenePoint(layout) - source_.topLeft()) * scale_;
        // floor, not a cast, so a point just left of or above the source gives pixel -1 rather
        // than 0, and it falls outside the image instead of landing on its first column or row.
        return {static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y()))};
    }
    QColor At(const Point& layout) const { return image_.pixelColor(Pixel(layout)); }

    // The pixels of exactly this colour, and those of them inside a layout box.
    int Count(const QColor& colour, const Box& inside = {}) const {
        // The top-left corner comes from the box's MinX and MaxY, so MaxY is taken as the top edge
        // in the image. Both corners are inclusive, and an empty box counts the whole image.
        const QRect area = inside.Empty() ? image_.rect()
                                          : QRect(Pixel({inside.MinX, inside.MaxY}),
                                                  Pixel({inside.MaxX, inside.MinY}));
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x)
                count += image_.valid(x, y) && image_.pixelColor(x, y) == colour;
        }
        return count;
    }
    // This always scans the whole image, whatever is being tested.
    int CountIf(const std::function<bool(const QColor&)>& test) const {
        int count = 0;
        for (int y = 0; y < image_.height(); ++y) {
            for (int x = 0; x < image_.width(); ++x)
                count += test(image_.pixelColor(x, y));
        }
        return count;
    }
    const QImage& Image() const { return image_; }

  private:
    QRectF source_;
    qreal scale_;
    QImage image_;
};

}  // namespace zb::ui::test
