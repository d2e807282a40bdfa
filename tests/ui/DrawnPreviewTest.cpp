// The preview of a panel whose boards have drawings: each copy's layers where its offset puts
// them, the names above, the layers' check boxes hiding and remembering, and the examples' panel
// drawn from the plan's own drawings.
#include <QCheckBox>
#include <QGraphicsScene>
#include <QSet>
#include <QTest>
#include <cmath>
#include <memory>

#include "SceneImage.h"
#include "TestDoubles.h"
#include "combine/PanelPlan.h"
#include "job/JobFile.h"
#include "ui/preview/BoardArtItem.h"
#include "ui/preview/LayerBoxes.h"
#include "ui/preview/PanelScene.h"
#include "ui/preview/PanelView.h"
#include "ui/preview/PreviewWindow.h"

using namespace zb;
using namespace zb::ui;
using zb::ui::test::MilLength;
using zb::ui::test::Mils;
using zb::ui::test::TSceneImage;
using zb::ui::test::TSettingsFolder;

Q_DECLARE_METATYPE(zb::DrawLayer)

namespace {

const QColor White(Qt::white);

Contour Rectangle(double left, double bottom, double right, double top) {
    return {{{Mils(left, bottom)}, {Mils(right, bottom)}, {Mils(right, top)}, {Mils(left, top)}}};
}

DrawnPad RoundPad(DrawLayer layer, Point at, double diameter) {
    return {layer, PadShape::Round, at, 0, MilLength(diameter)};
}

// A copy as the plan gives it: outlines and box moved by the offset, the drawing shared.
PlannedBoard Copy(std::size_t index, const std::string& file, Point offset,
                  const std::shared_ptr<const BoardDrawing>& drawing) {
    PlannedBoard board;
    board.PrefixIndex = index;
    board.Path = "/boards/" + file;
    board.Offset = offset;
    for (const Contour& outline : drawing->Outlines) {
        board.Outlines.push_back(Placed(outline, {.Offset = offset}));
        board.Bounds.Include(board.Outlines.back().Bounds());
    }
    board.Drawing = drawing;
    return board;
}

// Two copies of a board 100 x 60 turned a quarter (as its drawing comes, turned), with a top pad
// that was at (20, 30); beside them a board 120 x 60 with a bottom pad at (100, 30), where a part
// at (20, 30) on the bottom shows, and a top pad over a bottom one at (20, 30).
PanelPlan ThreeCopies() {
    auto turned = std::make_shared<BoardDrawing>();
    turned->Outlines.push_back(Placed(Rectangle(0, 0, 100, 60), {.QuarterTurns = 1}));
    turned->Pads.push_back(RoundPad(DrawLayer::TopCopper, Turned(Mils(20, 30), 1), 16));
    auto flat = std::make_shared<BoardDrawing>();
    flat->Outlines.push_back(Rectangle(0, 0, 120, 60));
    flat->Pads.push_back(RoundPad(DrawLayer::BottomCopper, Mils(100, 30), 16));
    flat->Pads.push_back(RoundPad(DrawLayer::BottomCopper, Mils(20, 30), 16));
    flat->Pads.push_back(RoundPad(DrawLayer::TopCopper, Mils(20, 30), 16));
    PanelPlan plan;
    plan.Boards = {Copy(0, "a.zbd", Mils(0, 100), turned), Copy(1, "a.zbd", Mils(110, 100), turned),
                   Copy(2, "c.zbd", Mils(220, 0), flat)};
    for (const PlannedBoard& board : plan.Boards)
        plan.Panel.Include(board.Bounds);
    return plan;
}

QList<const TBoardArtItem*> ArtItems(const QGraphicsScene& scene) {
    QList<const TBoardArtItem*> arts;
    for (const QGraphicsItem* item : scene.items(Qt::AscendingOrder)) {
        if (item->type() == TBoardArtItem::Type)
            arts << static_cast<const TBoardArtItem*>(item);
    }
    return arts;
}

// The middle of a pad's length, on the panel.
Point PadMiddle(const DrawnPad& pad, Point offset) {
    const double turn = pad.Angle * std::acos(-1.0) / 180;
    const double along =
        pad.Shape == PadShape::Round ? 0 : static_cast<double>(pad.Front - pad.Back) / 2;
    return pad.At + offset +
           Point{std::llround(along * std::cos(turn)), std::llround(along * std::sin(turn))};
}

// Where the window shows a point of the panel: the view stands inside it, off its corner.
QPoint InWindow(const TPanelView& view, const Point& point) {
    return view.viewport()->mapTo(view.window(), view.mapFromScene(ScenePoint(point)));
}

// A board 400 x 100 with a dot 24 across on each layer along its foot, a drill for the holes;
// `dots` where each stands on the panel.
PanelPlan DotOnEveryLayer(QMap<DrawLayer, Point>& dots) {
    const Point offset = Mils(50, 500);
    auto drawing = std::make_shared<BoardDrawing>();
    drawing->Outlines.push_back(Rectangle(0, 0, 400, 100));
    double x = 30;
    for (const DrawLayer layer : PaintOrder) {
        const Point at = Mils(x, 14);  // below the names
        dots[layer] = at + offset;
        if (layer == DrawLayer::Holes)
            drawing->Holes.push_back({at, MilLength(24)});
        else
            drawing->Strokes.push_back({layer, at, at, MilLength(24)});
        x += 40;
    }
    PanelPlan plan;
    plan.Boards = {Copy(0, "a.zbd", offset, drawing)};
    plan.Panel = plan.Boards[0].Bounds;
    return plan;
}

}  // namespace

