// A board's drawing in the preview: every pad shape, stroke, area, drill and text where the
// drawing puts it and in its layer's colour, moved by the copy's offset; a board too small on the
// screen drawn as its outline only.
#include <QGraphicsScene>
#include <QRegularExpression>
#include <QTest>
#include <cmath>
#include <memory>
#include <numbers>

#include "SceneImage.h"
#include "combine/PanelPlan.h"
#include "drawing/LayerStyle.h"
#include "picture/PanelSvg.h"
#include "ui/preview/BoardArt.h"
#include "ui/preview/BoardArtItem.h"

using namespace zb;
using namespace zb::ui;
using zb::ui::test::MilLength;
using zb::ui::test::Mils;
using zb::ui::test::TSceneImage;

Q_DECLARE_METATYPE(zb::Box)

namespace {

const QColor White(Qt::white);

Contour Rectangle(double left, double bottom, double right, double top, bool clockwise = false) {
    Contour ring{
        {{Mils(left, bottom)}, {Mils(right, bottom)}, {Mils(right, top)}, {Mils(left, top)}}};
    if (clockwise)
        std::reverse(ring.Vertices.begin(), ring.Vertices.end());
    return ring;
}

Box MilBox(double left, double bottom, double right, double top) {
    return {Mils(left, bottom).X, Mils(left, bottom).Y, Mils(right, top).X, Mils(right, top).Y};
}

// A drawing alone in a scene, as the preview places a copy of it.
struct TDrawnBoard {
    explicit TDrawnBoard(const BoardDrawing& drawing, Point offset = {}) {
        auto* item = new TBoardArtItem(MakeBoardArt(drawing), Shown);
        item->setPos(ScenePoint(offset));
        Scene.addItem(item);
    }
    // The layout box's part of the scene, at `scale` pixels per mil.
    TSceneImage Render(const Box& box, qreal scale) { return {Scene, SceneRect(box), scale}; }

    QGraphicsScene Scene;
    std::shared_ptr<TShownLayers> Shown = std::make_shared<TShownLayers>();
};

}  // namespace

class TBoardArtTest : public QObject {
    Q_OBJECT

  private slots:
    void padShapes_data();
    void padShapes();
    void strokesAreasAndDrills();
    void texts_data();
    void texts();
    void smallBoardIsItsOutline();
    void layersPaintThePictureFilesColours();
};

void TBoardArtTest::padShapes_data() {
    QTest::addColumn<int>("shape");
    QTest::addColumn<double>("angle");
    QTest::addColumn<bool>("large");  // a picture of many pieces, the pad far from the first
    for (const bool large : {false, true}) {
        for (const int shape : {1, 2, 3, 4, 5, 6}) {
            for (const double angle : {0.0, 90.0, 210.0}) {
                QTest::addRow("shape %d at %g%s", shape, angle, large ? ", large" : "")
                    << shape << angle << large;
            }
        }
    }
}

// A pad 20 wide, 30 ahead of its pin and 10 behind, corners of 4, probed in its own frame: mils
// along its direction and across it, and the shapes that cover each point.
void TBoardArtTest::padShapes() {
    QFETCH(int, shape);
    QFETCH(double, angle);
    QFETCH(bool, large);
    const Point at = Mils(100, 60);
    const Point offset = Mils(300, -200);
    BoardDrawing drawing;
    drawing.Pads.push_back({DrawLayer::TopCopper, static_cast<PadShape>(shape), at, angle,
                            MilLength(20), MilLength(30), MilLength(10), MilLength(4)});
    if (large)
        drawing.Holes.push_back({Mils(3000, 3000), MilLength(10)});
    TDrawnBoard board(drawing, offset);
    const TSceneImage image = board.Render(MilBox(360, -180, 440, -100), 10);

    struct Probe {
        double Along, Across;
        QList<int> Shapes;
    };
    const QList<int> all{1, 2, 3, 4, 5, 6};
    const QList<int> lengthwise{2, 3, 4, 5, 6};
    const Probe probes[] = {
        {0, 0, all},         {28, 0, lengthwise},  {-8, 0, all}, {32, 0, {}},
        {-12, 0, {}},        {0, 9, all},          {0, -11, {}}, {24, 7, lengthwise},
        {29.3, 9.3, {2, 3}}, {-9.3, -9.3, {2, 3}},  // a corner only rectangles fill
        {27, 8, {2, 3, 4}},  // in the rounded corner, past the oval's end and the octagon's cut
    };
    const double turn = angle * std::numbers::pi / 180;
    for (const Probe& probe : probes) {
        const double x = probe.Along * std::cos(turn) - probe.Across * std::sin(turn);
        const double y = probe.Along * std::sin(turn) + probe.Across * std::cos(turn);
        const Point point = at + offset + Mils(x, y);
        const QColor expected =
            probe.Shapes.contains(shape) ? LayerColour(DrawLayer::TopCopper) : White;
        QVERIFY2(image.At(point) == expected,
                 qPrintable(
                     QStringLiteral("at %1 along, %2 across").arg(probe.Along).arg(probe.Across)));
    }
}

