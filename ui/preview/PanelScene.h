#pragma once

#include <QFont>
#include <QGraphicsItem>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <memory>
#include <vector>

#include "combine/PanelPlan.h"
#include "ui/preview/BoardLabels.h"
#include "ui/preview/SceneUnits.h"

class QGraphicsScene;

namespace zb {
struct FabPanel;
}

namespace zb::ui {

class TShownLayers;

// One board of the plan, drawn as the command line's picture draws it: the light green box, the
// outlines, the prefix and under it the file name, centred in the box. On a fab panel the box is
// not filled: the panel's substrate shows through, and the routed gap where the outline is not
// its box. Over a board's drawing only the names are drawn, light on dark.
class TBoardItem : public QGraphicsItem {
  public:
    static constexpr int Type = UserType + 1;

    explicit TBoardItem(const PlannedBoard& board, bool filled = true, bool drawn = false);

    int type() const override { return Type; }
    QRectF boundingRect() const override { return bounds_; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    const QString& Prefix() const { return prefix_; }
    const QString& FileName() const { return fileName_; }
    const QRectF& Box() const { return box_; }
    const std::vector<QPolygonF>& Outlines() const { return outlines_; }
    bool Extra() const { return extra_; }
    bool Filled() const { return filled_; }
    bool Drawn() const { return drawn_; }
    const TBoardLabels& Labels() const { return labels_; }

  private:
    bool extra_;
    bool filled_;
    bool drawn_;
    QRectF box_;
    std::vector<QPolygonF> outlines_;
    QString prefix_;
    QString fileName_;
    TBoardLabels labels_;
    QRectF bounds_;
};

// The line under the panel that names a copy left over: "Does not fit: E_ board.zbd".
QString LeftOverText(const LeftOverBoard& board);

// Fills an empty scene with the panel's dashed box, one TBoardItem per board (extra copies in a
// second colour) and, under the panel, a line for each copy that does not fit. A fab panel is
// drawn beneath the boards (see DrawFabPanel). A board with a drawing gets a TBoardArtItem
// beneath its names, painting the layers `shown` holds (all without it) as it changes.
void DrawPanel(QGraphicsScene& scene, const PanelPlan& plan, const FabPanel* fab = nullptr,
               std::shared_ptr<const TShownLayers> shown = {});

}  // namespace zb::ui
