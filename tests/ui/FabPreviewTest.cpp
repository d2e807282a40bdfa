// A fab panel in the preview's scene, and Process and Preview making one from the window.
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGraphicsEllipseItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <map>
#include <set>

#include "TestDoubles.h"
#include "combine/PanelPlan.h"
#include "panel/fab/FabLayout.h"
#include "panel/fab/FabLines.h"
#include "ui/FabGroup.h"
#include "ui/preview/FabScene.h"
#include "ui/PanelDialog.h"
#include "ui/preview/PanelScene.h"
#include "ui/preview/PreviewWindow.h"
#include "ui/PushButton.h"

using namespace zb::ui;
using zb::Box;
using zb::Length;
using zb::Millimetres;
using zb::Mils;
using zb::Point;
using zb::ui::test::Project;
using zb::ui::test::TWindowFixture;

// Registers zb::Point with Qt's meta-type system so that it can be a column of a QTest data table
// and be read back with QFETCH.
Q_DECLARE_METATYPE(zb::Point)

namespace {

// One millimetre is 1,000,000 units of Length here, and the cast truncates toward zero: Mm(4.5)
// gives 4500000 and Mm(2.5) gives 2500000.
constexpr Length Mm(double mm) {
    return static_cast<Length>(mm * 1e6);
}

// Builds a closed four-corner contour from a box, going lower left, lower right, upper right,
// upper left.
zb::Contour Rectangle(const Box& box) {
    return {{{{box.MinX, box.MinY}},
             {{box.MaxX, box.MinY}},
             {{box.MaxX, box.MaxY}},
             {{box.MinX, box.MaxY}}}};
}

// One 46 x 26 mm board in a full 5 mm frame of a 60 x 40 mm panel, held by a tab on each side.
const Box BoardBox{Mm(7), Mm(7), Mm(53), Mm(33)};

// The plan that FramedBoard is drawn around: a packed 60 x 40 mm panel whose one board's bounds
// and only outline are BoardBox. The board sits 7 mm from every panel edge (60 - 53 = 7 and 40 -
// 33 = 7), which is the 5 mm frame plus a 2 mm gap.
zb::PanelPlan OneBoardPlan() {
    zb::PanelPlan plan;
    plan.Packed = true;
    plan.Panel = {0, 0, Mm(60), Mm(40)};
    plan.Boards.push_back(
        {0 /* A_ */, "a.zbd", 0, 0, false, {}, BoardBox, {Rectangle(BoardBox)}, 1, {}});
    return plan;
}

// Builds by hand the fab panel that belongs to OneBoardPlan, so the drawing can be tested without
// running the layout code. Every piece is placed to match BoardBox and the 5 mm frame.
zb::FabPanel FramedBoard() {
    zb::FabPanel panel;
    panel.Outer = {0, 0, Mm(60), Mm(40)};
    // The bottom and top strips run the full 60 mm. The left and right strips only span y 5 to 35,
    // so the four strips never overlap at the corners.
    panel.Frame = {{0, 0, Mm(60), Mm(5)},
                   {0, Mm(35), Mm(60), Mm(40)},
                   {0, Mm(5), Mm(5), Mm(35)},
                   {Mm(55), Mm(5), Mm(60), Mm(35)}};
    // Each tab is 3 mm wide in x (4.5 to 7.5 on the left) and crosses the 2 mm gap between x 5 and
    // 7, reaching 0.5 mm into the frame and 0.5 mm into the board. It is 4 mm tall, from y 18 to
    // 22.
    panel.Tabs = {{0, std::nullopt, {Mm(4.5), Mm(18), Mm(7.5), Mm(22)}},
                  {0, std::nullopt, {Mm(52.5), Mm(18), Mm(55.5), Mm(22)}}};
    // Four 24 mil mouse bites sit on the board's left and right edges (x 7 and 53) at y 19 and 21,
    // both inside the tabs' 18 to 22 span.
    for (const Length x : {Mm(7), Mm(53)})
        for (const Length y : {Mm(19), Mm(21)})
            panel.Bites.push_back({{x, y}, Mils(24), 0, 0});
    // Two 79 mil tooling holes at the lower corners, each centred in the 5 mm height of the bottom
    // strip.
    panel.ToolingHoles = {{{Mm(2.5), Mm(2.5)}, Mils(79), std::nullopt, 0},
                          {{Mm(57.5), Mm(2.5)}, Mils(79), std::nullopt, 0}};
    // Three fiducials at mid-rail height: two on the bottom rail (y 2.5) and one on the top rail
    // (y 37.5).
    panel.Fiducials = {{Mm(12.5), Mm(2.5)}, {Mm(47.5), Mm(2.5)}, {Mm(12.5), Mm(37.5)}};
    // The label's origin (20, 36) lies inside the top rail, which spans y 35 to 40.
    panel.Label = zb::PanelLabel{"Lot 7", {Mm(20), Mm(36)}, Mm(2), 0, {}};
    // The frame with its window, and the board an island in it (the tabs left out).
    panel.Edge = {{Rectangle(panel.Outer), {Rectangle({Mm(5), Mm(5), Mm(55), Mm(35)})}},
                  {Rectangle(BoardBox), {}}};
    return panel;
}

// Tallies the scene's items by the TFabPart stored under FabPartKey. Untagged items, such as the
// board items, are skipped. scene.items() also returns child items, so any tagged child would be
// counted as well.
std::map<TFabPart, int> PartCounts(const QGraphicsScene& scene) {
    std::map<TFabPart, int> counts;
    for (const QGraphicsItem* item : scene.items()) {
        if (item->data(FabPartKey).isValid())
            ++counts[static_cast<TFabPart>(item->data(FabPartKey).toInt())];
    }
    return counts;
}

// What the scene of a fab panel should hold, the pieces it has none of left out.
std::map<TFabPart, int> PartCounts(const zb::FabPanel& panel) {
    std::map<TFabPart, int> counts{
        {TFabPart::Edge, 1},
        {TFabPart::Frame, static_cast<int>(panel.Frame.size())},
        {TFabPart::Tab, static_cast<int>(panel.Tabs.size())},
        {TFabPart::Hole, static_cast<int>(panel.Bites.size() + panel.ToolingHoles.size())},
        {TFabPart::Fiducial, static_cast<int>(panel.Fiducials.size())},
        {TFabPart::Label, panel.Label && !panel.Label->Text.empty() ? 1 : 0}};
    // The scene tally never holds an entry for a part it did not see, so zero counts must be
    // dropped here for the two maps to compare equal.
    std::erase_if(counts, [](const auto& count) { return count.second == 0; });
    return counts;
}

// Collects the board items in ascending stacking order, so an index into the list follows the
// order they stack in. The static_cast is only reached after type() has matched TBoardItem::Type.
QList<const TBoardItem*> BoardItems(const QGraphicsScene& scene) {
    QList<const TBoardItem*> boards;
    for (const QGraphicsItem* item : scene.items(Qt::AscendingOrder))
        if (item->type() == TBoardItem::Type)
            boards << static_cast<const TBoardItem*>(item);
    return boards;
}

}  // namespace