// Strokes end round, a stroke of no length is a dot, areas overlapping on a layer stay filled
// whichever way their rings run, a drill shows black in its pad, the board's dark inside its
// outline and the view's white outside.
void TBoardArtTest::strokesAreasAndDrills() {
    BoardDrawing drawing;
    drawing.Outlines.push_back(Rectangle(0, 0, 200, 100));
    drawing.Strokes.push_back({DrawLayer::TopSilk, Mils(20, 20), Mils(60, 20), MilLength(10)});
    drawing.Strokes.push_back({DrawLayer::Other, Mils(100, 80), Mils(100, 80), MilLength(10)});
    drawing.Areas.push_back({DrawLayer::BottomCopper, Rectangle(120, 10, 160, 50)});
    drawing.Areas.push_back({DrawLayer::BottomCopper, Rectangle(140, 30, 180, 70, true)});
    drawing.Pads.push_back({DrawLayer::TopCopper, PadShape::Round, Mils(40, 70), 0, MilLength(30)});
    drawing.Holes.push_back({Mils(40, 70), MilLength(12)});
    const Point offset = Mils(-500, 1000);
    TDrawnBoard board(drawing, offset);
    const TSceneImage image = board.Render(MilBox(-510, 990, -290, 1110), 5);

    const QColor silk = LayerColour(DrawLayer::TopSilk), other = LayerColour(DrawLayer::Other);
    const QColor bottom = LayerColour(DrawLayer::BottomCopper);
    const QColor top = LayerColour(DrawLayer::TopCopper), drill = LayerColour(DrawLayer::Holes);
    const struct {
        double X, Y;
        QColor Colour;
    } probes[] = {
        {40, 20, silk},         {63, 20, silk},         {40, 24, silk},    {64, 24, BoardColour},
        {40, 26, BoardColour},  {17, 20, silk},         {100, 80, other},  {104, 80, other},
        {106, 80, BoardColour}, {130, 20, bottom},      {150, 40, bottom}, {170, 60, bottom},
        {130, 60, BoardColour}, {175, 15, BoardColour}, {40, 70, drill},   {48, 70, top},
        {56, 70, BoardColour},  {190, 90, BoardColour}, {205, 50, White},  {100, -5, White},
    };
    for (const auto& probe : probes) {
        QVERIFY2(image.At(Mils(probe.X, probe.Y) + offset) == probe.Colour,
                 qPrintable(QStringLiteral("at (%1, %2)").arg(probe.X).arg(probe.Y)));
    }
}

void TBoardArtTest::texts_data() {
    QTest::addColumn<double>("angle");
    QTest::addColumn<bool>("mirrored");
    QTest::addColumn<Box>("box");  // where the text's ink lies, in mils about its place
    QTest::newRow("upright") << 0.0 << false << MilBox(0, 0, 30, 20);
    QTest::newRow("mirrored") << 0.0 << true << MilBox(-30, 0, 0, 20);
    QTest::newRow("a quarter") << 90.0 << false << MilBox(-20, 0, 0, 30);
    QTest::newRow("a quarter mirrored") << 90.0 << true << MilBox(-20, -30, 0, 0);
    QTest::newRow("upside down") << 180.0 << false << MilBox(-30, -20, 0, 0);
}

