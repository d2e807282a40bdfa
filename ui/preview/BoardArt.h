#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "drawing/BoardDrawing.h"

class QPainter;

namespace zb::ui {

// The layers bottom first, in the order they are painted: what lies nearer the top of the board
// covers what lies beneath, the holes go through everything and the outline is drawn last.
inline constexpr std::array<DrawLayer, DrawLayerCount> PaintOrder{
    DrawLayer::BottomSilk, DrawLayer::BottomCopper, DrawLayer::InnerCopper,
    DrawLayer::TopCopper,  DrawLayer::Mask,         DrawLayer::Other,
    DrawLayer::TopSilk,    DrawLayer::Holes,        DrawLayer::Outline,
};

inline constexpr std::size_t LayerIndex(DrawLayer layer) {
    return static_cast<std::size_t>(layer);
}

// Each layer's colour and name as the picture in a file gives them (drawing/LayerStyle.h).
QColor LayerColour(DrawLayer layer);
QString LayerName(DrawLayer layer);
// Inside a board's outlines, beneath every layer: the outline layer's colour, as the picture in
// a file fills a bare board.
inline const QColor BoardColour = LayerColour(DrawLayer::Outline);

// Which layers the preview shows: one bit per layer.
class TShownLayers {
  public:
    static constexpr std::uint32_t All = (1u << DrawLayerCount) - 1;

    TShownLayers() = default;
    explicit TShownLayers(std::uint32_t mask) : mask_(mask & All) {}

    bool Shows(DrawLayer layer) const { return (mask_ >> LayerIndex(layer)) & 1u; }
    void Set(DrawLayer layer, bool shown) {
        const std::uint32_t bit = 1u << LayerIndex(layer);
        mask_ = shown ? mask_ | bit : mask_ & ~bit;
    }
    std::uint32_t Mask() const { return mask_; }

  private:
    std::uint32_t mask_ = All;
};

// A part of a board's drawing: the shapes whose places fall in one cell of a grid over the board,
// so that a view zoomed into the board paints only the cells it shows.
struct TArtTile {
    // Filled pads, traces, areas and drills, every ring turning one way (see ArtShapes.h).
    std::array<QPainterPath, DrawLayerCount> Shapes;
    // Texts apart: their glyphs turn the font's way, which a mirrored text reverses.
    std::array<QPainterPath, DrawLayerCount> Texts;
    QRectF Bounds;
};

// The board drawn at one scale with one set of layers, in square pieces made as they come into
// view and shown by every copy: each copy stands on whole device pixels, so that the pieces fit.
struct TArtRaster {
    static constexpr int Piece = 256;  // pixels to a side
    static constexpr int Margin = 2;   // pixels: the cosmetic outline reaches past the bounds

    qreal ScaleX = 0;
    qreal ScaleY = 0;
    std::uint32_t Layers = 0;
    // By column and row from the art's top left corner less the margin.
    std::map<std::pair<int, int>, QImage> Pieces;

    // A view at another scale shows the pieces it has, scaled, until its scale has held a while.
    qreal WantedX = 0;
    qreal WantedY = 0;
    QElapsedTimer Wanted;    // since the view last changed its scale
    bool Scheduled = false;  // a repaint of the view to come, to make the pieces anew
};

// A board's drawing as Qt paths in scene units (mils, y down), about the copy's own origin: made
// once for every copy of a project and turn, and moved to each copy by its offset.
struct TBoardArt {
    std::vector<TArtTile> Tiles;  // those with a shape
    QPainterPath Outlines;        // the outlines' rings, odd-even: the board inside them
    QRectF Bounds;                // of everything, outlines included
    // The copies' shared picture at the scale and layers they were last painted with; the GUI
    // thread alone paints.
    mutable TArtRaster Raster;
};

std::shared_ptr<const TBoardArt> MakeBoardArt(const BoardDrawing& drawing);

// Paints the board: its dark inside the outlines, then the shown layers' shapes (when detailed)
// of the tiles that meet `exposed` (all for a null rectangle), then the outline.
void PaintArt(QPainter& painter, const TBoardArt& art, const TShownLayers& shown,
              const QRectF& exposed, bool detailed);

}  // namespace zb::ui