// Qt Test calls init before each slot and cleanup after it, so every test works on its own new
// window fixture.
class TFabPreviewTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void drawsEveryPieceBeneathUnfilledBoards();
    void drawsWhatMovedATabFaintlyOverTheBoards();
    void showsFrameTabsHolesAndRoutedGap_data();
    void showsFrameTabsHolesAndRoutedGap();
    void labelRunsFromItsOriginAtItsAngle_data();
    void labelRunsFromItsOriginAtItsAngle();
    void processWritesAndPreviewShowsTheFabPanel();
    void panelThatCannotBeMadeWritesNothing_data();
    void panelThatCannotBeMadeWritesNothing();

  private:
    // "Panel..." with the fab panel on over the defaults, and OK.
    void SetFab(const QString& gap, const QString& width = {}, const QString& height = {});

    // Owned by the running test: made in init and destroyed in cleanup, so no window, dialog
    // answer or settings folder carries over between tests.
    std::unique_ptr<TWindowFixture> f_;
};

// A failed QVERIFY in init skips the test function that would have followed.
void TFabPreviewTest::init() {
    f_ = std::make_unique<TWindowFixture>();
    QVERIFY(f_->Folder.isValid() && f_->Settings.Folder().isValid());
}

void TFabPreviewTest::cleanup() {
    f_.reset();
}

