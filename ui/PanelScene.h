#pragma once

#include <QGraphicsItem>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <vector>

#include "combine/PanelPlan.h"

class QGraphicsScene;

namespace zb::ui {

// The scene is in mils with y growing downward, so the layout's y is negated: the panel stands
// as it does in the layout program.
QPointF ScenePoint(const Point& point);
QRectF SceneRect(const Box& box);

// One board of the plan, drawn as the command line's picture draws it: the light green box, the
// outlines, the prefix and under it the file name, centred in the box.
class TBoardItem : public QGraphicsItem {
  public:
    static constexpr int Type = UserType + 1;

    explicit TBoardItem(const PlannedBoard& board);

    int type() const override { return Type; }
    QRectF boundingRect() const override { return bounds_; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    const QString& Prefix() const { return prefix_; }
    const QString& FileName() const { return fileName_; }
    const QRectF& Box() const { return box_; }
    const std::vector<QPolygonF>& Outlines() const { return outlines_; }
    bool Extra() const { return extra_; }

  private:
    bool extra_;
    QRectF box_;
    std::vector<QPolygonF> outlines_;
    QString prefix_;
    QString fileName_;
    int prefixSize_;  // font heights in mils
    int fileSize_;
    QRectF bounds_;
};

// The line under the panel that names a copy left over: "Does not fit: E_ board.zbd".
QString LeftOverText(const LeftOverBoard& board);

// Fills an empty scene with the panel's dashed box, one TBoardItem per board (extra copies in a
// second colour) and, under the panel, a line for each copy that does not fit.
void DrawPanel(QGraphicsScene& scene, const PanelPlan& plan);

}  // namespace zb::ui
