/*
 * Puts a panel plan into a graphics scene: the fab panel's pieces if there are any, the panel's
 * dashed box, and for each planned board its drawing with a TBoardItem above it. Drawings are
 * turned into art once per drawing, in parallel, through a TArtCache. Every copy of a drawing gets
 * its own TBoardArtItem, moved to the board's offset but sharing that art and one TShownLayers.
 * TBoardItem paints a board's box and outlines when the board has no drawing, and always paints
 * its two names, on dark plates when they lie over a drawing.
 */
#include "ui/preview/PanelScene.h"

#include <QFontMetricsF>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QPainter>
#include <algorithm>

#include "geometry/Contour.h"
#include "geometry/Length.h"
#include "ui/FormStyle.h"
#include "ui/TextCodec.h"
#include "ui/preview/BoardArtItem.h"
#include "ui/preview/BoardLabels.h"
#include "ui/preview/FabScene.h"

namespace zb::ui {

namespace {

const QColor BoxFill(0xe8, 0xf4, 0xe8);
const QColor BoxStroke(0x66, 0xaa, 0x66);
const QColor ExtraFill(0xe8, 0xec, 0xf8);
const QColor ExtraStroke(0x66, 0x66, 0xaa);
const QColor OutlineStroke(0x00, 0x66, 0x33);
const QColor PanelStroke(0x88, 0x88, 0x88);
// Names over a board's dark drawing.
const QColor DrawnName(0xff, 0xff, 0xff);
const QColor DrawnExtraName(0xb4, 0xcc, 0xff);
const QColor NamePlate(0x00, 0x00, 0x00, 0x90);
// A copy's drawing between the panel's dashed box (-1) and the names (0).
constexpr qreal ArtZ = -0.5;

// Over a board's drawing a name stands on a dark plate, apart from the silkscreen's texts.
void DrawName(QPainter& painter, const QFont& font, const QString& text, QPointF baseline,
              const QRectF& plate, const QColor& colour, bool plated) {
    if (plated) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(NamePlate);
        painter.drawRect(plate);
    }
    painter.setPen(colour);
    painter.setFont(font);
    painter.drawText(baseline, text);
}

}  // namespace

// filled_ is cleared for a drawn board, and paint draws no box for a drawn board in any case.
TBoardItem::TBoardItem(const PlannedBoard& board, bool filled, bool drawn)
    : extra_(board.Extra),
      filled_(filled && !drawn),
      drawn_(drawn),
      box_(SceneRect(board.Bounds)),
      prefix_(FromBytes(board.Prefix())),
      // A copy added by filling says so, also where its colours are hard to tell apart.
      fileName_(FromBytes(FileNameOf(board.Path)) +
                (board.Extra ? QStringLiteral(" (extra)") : QString())) {
    for (const Contour& outline : board.Outlines)
        outlines_.push_back(ScenePolygon(outline));
    // The same label sizes as the picture's.
    const BoardLabelSizes sizes = LabelSizesOf(board.Bounds);
    labels_ = LayOutBoardLabels(box_, prefix_, fileName_, static_cast<int>(sizes.Prefix),
                                static_cast<int>(sizes.File));

    // The item's extent takes in the outlines and both names as well as the box, since a name's
    // ink or an outline may reach past the box.
    bounds_ = box_;
    for (const QPolygonF& polygon : outlines_) {
        bounds_ |= polygon.boundingRect();
    }
    bounds_ |= labels_.PrefixRect;
    bounds_ |= labels_.FileRect;
}

void TBoardItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    // A drawn board shows its own outline, on the layer the user may hide.
    if (!drawn_) {
        painter->setPen(CosmeticPen(extra_ ? ExtraStroke : BoxStroke, 1));
        painter->setBrush(!filled_ ? QBrush(Qt::NoBrush) : extra_ ? ExtraFill : BoxFill);
        painter->drawRect(box_);
        painter->setPen(CosmeticPen(OutlineStroke, 2));
        painter->setBrush(Qt::NoBrush);
        for (const QPolygonF& polygon : outlines_) {
            painter->drawPolygon(polygon);
        }
    }
    // Black on the light box; over a drawing, white, or light blue for an extra copy.
    const QColor colour = !drawn_ ? QColor(Qt::black) : extra_ ? DrawnExtraName : DrawnName;
    DrawName(*painter, labels_.PrefixFont, prefix_, labels_.PrefixBaseline, labels_.PrefixRect,
             colour, drawn_);
    DrawName(*painter, labels_.FileFont, fileName_, labels_.FileBaseline, labels_.FileRect, colour,
             drawn_);
}

void DrawPanel(QGraphicsScene& scene, const PanelPlan& plan, const FabPanel* fab,
               std::shared_ptr<const TShownLayers> shown) {
    if (fab != nullptr)
        DrawFabPanel(scene, *fab);
    if (!plan.Panel.Empty()) {
        QPen dashed = CosmeticPen(PanelStroke, 1);
        dashed.setDashPattern({10, 5});
        QGraphicsRectItem* panel = scene.addRect(SceneRect(plan.Panel), dashed);
        panel->setZValue(-1);
    }
    // A default TShownLayers shows every layer.
    if (!shown)
        shown = std::make_shared<const TShownLayers>();
    // Null drawings go into the list too, and MakeAll skips them; after MakeAll, Of only looks up
    // the art MakeAll made.
    TArtCache arts;
    std::vector<std::shared_ptr<const BoardDrawing>> drawings;
    for (const PlannedBoard& board : plan.Boards)
        drawings.push_back(board.Drawing);
    arts.MakeAll(drawings);
    for (const PlannedBoard& board : plan.Boards) {
        if (board.Drawing) {
            auto* art = new TBoardArtItem(arts.Of(board.Drawing), shown);
            art->setPos(ScenePoint(board.Offset));
            art->setZValue(ArtZ);
            scene.addItem(art);
        }
        // The names' item keeps z 0, above the drawing at ArtZ; its box is filled only when no fab
        // panel lies beneath it.
        scene.addItem(new TBoardItem(board, fab == nullptr, board.Drawing != nullptr));
    }
}

// For a board with prefix P and file name f, this gives "Does not fit: P f".
QString LeftOverText(const LeftOverBoard& board) {
    return QStringLiteral("Does not fit: ") + FromBytes(board.Prefix()) + QLatin1Char(' ') +
           FromBytes(FileNameOf(board.Path));
}

}  // namespace zb::ui
