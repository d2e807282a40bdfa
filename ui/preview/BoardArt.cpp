/*
 * Turns a board drawing into preview art, per-layer fill paths split over a grid of tiles plus the
 * board outlines, and paints that art. MakeBoardArt first builds TTiles, whose grid side comes
 * from the number of shapes and whose box spans one anchor point per shape. It then adds each
 * shape to the tile that its anchor falls in, with texts kept in separate paths through
 * TTextMaker. Take keeps only the tiles that got a shape. PaintArt fills the outlines, then paints
 * the shown layers over the tiles in view, and draws the outline last.
 */
#include "ui/preview/BoardArt.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>

#include "drawing/LayerStyle.h"
#include "ui/FormStyle.h"
#include "ui/preview/ArtShapes.h"
#include "ui/preview/SceneUnits.h"

namespace zb::ui {

namespace {

// Glyphs are made large and scaled down, so that small texts keep their shapes.
constexpr int GlyphPixels = 100;
// Shapes to a tile, about: Qt fills a path of many shapes far more slowly than the same shapes in
// small compact paths, and a tile in view is painted whole.
constexpr double TileShapes = 32;
// At most 64 × 64 = 4096 tiles.
constexpr int MaxCells = 64;  // to a side

// The font's glyphs stretched to the text's height (of a capital) and to the width the drawing
// gives its bytes, so that a text stays inside the drawing's bounds whatever the font. Each byte's
// glyph is made once: asking the font for outlines is what takes the time.
class TTextMaker {
  public:
    TTextMaker() : font_(FormFont()) {
        font_.setPixelSize(GlyphPixels);
        const QFontMetricsF metrics(font_);
        // Some fonts report no capital height; then 0.7 of the ascent stands in for it.
        capital_ = metrics.capHeight() > 0 ? metrics.capHeight() : metrics.ascent() * 0.7;
    }

    void Add(QPainterPath& path, const DrawnText& text) {
        if (text.Text.empty() || text.Height <= 0)
            return;
        qreal advance = 0;
        for (const char byte : text.Text)
            advance += GlyphOf(byte).Advance;
        const qreal height = SceneMils(text.Height);
        const qreal scaleY = height / capital_;
        // Stretches the whole text to TextAdvance × height for each byte, whatever the font's own
        // advances; if every glyph has zero advance, the horizontal scale falls back to the
        // vertical one.
        const qreal scaleX =
            advance > 0 ? TextAdvance * height * static_cast<qreal>(text.Text.size()) / advance
                        : scaleY;
        QTransform place;
        const QPointF at = ScenePoint(text.At);
        place.translate(at.x(), at.y());
        // QTransform's positive angle turns clockwise on a y-down screen, so the negation makes
        // the drawing's angle turn counter-clockwise.
        place.rotate(-text.Angle);
        // Applied to the points before the rotation, so a mirrored text is flipped about the
        // vertical line through its own anchor and then turned.
        if (text.Mirrored)
            place.scale(-1, 1);
        place.scale(scaleX, scaleY);
        for (const char byte : text.Text) {
            const TGlyph& glyph = GlyphOf(byte);
            if (!glyph.Path.isEmpty())
                path.addPath(place.map(glyph.Path));
            // Moves in the glyph's own units because place is already scaled, so every byte is
            // placed after the one before it.
            place.translate(glyph.Advance, 0);
        }
    }

  private:
    struct TGlyph {
        QPainterPath Path;  // from the start of its base line
        qreal Advance = 0;
        bool Made = false;
    };

    const TGlyph& GlyphOf(char byte) {
        // The cast keeps bytes above 127 at indexes 128..255 instead of negative ones.
        TGlyph& glyph = glyphs_[static_cast<unsigned char>(byte)];
        if (!glyph.Made) {
            const QString string(QChar::fromLatin1(byte));
            glyph.Path.addText(0, 0, font_, string);
            glyph.Advance = QFontMetricsF(font_).horizontalAdvance(string);
            glyph.Made = true;
        }
        return glyph;
    }

