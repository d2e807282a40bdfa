#include "ui/preview/FabScene.h"

#include <QFontMetricsF>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPathItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QPainterPath>
#include <algorithm>

#include "ui/TextCodec.h"
#include "ui/preview/SceneUnits.h"

namespace zb::ui {

namespace {

const QColor Stroke(0x8a, 0x7f, 0x45);
const QColor HoleStroke(0x55, 0x55, 0x55);
const QColor LabelColour(0x20, 0x20, 0x20);

// Beneath everything the edge, then frame and tabs, then what is drilled or printed on them;
// the panel's dashed box (-1) and the boards (0) above.
constexpr qreal EdgeZ = -4;
constexpr qreal PieceZ = -3;
constexpr qreal MarkZ = -2;
constexpr qreal KeepOutZ = 0.5;
constexpr qreal ScoreZ = 0.6;

template <class Item>
Item* Tagged(Item* item, TFabPart part, qreal z) {
    item->setData(FabPartKey, static_cast<int>(part));
    item->setZValue(z);
    return item;
}

void AddRing(QPainterPath& path, const Contour& contour) {
    path.addPolygon(ScenePolygon(contour));
    path.closeSubpath();
}

// Outer rings and holes in one odd-even path: a hole is routed away, an island in it is not.
QPainterPath EdgePath(const std::vector<Region>& edge) {
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (const Region& region : edge) {
        AddRing(path, region.Outer);
        for (const Contour& hole : region.Holes)
            AddRing(path, hole);
    }
    return path;
}

QRectF Circle(const Point& centre, Length diameter) {
    const qreal radius = SceneMils(diameter) / 2;
    const QPointF at = ScenePoint(centre);
    return {at.x() - radius, at.y() - radius, 2 * radius, 2 * radius};
}

void AddHoles(QGraphicsScene& scene, const std::vector<PanelHole>& holes) {
    for (const PanelHole& hole : holes)
        Tagged(scene.addEllipse(Circle(hole.At, hole.Drill), CosmeticPen(HoleStroke, 1),
                                fab_colours::Hole),
               TFabPart::Hole, MarkZ);
}

void AddFiducials(QGraphicsScene& scene, const FabPanel& panel) {
    const FiducialSize size = panel.Settings.Fiducials.value_or(FiducialSize{});
    for (const Point& at : panel.Fiducials) {
        auto* opening =
            Tagged(scene.addEllipse(Circle(at, size.Opening), QPen(Qt::NoPen), fab_colours::Mask),
                   TFabPart::Fiducial, MarkZ);
        // The dot is part of its opening: one fiducial, one item to find.
        auto* copper = new QGraphicsEllipseItem(Circle(at, size.Copper), opening);
        copper->setPen(Qt::NoPen);
        copper->setBrush(fab_colours::Copper);
    }
}

// The text's origin is the left end of its baseline; the layout program turns it clockwise about
// there (as a quarter turn of a board adds 90), which the scene, whose y runs down, draws as its
// own positive rotation.
void AddLabel(QGraphicsScene& scene, const PanelLabel& label) {
    const QFont font = LabelFont(std::max(1, static_cast<int>(SceneMils(label.Height))));
    auto* text = Tagged(scene.addSimpleText(FromBytes(label.Text), font), TFabPart::Label, MarkZ);
    text->setBrush(LabelColour);
    text->setTransform(QTransform::fromTranslate(0, -QFontMetricsF(font).ascent()) *
                       QTransform().rotate(label.Angle));
    text->setPos(ScenePoint(label.At));
}

// A scoring line runs straight through boards and frame alike: drawn over both.
void AddScores(QGraphicsScene& scene, const FabPanel& panel) {
    QPen pen = CosmeticPen(fab_colours::Score, 1.5);
    pen.setStyle(Qt::DashLine);
    const Box& o = panel.Outer;
    const auto add = [&](Point from, Point to) {
        Tagged(scene.addLine(QLineF(ScenePoint(from), ScenePoint(to)), pen), TFabPart::Score,
               ScoreZ);
    };
    for (const Length x : panel.ScoresX)
        add({x, o.MinY}, {x, o.MaxY});
    for (const Length y : panel.ScoresY)
        add({o.MinX, y}, {o.MaxX, y});
}

}  // namespace

void DrawFabPanel(QGraphicsScene& scene, const FabPanel& panel) {
    Tagged(scene.addPath(EdgePath(panel.Edge), QPen(Qt::NoPen), fab_colours::Substrate),
           TFabPart::Edge, EdgeZ);
    for (const Box& piece : panel.Frame)
        Tagged(scene.addRect(SceneRect(piece), CosmeticPen(Stroke, 1), fab_colours::Frame),
               TFabPart::Frame, PieceZ);
    for (const Tab& tab : panel.Tabs)
        Tagged(scene.addRect(SceneRect(tab.Shape), CosmeticPen(Stroke, 1), fab_colours::Tab),
               TFabPart::Tab, PieceZ);
    AddHoles(scene, panel.Bites);
    AddHoles(scene, panel.ToolingHoles);
    AddFiducials(scene, panel);
    if (panel.Label && !panel.Label->Text.empty())
        AddLabel(scene, *panel.Label);
    for (const MovedTab& moved : panel.Moved)
        Tagged(scene.addRect(SceneRect(moved.Zone), QPen(Qt::NoPen), fab_colours::KeepOut),
               TFabPart::KeepOut, KeepOutZ);
    for (const SliverTab& sliver : panel.Slivers)
        Tagged(scene.addRect(SceneRect(sliver.Place), QPen(Qt::NoPen), fab_colours::KeepOut),
               TFabPart::KeepOut, KeepOutZ);
    AddScores(scene, panel);
}

}  // namespace zb::ui
