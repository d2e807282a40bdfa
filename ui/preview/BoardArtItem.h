#pragma once

#include <QGraphicsItem>
#include <memory>
#include <unordered_map>
#include <vector>

#include "ui/preview/BoardArt.h"

namespace zb::ui {

// One copy's drawing: the art its project and turn share with the other copies, moved to the
// copy's offset by the item's position. A board only a few pixels across on the screen is its
// outline only; otherwise the copy shows the pieces of the art's picture at the view's scale that
// are in view, made once for all copies (see TArtRaster).
class TBoardArtItem : public QGraphicsItem {
  public:
    static constexpr int Type = UserType + 2;
    // Below this many pixels across, a board is drawn as its outline.
    static constexpr qreal DetailPixels = 6;

    TBoardArtItem(std::shared_ptr<const TBoardArt> art, std::shared_ptr<const TShownLayers> shown);

    int type() const override { return Type; }
    QRectF boundingRect() const override { return art_->Bounds; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    const std::shared_ptr<const TBoardArt>& Art() const { return art_; }

  private:
    // Draws the pieces of the shared picture in `exposed` where the painter puts the item, to the
    // nearest device pixel. In a view, after a change of scale, the pieces it has are shown
    // scaled for a moment.
    void PaintPieces(QPainter& painter, const QTransform& device, const QRectF& exposed,
                     QWidget* view) const;

    std::shared_ptr<const TBoardArt> art_;
    std::shared_ptr<const TShownLayers> shown_;
};

// Makes each drawing's art once, however many copies share the drawing.
class TArtCache {
  public:
    // Makes the arts of the drawings not made yet, on every core: a panel of several dense
    // projects opens sooner.
    void MakeAll(const std::vector<std::shared_ptr<const BoardDrawing>>& drawings);
    std::shared_ptr<const TBoardArt> Of(const std::shared_ptr<const BoardDrawing>& drawing);

  private:
    std::unordered_map<const BoardDrawing*, std::shared_ptr<const TBoardArt>> made_;
};

}  // namespace zb::ui