// Installs a hook that fills in the panel dialog once it opens: it turns on the outlines box and
// the fab group, sets the gap, width and height edits, clicks OK, and returns the dialog's result.
// The lambda copies the strings because it runs after this call's frame has been entered by
// Button6Click. Empty width or height leaves that edit blank.
void TFabPreviewTest::SetFab(const QString& gap, const QString& width, const QString& height) {
    f_->Form->ShowPanelDialog = [=](TPanelDialog& dialog) {
        dialog.OutlinesBox->setChecked(true);
        dialog.FabGroup->setChecked(true);
        dialog.FabGroup->GapEdit->setText(gap);
        dialog.WidthEdit->setText(width);
        dialog.HeightEdit->setText(height);
        dialog.Buttons->button(QDialogButtonBox::Ok)->click();
        return dialog.result();
    };
    f_->Form->Button6Click();
}

// With a fab panel, DrawPanel must draw every piece of it, all below z 0, with correctly sized
// holes and fiducials, and the board itself unfilled.
void TFabPreviewTest::drawsEveryPieceBeneathUnfilledBoards() {
    const zb::FabPanel panel = FramedBoard();
    QGraphicsScene scene;
    DrawPanel(scene, OneBoardPlan(), &panel);
    QCOMPARE(PartCounts(scene), PartCounts(panel));
    // Checked outright as well, so that both PartCounts overloads could not agree on a wrong
    // count.
    QCOMPARE(PartCounts(scene).at(TFabPart::Hole), 6);

    std::multiset<int> holes;
    for (const QGraphicsItem* item : scene.items()) {
        if (!item->data(FabPartKey).isValid())
            continue;
        QVERIFY(item->zValue() < 0);  // beneath the boards and the panel's box
        const auto part = static_cast<TFabPart>(item->data(FabPartKey).toInt());
        // Holes and fiducials are expected to be ellipse items. This cast is only dereferenced for
        // those two parts.
        const auto* circle = qgraphicsitem_cast<const QGraphicsEllipseItem*>(item);
        if (part == TFabPart::Hole)
            holes.insert(qRound(circle->rect().width()));
        if (part == TFabPart::Fiducial) {
            // The mask opening's 2 mm with the copper's 1 mm dot in it.
            QCOMPARE(qRound(circle->rect().width() * 100), 7874);
            QCOMPARE(circle->childItems().size(), 1);
            QCOMPARE(qRound(circle->childItems()[0]->boundingRect().width() * 100), 3937);
        }
    }
    // A multiset is used because the sizes repeat: four bites and two tooling holes.
    QCOMPARE(holes, (std::multiset<int>{24, 24, 24, 24, 79, 79}));
    const QList<const TBoardItem*> boards = BoardItems(scene);
    QCOMPARE(boards.size(), 1);
    // The board is left unfilled so that what is drawn beneath it (see the substrate row of the
    // render test) stays visible.
    QVERIFY(!boards[0]->Filled());

    // Without a fab panel, none of it, and the board's box filled as ever.
    QGraphicsScene plain;
    DrawPanel(plain, OneBoardPlan());
    QVERIFY(PartCounts(plain).empty());
    // Without fab pieces, only two items remain in the scene, the single board item among them.
    QCOMPARE(plain.items().size(), 2);
    QVERIFY(BoardItems(plain)[0]->Filled());
}