class TDrawnPreviewTest : public QObject {
    Q_OBJECT

  private slots:
    void copiesOnThePanel();
    void layerBoxesHideAndRemember_data();
    void layerBoxesHideAndRemember();
    void zoomKeepsTheDrawingInPlace();
    void examplesPanel();
};

void TDrawnPreviewTest::copiesOnThePanel() {
    const PanelPlan plan = ThreeCopies();
    QGraphicsScene scene;
    auto shown = std::make_shared<TShownLayers>();
    DrawPanel(scene, plan, nullptr, shown);
    const QList<const TBoardArtItem*> arts = ArtItems(scene);
    QCOMPARE(arts.size(), 3);
    QCOMPARE(arts[0]->Art(), arts[1]->Art());  // one drawing, made into paths once
    QVERIFY(arts[2]->Art() != arts[0]->Art());

    const QRectF source = SceneRect(plan.Panel).adjusted(-10, -10, 10, 10);
    const QColor top = LayerColour(DrawLayer::TopCopper);
    const QColor bottom = LayerColour(DrawLayer::BottomCopper);
    for (const qreal scale : {4.0, 2.5}) {  // the boards' shared pictures made anew
        const TSceneImage image(scene, source, scale);
        QCOMPARE(image.At(Mils(30, 80)), top);   // (20, 30) turned a quarter, moved by (0, 100)
        QCOMPARE(image.At(Mils(140, 80)), top);  // and by (110, 100)
        QCOMPARE(image.At(Mils(320, 30)), bottom);
        QCOMPARE(image.At(Mils(240, 30)), top);   // over the bottom pad
        QCOMPARE(image.At(Mils(85, 50)), White);  // between the boards
        QCOMPARE(image.At(Mils(5, 5)), BoardColour);
        QCOMPARE(image.At(Mils(250, 50)), BoardColour);
        // The names above the dark board, in white: "A_" across its middle.
        const Box name{Mils(10, 50).X, Mils(10, 50).Y, Mils(50, 70).X, Mils(50, 70).Y};
        QVERIFY(image.Count(White, name) > 20);
    }

    shown->Set(DrawLayer::TopCopper, false);
    const TSceneImage hidden(scene, source, 4);
    QCOMPARE(hidden.Count(top), 0);
    QCOMPARE(hidden.At(Mils(30, 80)), BoardColour);
    QCOMPARE(hidden.At(Mils(240, 30)), bottom);
}

void TDrawnPreviewTest::layerBoxesHideAndRemember_data() {
    QTest::addColumn<DrawLayer>("hidden");
    for (const DrawLayer layer : PaintOrder)
        QTest::addRow("%s", qPrintable(LayerKey(layer))) << layer;
}

