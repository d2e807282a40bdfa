#include "ui/preview/BoardArtItem.h"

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

using TPieceKey = std::pair<int, int>;
constexpr int Piece = TArtRaster::Piece;
constexpr int Margin = TArtRaster::Margin;
// How long a view's scale must hold before the boards' pieces are made anew at it: wheel notches
// come faster than a dense board draws.
constexpr int SettleMilliseconds = 150;
// Pieces an art keeps beyond those in view, for views dragged back and forth (16 MB).
constexpr std::size_t KeptPieces = 64;

int PieceOf(int pixel) {
    return pixel >= 0 ? pixel / Piece : -((Piece - 1 - pixel) / Piece);
}

// One picture pixel to one device pixel at `at`, so that it is copied rather than resampled: the
// world transform that, followed by what lies between world and device (the pixel ratio, the
// view's place in its window), moves the picture there and no more.
void DrawUnscaled(QPainter& painter, const QTransform& device, QPoint at, const QImage& image) {
    const QTransform beyondWorld = painter.worldTransform().inverted() * device;
    painter.save();
    painter.setWorldTransform(QTransform::fromTranslate(at.x(), at.y()) * beyondWorld.inverted());
    painter.drawImage(QPointF(0, 0), image);
    painter.restore();
}

QImage MakePiece(const TBoardArt& art, const TShownLayers& shown, TPieceKey key,
                 QPainter::RenderHints hints) {
    QImage image(Piece, Piece, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(hints);
    painter.translate(Margin - key.first * Piece, Margin - key.second * Piece);
    painter.scale(art.Raster.ScaleX, art.Raster.ScaleY);
    painter.translate(-art.Bounds.topLeft());
    // The piece's part of the art, a pixel more for the edges' smoothing: its tiles only.
    const QRectF area =
        painter.transform().inverted().mapRect(QRectF(image.rect()).adjusted(-1, -1, 1, 1));
    PaintArt(painter, art, shown, area, true);
    return image;
}

// While a view zooms, the pieces it has are the ones to show; a repaint once the scale has held
// makes them anew.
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

// The pieces made at the last scale, scaled to where the painter's scale puts them.
void DrawScaled(QPainter& painter, const TBoardArt& art) {
    const TArtRaster& raster = art.Raster;
    const QPointF origin =
        art.Bounds.topLeft() - QPointF(Margin / raster.ScaleX, Margin / raster.ScaleY);
    const QSizeF size(Piece / raster.ScaleX, Piece / raster.ScaleY);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const auto& [key, image] : raster.Pieces) {
        const QPointF at(key.first * size.width(), key.second * size.height());
        painter.drawImage(QRectF(origin + at, size), image);
    }
    painter.restore();
}

}  // namespace

TBoardArtItem::TBoardArtItem(std::shared_ptr<const TBoardArt> art,
                             std::shared_ptr<const TShownLayers> shown)
    : art_(std::move(art)), shown_(std::move(shown)) {
    // The exposed rectangle, for making and painting only what is in view.
    setFlag(ItemUsesExtendedStyleOption);
}

void TBoardArtItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
                          QWidget* widget) {
    const QTransform device = painter->deviceTransform();
    const QRectF& bounds = art_->Bounds;
    const qreal pixels = std::max(bounds.width(), bounds.height()) *
                         QStyleOptionGraphicsItem::levelOfDetailFromTransform(device);
    // A scene drawn into a picture exposes every item whole, but clips to the picture.
    QRectF exposed = option->exposedRect.isNull() ? bounds : option->exposedRect;
    if (painter->hasClipping())
        exposed &= painter->clipBoundingRect();
    if (pixels < DetailPixels) {
        PaintArt(*painter, *art_, *shown_, exposed, false);
        return;
    }
    // Only moved and scaled, as the preview's view and its pictures draw the scene.
    if (device.type() <= QTransform::TxScale && device.m11() > 0 && device.m22() > 0) {
        PaintPieces(*painter, device, exposed, widget);
        return;
    }
    PaintArt(*painter, *art_, *shown_, exposed, true);
}

void TBoardArtItem::PaintPieces(QPainter& painter, const QTransform& device, const QRectF& exposed,
                                QWidget* view) const {
    TArtRaster& raster = art_->Raster;
    const qreal scaleX = device.m11(), scaleY = device.m22();
    const bool sameLayers = raster.Layers == shown_->Mask();
    const bool sameScale = raster.ScaleX == scaleX && raster.ScaleY == scaleY;
    // A picture for a file, not a view, is made at once at its scale.
    if (sameLayers && !sameScale && !raster.Pieces.empty() && view != nullptr &&
        ShowScaledFirst(art_, scaleX, scaleY, view)) {
        DrawScaled(painter, *art_);
        return;
    }
    if (!sameLayers || !sameScale) {
        raster.Pieces.clear();
        raster.ScaleX = scaleX;
        raster.ScaleY = scaleY;
        raster.Layers = shown_->Mask();
    }
    const QPointF corner = device.map(art_->Bounds.topLeft());
    const QPoint origin(static_cast<int>(std::lround(corner.x())) - Margin,
                        static_cast<int>(std::lround(corner.y())) - Margin);
    const int width = static_cast<int>(std::ceil(art_->Bounds.width() * scaleX)) + 2 * Margin;
    const int height = static_cast<int>(std::ceil(art_->Bounds.height() * scaleY)) + 2 * Margin;
    const QRect seen = device.mapRect(exposed).toAlignedRect().translated(-origin);
    std::vector<TPieceKey> inView;
    for (int row = std::max(0, PieceOf(seen.top()));
         row <= std::min((height - 1) / Piece, PieceOf(seen.bottom())); ++row) {
        for (int column = std::max(0, PieceOf(seen.left()));
             column <= std::min((width - 1) / Piece, PieceOf(seen.right())); ++column)
            inView.emplace_back(column, row);
    }
    if (raster.Pieces.size() + inView.size() > KeptPieces) {
        std::erase_if(raster.Pieces, [&](const auto& piece) {
            return std::find(inView.begin(), inView.end(), piece.first) == inView.end();
        });
    }
    for (const TPieceKey& key : inView) {
        auto found = raster.Pieces.find(key);
        if (found == raster.Pieces.end())
            found =
                raster.Pieces.emplace(key, MakePiece(*art_, *shown_, key, painter.renderHints()))
                    .first;
        DrawUnscaled(painter, device, origin + QPoint(key.first * Piece, key.second * Piece),
                     found->second);
    }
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
