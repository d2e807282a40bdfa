#include "BoardArtItem.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

namespace zb::ui {

namespace {

// How long a view's scale must hold before the boards' pictures are drawn anew at it: wheel
// notches come faster than a dense board draws.
constexpr int SettleMilliseconds = 150;

void MakeRaster(const TBoardArt& art, const TShownLayers& shown, qreal scaleX, qreal scaleY,
                QPainter::RenderHints hints) {
    TArtRaster& raster = art.Raster;
    constexpr int Margin = TArtRaster::Margin;
    raster.Image = QImage(static_cast<int>(std::ceil(art.Bounds.width() * scaleX)) + 2 * Margin,
                          static_cast<int>(std::ceil(art.Bounds.height() * scaleY)) + 2 * Margin,
                          QImage::Format_ARGB32_Premultiplied);
    raster.Image.fill(Qt::transparent);
    QPainter painter(&raster.Image);
    painter.setRenderHints(hints);
    painter.translate(Margin, Margin);
    painter.scale(scaleX, scaleY);
    painter.translate(-art.Bounds.topLeft());
    PaintArt(painter, art, shown, QRectF(), true);
    raster.ScaleX = scaleX;
    raster.ScaleY = scaleY;
    raster.Layers = shown.Mask();
}

// While a view zooms, the picture it has is the one to show; a repaint once the scale has held
// draws it anew.
bool ShowScaledFirst(const std::shared_ptr<const TBoardArt>& art, qreal scaleX, qreal scaleY,
                     QWidget* view) {
    TArtRaster& raster = art->Raster;
    if (raster.WantedX != scaleX || raster.WantedY != scaleY) {
        raster.WantedX = scaleX;
        raster.WantedY = scaleY;
        raster.Wanted.start();
    }
    if (raster.Wanted.elapsed() >= SettleMilliseconds)
        return false;
    if (!raster.Scheduled) {
        raster.Scheduled = true;
        QTimer::singleShot(SettleMilliseconds, view, [art, view] {
            art->Raster.Scheduled = false;
            view->update();
        });
    }
    return true;
}

}  // namespace

TBoardArtItem::TBoardArtItem(std::shared_ptr<const TBoardArt> art,
                             std::shared_ptr<const TShownLayers> shown)
    : art_(std::move(art)), shown_(std::move(shown)) {
    // The exposed rectangle, for painting only the tiles in view.
    setFlag(ItemUsesExtendedStyleOption);
}

void TBoardArtItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
                          QWidget* widget) {
    const QTransform device = painter->deviceTransform();
    const QRectF& bounds = art_->Bounds;
    const qreal pixels = std::max(bounds.width(), bounds.height()) *
                         QStyleOptionGraphicsItem::levelOfDetailFromTransform(device);
    if (pixels < DetailPixels) {
        PaintArt(*painter, *art_, *shown_, option->exposedRect, false);
        return;
    }
    // Only moved and scaled, as the preview's view and its pictures draw the scene.
    const bool upright =
        device.type() <= QTransform::TxScale && device.m11() > 0 && device.m22() > 0;
    if (upright && bounds.width() * device.m11() * bounds.height() * device.m22() <= RasterPixels) {
        PaintRaster(*painter, device, widget);
        return;
    }
    PaintArt(*painter, *art_, *shown_, option->exposedRect, true);
}

void TBoardArtItem::PaintRaster(QPainter& painter, const QTransform& device, QWidget* view) const {
    const TArtRaster& raster = art_->Raster;
    const qreal scaleX = device.m11(), scaleY = device.m22();
    const bool current = !raster.Image.isNull() && raster.Layers == shown_->Mask();
    if (current && (raster.ScaleX != scaleX || raster.ScaleY != scaleY)) {
        // A picture for a file, not a view, is drawn at once at its scale.
        if (view != nullptr && ShowScaledFirst(art_, scaleX, scaleY, view)) {
            const QPointF margin(TArtRaster::Margin / raster.ScaleX,
                                 TArtRaster::Margin / raster.ScaleY);
            const QSizeF size(raster.Image.width() / raster.ScaleX,
                              raster.Image.height() / raster.ScaleY);
            painter.save();
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRectF(art_->Bounds.topLeft() - margin, size), raster.Image);
            painter.restore();
            return;
        }
        MakeRaster(*art_, *shown_, scaleX, scaleY, painter.renderHints());
    } else if (!current) {
        MakeRaster(*art_, *shown_, scaleX, scaleY, painter.renderHints());
    }
    const QPointF corner = device.map(art_->Bounds.topLeft());
    const QPoint at(static_cast<int>(std::lround(corner.x())) - TArtRaster::Margin,
                    static_cast<int>(std::lround(corner.y())) - TArtRaster::Margin);
    // One picture pixel to one device pixel, so that it is copied rather than resampled: the world
    // transform that, followed by what lies between world and device (the pixel ratio, the
    // view's place in its window), moves the picture to `at` and no more.
    const QTransform beyondWorld = painter.worldTransform().inverted() * device;
    painter.save();
    painter.setWorldTransform(QTransform::fromTranslate(at.x(), at.y()) * beyondWorld.inverted());
    painter.drawImage(QPointF(0, 0), raster.Image);
    painter.restore();
}

void TArtCache::MakeAll(const std::vector<std::shared_ptr<const BoardDrawing>>& drawings) {
    std::vector<const BoardDrawing*> todo;
    for (const std::shared_ptr<const BoardDrawing>& drawing : drawings) {
        if (drawing && !made_.contains(drawing.get())) {
            made_[drawing.get()];
            todo.push_back(drawing.get());
        }
    }
    std::vector<std::shared_ptr<const TBoardArt>> arts(todo.size());
    std::atomic<std::size_t> next = 0;
    std::exception_ptr failure;
    std::mutex failing;
    const auto work = [&] {
        for (std::size_t i = next++; i < todo.size(); i = next++) {
            try {
                arts[i] = MakeBoardArt(*todo[i]);
            } catch (...) {
                const std::lock_guard lock(failing);
                failure = std::current_exception();
            }
        }
    };
    {
        const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
        std::vector<std::jthread> helpers;
        for (std::size_t i = 1; i < std::min(cores, todo.size()); ++i)
            helpers.emplace_back(work);
        work();
    }
    if (failure)
        std::rethrow_exception(failure);
    for (std::size_t i = 0; i < todo.size(); ++i)
        made_[todo[i]] = arts[i];
}

std::shared_ptr<const TBoardArt> TArtCache::Of(const std::shared_ptr<const BoardDrawing>& drawing) {
    std::shared_ptr<const TBoardArt>& art = made_[drawing.get()];
    if (!art)
        art = MakeBoardArt(*drawing);
    return art;
}

}  // namespace zb::ui