    QFont font_;
    qreal capital_ = 1;
    std::array<TGlyph, 256> glyphs_;
};

// Where each shape is put in the grid over the places of the drawing's shapes.
class TTiles {
  public:
    explicit TTiles(const BoardDrawing& drawing) {
        const std::size_t shapes = drawing.Pads.size() + drawing.Strokes.size() +
                                   drawing.Holes.size() + drawing.Texts.size() +
                                   drawing.Areas.size();
        // For example, 10000 shapes give sqrt(312.5) ≈ 17.7, truncated to 17 cells to a side,
        // which is 289 tiles of about 35 shapes each; an empty drawing gets one tile.
        cells_ = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(shapes) / TileShapes)),
                            1, MaxCells);
        tiles_.resize(static_cast<std::size_t>(cells_ * cells_));
        // Each shape adds only its anchor point (a stroke's From, an area's first corner), which
        // is the same point that At is later asked about.
        for (const DrawnPad& pad : drawing.Pads)
            Include(pad.At);
        for (const DrawnStroke& stroke : drawing.Strokes)
            Include(stroke.From);
        for (const DrawnHole& hole : drawing.Holes)
            Include(hole.At);
        for (const DrawnText& text : drawing.Texts)
            Include(text.At);
        for (const DrawnArea& area : drawing.Areas) {
            if (!area.Ring.Vertices.empty())
                Include(area.Ring.Vertices.front().At);
        }
    }

    TArtTile& At(const Point& place) {
        const auto cell = [this](Length at, Length low, Length high) {
            // A box that is flat along this axis puts every shape in the first cell.
            if (high <= low)
                return 0;
            const double share = static_cast<double>(at - low) / static_cast<double>(high - low);
            // For example, with 4 cells and a range of 0..1000, a place at 600 gives 2.4 and so
            // cell 2; a place at 1000 gives 4, which is clamped to 3.
            return std::clamp(static_cast<int>(share * cells_), 0, cells_ - 1);
        };
        // Tiles are stored row by row: the y cell selects the row.
        return tiles_[static_cast<std::size_t>(cell(place.Y, box_.MinY, box_.MaxY) * cells_ +
                                               cell(place.X, box_.MinX, box_.MaxX))];
    }

    // The tiles with a shape, each with its bounds.
    std::vector<TArtTile> Take() {
        std::vector<TArtTile> kept;
        for (TArtTile& tile : tiles_) {
            for (std::size_t i = 0; i < DrawLayerCount; ++i)
                tile.Bounds |= tile.Shapes[i].controlPointRect() | tile.Texts[i].controlPointRect();
            // An empty path gives a null rectangle, so a tile with no shape on any layer keeps
            // null bounds and is left out.
            if (!tile.Bounds.isNull())
                kept.push_back(std::move(tile));
        }
        return kept;
    }

  private:
    void Include(const Point& place) { box_.Include(place); }

    Box box_;
    int cells_ = 1;
    std::vector<TArtTile> tiles_;
};

}  // namespace

QColor LayerColour(DrawLayer layer) {
    QColor colour = QColor::fromRgb(StyleOf(layer).Colour);
    // See-through here: the copper the mask bares shows beneath it.
    if (layer == DrawLayer::Mask)
        colour.setAlpha(0x70);
    return colour;
}

QString LayerName(DrawLayer layer) {
    return QString::fromLatin1(StyleOf(layer).Name);
}

std::shared_ptr<const TBoardArt> MakeBoardArt(const BoardDrawing& drawing) {
    TTiles tiles(drawing);
    const auto shapes = [&](const Point& place, DrawLayer layer) -> QPainterPath& {
        QPainterPath& path = tiles.At(place).Shapes[LayerIndex(layer)];
        // Winding fill keeps overlapping clockwise rings filled, where the default odd-even fill
        // would cut holes where they cross.
        path.setFillRule(Qt::WindingFill);
        return path;
    };
    for (const DrawnArea& area : drawing.Areas) {
        if (!area.Ring.Vertices.empty())
            AddArea(shapes(area.Ring.Vertices.front().At, area.Layer), area.Ring);
    }
    for (const DrawnStroke& stroke : drawing.Strokes)
        AddStroke(shapes(stroke.From, stroke.Layer), stroke);
    for (const DrawnPad& pad : drawing.Pads)
        AddPad(shapes(pad.At, pad.Layer), pad);
    // Holes always go to the Holes layer, whatever the drawing gives.
    for (const DrawnHole& hole : drawing.Holes)
        AddHole(shapes(hole.At, DrawLayer::Holes), hole);
    TTextMaker texts;
    for (const DrawnText& text : drawing.Texts) {
        QPainterPath& path = tiles.At(text.At).Texts[LayerIndex(text.Layer)];
        path.setFillRule(Qt::WindingFill);
        texts.Add(path, text);
    }

    auto art = std::make_shared<TBoardArt>();
    for (const Contour& outline : drawing.Outlines) {
        art->Outlines.addPolygon(ScenePolygon(outline));
        art->Outlines.closeSubpath();
    }
    art->Tiles = tiles.Take();
    // Covers the drawing's own bounds, the outlines and every kept tile, so that art reaching past
    // the drawing's bounds is still included.
    art->Bounds = SceneRect(drawing.Bounds) | art->Outlines.controlPointRect();
    for (const TArtTile& tile : art->Tiles)
        art->Bounds |= tile.Bounds;
    return art;
}

void PaintArt(QPainter& painter, const TBoardArt& art, const TShownLayers& shown,
              const QRectF& exposed, bool detailed) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(BoardColour);
    // The board is filled first, beneath every layer, and it is filled even when detailed is
    // false.
    painter.drawPath(art.Outlines);
    if (detailed) {
        std::vector<const TArtTile*> tiles;
        for (const TArtTile& tile : art.Tiles) {
            // A null exposed rectangle means that every tile is painted.
            if (exposed.isNull() || tile.Bounds.intersects(exposed))
                tiles.push_back(&tile);
        }
        // The layers form the outer loop so that each layer covers the earlier ones across all
        // tiles, not only within one tile.
        for (const DrawLayer layer : PaintOrder) {
            if (!shown.Shows(layer))
                continue;
            painter.setBrush(LayerColour(layer));
            for (const TArtTile* tile : tiles) {
                for (const QPainterPath* path :
                     {&tile->Shapes[LayerIndex(layer)], &tile->Texts[LayerIndex(layer)]}) {
                    if (!path->isEmpty())
                        painter.drawPath(*path);
                }
            }
        }
    }
    // Drawn after the fill and the layers, so the outline lies on top of them.
    if (shown.Shows(DrawLayer::Outline)) {
        painter.setPen(CosmeticPen(LayerColour(DrawLayer::Outline), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(art.Outlines);
    }
}

}  // namespace zb::ui