// A board with a dot on every layer, seen in the window: unchecking one layer's box leaves the
// board's dark where that layer's dot was and every other dot as it is; the next window starts
// with the box unchecked.
void TDrawnPreviewTest::layerBoxesHideAndRemember() {
    QFETCH(DrawLayer, hidden);
    const TSettingsFolder settings;
    QMap<DrawLayer, Point> dots;
    const PanelPlan plan = DotOnEveryLayer(dots);

    TPreviewWindow window(plan);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.Layers->isEnabled());
    QCheckBox* box = window.Layers->Box(hidden);
    QVERIFY(box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(!box->isChecked());

    const QImage shot = window.grab().toImage();
    for (const DrawLayer layer : PaintOrder) {
        const QColor seen = shot.pixelColor(InWindow(*window.View, dots[layer]));
        const QString where = LayerKey(layer);
        if (layer == hidden)
            QVERIFY2(seen == BoardColour, qPrintable(where));
        else if (LayerColour(layer).alpha() == 255)
            QVERIFY2(seen == LayerColour(layer), qPrintable(where));
        else
            QVERIFY2(seen != BoardColour, qPrintable(where));
    }

    const TPreviewWindow next(plan);
    for (const DrawLayer layer : PaintOrder) {
        QCOMPARE(next.Layers->Box(layer)->isChecked(), layer != hidden);
        QCOMPARE(next.Layers->Shown()->Shows(layer), layer != hidden);
    }
}

// Zooming shows the board's picture scaled and in place at once, and draws it anew at the new
// scale once the scale has held.
void TDrawnPreviewTest::zoomKeepsTheDrawingInPlace() {
    const TSettingsFolder settings;
    QMap<DrawLayer, Point> dots;
    TPreviewWindow window(DotOnEveryLayer(dots));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TPanelView& view = *window.View;
    const std::shared_ptr<const TBoardArt> art = ArtItems(*window.Scene).front()->Art();
    const auto seen = [&](DrawLayer layer) {
        return window.grab().toImage().pixelColor(InWindow(view, dots[layer]));
    };
    const QColor top = LayerColour(DrawLayer::TopCopper), silk = LayerColour(DrawLayer::TopSilk);
    QCOMPARE(seen(DrawLayer::TopCopper), top);
    QCOMPARE(art->Raster.ScaleX, view.Scale());

    view.ZoomAt(view.mapFromScene(ScenePoint(dots[DrawLayer::Other])), 1.6);
    QCOMPARE(seen(DrawLayer::TopCopper), top);
    QCOMPARE(seen(DrawLayer::TopSilk), silk);
    QVERIFY(art->Raster.ScaleX != view.Scale());
    QTRY_COMPARE(art->Raster.ScaleX, view.Scale());
    QCOMPARE(seen(DrawLayer::TopCopper), top);
    QCOMPARE(seen(DrawLayer::TopSilk), silk);
}

// The examples' job planned with drawings: the copies of a project and turn share one art, and
// with one copper layer shown the middle of each of its pads is in its colour, on copies turned
// and not.
void TDrawnPreviewTest::examplesPanel() {
    TJobList job;
    LoadGridFromFile(job, ZB_EXAMPLES "/demo.zbq");
    const PanelPlan plan = MakePanelPlan(job, CombineSettings{}, {}, DrawShared);
    QCOMPARE(plan.Boards.size(), 6u);
    QGraphicsScene scene;
    auto shown = std::make_shared<TShownLayers>(0);
    DrawPanel(scene, plan, nullptr, shown);
    QSet<const TBoardArt*> arts;
    for (const TBoardArtItem* item : ArtItems(scene))
        arts << item->Art().get();
    QCOMPARE(arts.size(), 3);
    // The names stand over the middle of the boards, where pads may be.
    for (QGraphicsItem* item : scene.items()) {
        if (item->type() == TBoardItem::Type)
            delete item;
    }

    for (const DrawLayer layer : {DrawLayer::TopCopper, DrawLayer::BottomCopper}) {
        *shown = TShownLayers(0);
        shown->Set(layer, true);
        const TSceneImage image(scene, SceneRect(plan.Panel).adjusted(-10, -10, 10, 10), 1);
        int probed = 0;
        for (const PlannedBoard& board : plan.Boards) {
            QVERIFY(board.Drawing);
            for (const DrawnPad& pad : board.Drawing->Pads) {
                const bool sized =
                    pad.Width >= MilLength(20) &&
                    (pad.Shape == PadShape::Round || pad.Front + pad.Back >= MilLength(20));
                if (pad.Layer != layer || !sized)
                    continue;
                QVERIFY2(image.At(PadMiddle(pad, board.Offset)) == LayerColour(layer),
                         qPrintable(QString::fromStdString(board.Prefix())));
                ++probed;
            }
        }
        QVERIFY2(probed > 6, qPrintable(LayerKey(layer)));
    }
}

QTEST_MAIN(TDrawnPreviewTest)
#include "DrawnPreviewTest.moc"