// A tab moved off a pad must leave a faint rectangle over the board, marking the keep-out zone it
// avoided.
void TFabPreviewTest::drawsWhatMovedATabFaintlyOverTheBoards() {
    zb::FabPanel panel = FramedBoard();
    panel.Moved = {{0, "right", zb::KeepOutKind::Pad, {Mm(50), Mm(17), Mm(54), Mm(23)}, false}};
    QGraphicsScene scene;
    DrawPanel(scene, OneBoardPlan(), &panel);
    QList<const QGraphicsRectItem*> zones;
    for (const QGraphicsItem* item : scene.items())
        if (item->data(FabPartKey).toInt() == static_cast<int>(TFabPart::KeepOut))
            zones << qgraphicsitem_cast<const QGraphicsRectItem*>(item);
    QCOMPARE(zones.size(), 1);
    QVERIFY(zones[0]);
    // Normalised so that width and height come out positive even if the rectangle was built with
    // its y running the other way.
    const QRectF around = zones[0]->rect().normalized();
    // 4 x 6 mm in mils, over the board (z 0) yet letting it show through.
    QCOMPARE(qRound(around.width()), 157);
    QCOMPARE(qRound(around.height()), 236);
    QVERIFY(zones[0]->zValue() > 0);
    // An alpha below 128 is less than half opaque, so the board shows through.
    QVERIFY(zones[0]->brush().color().alpha() < 128);
}

// Each row is a point on the panel in Length units and the colour its pixel must have. The point
// (13.25, 2.5) is 0.75 mm from the fiducial's centre: outside the 1 mm dot (radius 0.5) but inside
// the 2 mm opening (radius 1). Points in the gap away from the tabs (y 12 or x 30) and the tooling
// hole show the white background.
void TFabPreviewTest::showsFrameTabsHolesAndRoutedGap_data() {
    QTest::addColumn<Point>("at");
    QTest::addColumn<QColor>("colour");
    const QColor white(Qt::white);
    QTest::newRow("bottom frame") << Point{Mm(30), Mm(2.5)} << fab_colours::Frame;
    QTest::newRow("left frame") << Point{Mm(2.5), Mm(12)} << fab_colours::Frame;
    QTest::newRow("gap beside the board") << Point{Mm(6), Mm(12)} << white;
    QTest::newRow("gap above the board") << Point{Mm(30), Mm(34)} << white;
    QTest::newRow("the board's substrate") << Point{Mm(10), Mm(10)} << fab_colours::Substrate;
    QTest::newRow("tab across the gap") << Point{Mm(6), Mm(20)} << fab_colours::Tab;
    QTest::newRow("tooling hole") << Point{Mm(2.5), Mm(2.5)} << white;
    QTest::newRow("fiducial's copper") << Point{Mm(12.5), Mm(2.5)} << fab_colours::Copper;
    QTest::newRow("fiducial's opening") << Point{Mm(13.25), Mm(2.5)} << fab_colours::Mask;
}

// Renders the panel's outer box onto a 480 x 320 image and reads one pixel. For the bottom frame
// point (30, 2.5 mm) that is x = 240, y = 319 - 20 = 299.
void TFabPreviewTest::showsFrameTabsHolesAndRoutedGap() {
    QFETCH(Point, at);
    QFETCH(QColor, colour);
    const zb::FabPanel panel = FramedBoard();
    QGraphicsScene scene;
    DrawPanel(scene, OneBoardPlan(), &panel);
    // Eight pixels to the millimetre, the panel's lower left at the image's lower left.
    constexpr int PerMm = 8;
    QImage image(60 * PerMm, 40 * PerMm, QImage::Format_RGB32);
    // White is the background, so anything left unpainted (the routed gap, the holes) reads as
    // white.
    image.fill(Qt::white);
    QPainter painter(&image);
    scene.render(&painter, QRectF(image.rect()), SceneRect(panel.Outer));
    // Painting is ended before any pixel is read from the image.
    painter.end();
    const int x = static_cast<int>(at.X * PerMm / Millimetres(1));
    // Image rows run downward while panel y runs upward, so y is flipped against the last row.
    const int y = image.height() - 1 - static_cast<int>(at.Y * PerMm / Millimetres(1));
    QCOMPARE(QColor(image.pixel(x, y)), colour);
}

void TFabPreviewTest::labelRunsFromItsOriginAtItsAngle_data() {
    QTest::addColumn<int>("angle");
    QTest::newRow("along the rail") << 0;
    QTest::newRow("up a side rail") << 270;
}