// "HH" 20 high: its ink fills the box its place, angle and mirroring give, and lies nowhere else.
void TBoardArtTest::texts() {
    QFETCH(double, angle);
    QFETCH(bool, mirrored);
    QFETCH(Box, box);
    const Point at = Mils(100, 100);
    BoardDrawing drawing;
    drawing.Texts.push_back({DrawLayer::TopSilk, "HH", at, MilLength(20), angle, mirrored});
    TDrawnBoard board(drawing);
    const TSceneImage image = board.Render(MilBox(50, 50, 150, 150), 8);

    const QColor silk = LayerColour(DrawLayer::TopSilk);
    const Length margin = MilLength(2);
    const Box inked = {at.X + box.MinX + margin, at.Y + box.MinY + margin, at.X + box.MaxX - margin,
                       at.Y + box.MaxY - margin};
    const Box around = {at.X + box.MinX - margin, at.Y + box.MinY - margin,
                        at.X + box.MaxX + margin, at.Y + box.MaxY + margin};
    const int area = image.Count(silk, inked) + image.Count(White, inked);
    QVERIFY2(image.Count(silk, inked) > area / 5, "too little ink where the text stands");
    QCOMPARE(image.Count(silk), image.Count(silk, around));
}

// Below a few pixels across a board is its outline: the copper that covers it is left out.
void TBoardArtTest::smallBoardIsItsOutline() {
    BoardDrawing drawing;
    drawing.Outlines.push_back(Rectangle(0, 0, 100, 100));
    drawing.Areas.push_back({DrawLayer::TopCopper, Rectangle(0, 0, 100, 100)});
    drawing.Bounds = MilBox(0, 0, 100, 100);
    TDrawnBoard board(drawing);
    const auto reddish = [](const QColor& c) {
        return c.red() > 120 && c.green() < 100 && c.blue() < 100;
    };
    const Box around = MilBox(-50, -50, 150, 150);
    QVERIFY(board.Render(around, 0.5).CountIf(reddish) > 100);  // 50 pixels across
    const qreal small = (TBoardArtItem::DetailPixels - 2) / 100;
    const TSceneImage tiny = board.Render(around, small);
    QCOMPARE(tiny.CountIf(reddish), 0);
    QVERIFY(tiny.CountIf([](const QColor& c) { return c != White; }) > 0);
}

// Each layer the SVG picture draws shows in the preview in the colour of the picture's group for
// it: a square of the layer painted on the board, the board itself inside its outline. The mask,
// see-through over the copper, is of the picture's colour before it is laid on.
void TBoardArtTest::layersPaintThePictureFilesColours() {
    PanelPlan plan;
    plan.Boards.push_back({});
    plan.Boards.back().Bounds = plan.Panel = MilBox(0, 0, 100, 100);
    plan.Boards.back().Drawing = std::make_shared<const BoardDrawing>();
    const SvgLayers all = *SvgLayersNamed("all");
    const QString svg = QString::fromStdString(PanelSvg(plan, nullptr, &all));
    QMap<QString, QColor> pictured;
    const QRegularExpression group(
        QStringLiteral("<g class=\"layer ([a-z-]+)\" fill=\"(#[0-9a-f]{6})\""));
    for (auto found = group.globalMatch(svg); found.hasNext();) {
        const QRegularExpressionMatch match = found.next();
        pictured[match.captured(1)] = QColor(match.captured(2));
    }
    QCOMPARE(pictured.size(), qsizetype{DrawLayerCount - 1});  // all but the drawings elsewhere

    for (std::size_t i = 0; i < DrawLayerCount; ++i) {
        const auto layer = static_cast<DrawLayer>(i);
        const QString name = QString::fromLatin1(StyleOf(layer).Class);
        if (layer == DrawLayer::Other) {
            QVERIFY(!pictured.contains(name));
            continue;
        }
        QVERIFY2(pictured.contains(name), qPrintable(name));
        BoardDrawing drawing;
        drawing.Outlines.push_back(Rectangle(0, 0, 100, 100));
        if (layer != DrawLayer::Outline)
            drawing.Areas.push_back({layer, Rectangle(20, 20, 80, 80)});
        TDrawnBoard board(drawing);
        const QColor seen = board.Render(MilBox(-10, -10, 110, 110), 2).At(Mils(50, 50));
        if (layer == DrawLayer::Mask) {
            QVERIFY2(seen != BoardColour, "no mask painted");
            QCOMPARE(LayerColour(layer).rgb(), pictured[name].rgb());
        } else {
            QVERIFY2(seen == pictured[name], qPrintable(name + ": " + seen.name()));
        }
    }
}

QTEST_MAIN(TBoardArtTest)
#include "BoardArtTest.moc"