// Draws the fab panel alone, with no plan, and finds its label by its FabPartKey tag.
void TFabPreviewTest::labelRunsFromItsOriginAtItsAngle() {
    QFETCH(int, angle);
    zb::FabPanel panel = FramedBoard();
    panel.Label->Angle = angle;
    QGraphicsScene scene;
    DrawFabPanel(scene, panel);
    const QGraphicsSimpleTextItem* label = nullptr;
    for (const QGraphicsItem* item : scene.items())
        if (item->data(FabPartKey).toInt() == static_cast<int>(TFabPart::Label))
            label = qgraphicsitem_cast<const QGraphicsSimpleTextItem*>(item);
    QVERIFY(label != nullptr);
    QCOMPARE(label->text(), QStringLiteral("Lot 7"));

    // The text starts at its origin, the baseline through it, and runs along its angle.
    const QRectF r = label->sceneBoundingRect();
    const QPointF origin = ScenePoint(panel.Label->At);
    // A tenth of the label's height, taken as a scene length, is the tolerance for where the text
    // starts.
    const qreal slack = SceneMils(panel.Label->Height) / 10;
    // At angle 0 the text starts at the origin's x, its bounds straddle the origin's y, and it is
    // wider than it is tall. At 270 the origin lies on the rect's bottom edge and within its
    // horizontal span, and the rect is taller than it is wide.
    if (angle == 0) {
        QVERIFY(qAbs(r.left() - origin.x()) < slack);
        QVERIFY(r.top() < origin.y() && origin.y() < r.bottom());
        QVERIFY(r.width() > r.height());
    } else {
        QVERIFY(qAbs(r.bottom() - origin.y()) < slack);
        QVERIFY(r.left() < origin.x() && origin.x() < r.right());
        QVERIFY(r.height() > r.width());
    }
}

// The job holds a.zbd with rotation 0 (column 1) and a count of 2 (column 2). SetFab("3") turns on
// the fab panel with a 3 mm gap. Button4Click runs Process with the save dialog answered with out.
void TFabPreviewTest::processWritesAndPreviewShowsTheFabPanel() {
    TForm1& form = *f_->Form;
    form.Job().SetCell(0, 0, f_->Write("a.zbd", Project(800, 500)).toStdString());
    form.Job().SetCell(1, 0, "0");
    form.Job().SetCell(2, 0, "2");
    SetFab("3");
    QVERIFY(form.PanelSettings().KeepOutlines);
    const QString out = f_->Path("out.zbd");
    f_->Dialogs.Answer({out});
    form.Button4Click();
    QVERIFY2(f_->Boxes.Failures.isEmpty(), qPrintable(f_->Boxes.Failures.join("|")));
    QVERIFY(f_->Boxes.Notices.isEmpty());
    QVERIFY(QFile::exists(out));

    // The same run made of the library's parts: packed with the 3 mm routed gap both ways,
    // the fab panel's lines after the copies, the boards' own outlines not kept.
    zb::CombineSettings plain(100, 100, 0);
    plain.Pack = zb::PanelPacking{};
    plain.Pack->HorizontalGap = plain.Pack->VerticalGap = Millimetres(3);
    const zb::CombineSettings settings = zb::FabCombineSettings(plain, zb::FabSettings{});
    const zb::PanelPlan plan = zb::MakePanelPlan(form.Job(), settings);
    QCOMPARE(plan.Boards.size(), 2u);
    const Box& a = plan.Boards[0].Bounds;
    const Box& b = plan.Boards[1].Bounds;
    // The two copies must sit side by side or one above the other, exactly 3 mm apart.
    QVERIFY(b.MinX - a.MaxX == Millimetres(3) || b.MinY - a.MaxY == Millimetres(3));
    const zb::FabPanel fab = zb::MakeFabPanel(plan, settings, zb::FabSettings{});
    QCOMPARE(fab.Frame.size(), 4u);
    const zb::PanelAdditions additions = zb::FabAdditions(plan, fab);
    QVERIFY(!additions.Empty());
    zb::TCombinedProject expected;
    zb::CombinePanel(form.Job(), settings, expected);
    zb::AddPanelLines(expected, additions);
    // The window's dialog has KeepOutlines on, yet the combined project keeps no board outlines
    // once the fab panel is used.
    QVERIFY(!form.Project().KeepOutlines);
    using zb::TCombinedProject;
    // Pointers to members let one loop compare all eight sections line by line, rather than
    // comparing the written files.
    for (const auto section :
         {&TCombinedProject::Options, &TCombinedProject::Footprints, &TCombinedProject::Board,
          &TCombinedProject::Cutouts, &TCombinedProject::Graphics, &TCombinedProject::Parts,
          &TCombinedProject::nets, &TCombinedProject::Texts})
        QVERIFY((form.Project().*section).Lines() == (expected.*section).Lines());

    int shown = 0;
    // Button5Click hands its window to this hook instead of showing it. The hook checks that the
    // preview holds the same fab pieces, two unfilled boards with the second at plan board b's
    // place, and the plan's size text. shown must end at exactly 1.
    form.ShowPreview = [&](TPreviewWindow& window) {
        ++shown;
        QCOMPARE(PartCounts(*window.Scene), PartCounts(fab));
        const QList<const TBoardItem*> boards = BoardItems(*window.Scene);
        QCOMPARE(boards.size(), 2);
        QVERIFY(!boards[0]->Filled() && !boards[1]->Filled());
        QCOMPARE(boards[1]->Box(), SceneRect(b));
        QCOMPARE(window.SizeLabel->text(), QString::fromStdString(zb::PanelSizeText(plan)));
    };
    form.Button5Click();
    QCOMPARE(shown, 1);
}

// With a 5 mm frame and a 2 mm gap on both sides, a side uses 5 + 5 + 2 + 2 = 14 mm. A 14 mm panel
// therefore leaves no room, which is a failure with no preview. A 20 mm panel leaves 6 mm, too
// little for either copy, which is a notice with one preview.
void TFabPreviewTest::panelThatCannotBeMadeWritesNothing_data() {
    QTest::addColumn<QString>("side");  // of a square panel, mm
    QTest::addColumn<QStringList>("failures");
    QTest::addColumn<QStringList>("notices");
    QTest::addColumn<int>("previews");
    // The full 5 mm frame and the 2 mm gap take 14 mm each way.
    QTest::newRow("no room inside the frame")
        << "14" << QStringList{"The panel leaves no room for boards inside its frame of 5.000 mm "
                               "and the routed gap."}
        << QStringList() << 0;
    QTest::newRow("boards left over")
        << "20" << QStringList()
        << QStringList{"Only 0 of the 2 boards fit into the panel (20.000 x 20.000 mm). Nothing "
                       "was written."}
        << 1;
}

// Process must stop before asking for a file name, and Preview must stop at the same point.
void TFabPreviewTest::panelThatCannotBeMadeWritesNothing() {
    QFETCH(QString, side);
    QFETCH(QStringList, failures);
    QFETCH(QStringList, notices);
    QFETCH(int, previews);
    TForm1& form = *f_->Form;
    form.Job().SetCell(0, 0, f_->Write("a.zbd", Project(800, 500)).toStdString());
    form.Job().SetCell(1, 0, "0");
    form.Job().SetCell(2, 0, "2");
    SetFab("2", side, side);
    QVERIFY(form.PanelSettings().FabChoices.On);

    f_->Dialogs.Answer({f_->Path("out.zbd")});
    form.RunCommand([&] { form.Button4Click(); });
    QCOMPARE(f_->Boxes.Failures, failures);
    QCOMPARE(f_->Boxes.Notices, notices);
    // Zero requests shows the save dialog was never opened, because the problem is found before
    // Process asks where to write.
    QCOMPARE(f_->Dialogs.Requests.size(), 0u);  // no save dialog
    QVERIFY(!QFile::exists(f_->Path("out.zbd")));

    // The preview stops as Process does; with boards left over it shows what fits, and no fab
    // panel around a plan without them.
    int shown = 0;
    form.ShowPreview = [&](TPreviewWindow& window) {
        ++shown;
        QVERIFY(PartCounts(*window.Scene).empty());
    };
    form.RunCommand([&] { form.Button5Click(); });
    QCOMPARE(shown, previews);
    // Each list held one message after Process, so Preview must add exactly one more.
    QCOMPARE(f_->Boxes.Failures.size() + f_->Boxes.Notices.size(), 2);
}

// QTEST_MAIN supplies main, which makes the application and runs the slots. The .moc include is
// needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TFabPreviewTest)
#include "FabPreviewTest.moc"
