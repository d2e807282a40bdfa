// The panel preview: "Preview" on the main window, the preview window it opens, and what it
// leaves alone.
#include <QDirIterator>
#include <QGraphicsScene>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "TestDoubles.h"
#include "combine/CombinedProject.h"
#include "combine/PanelPlan.h"
#include "ui/preview/BoardArtItem.h"
#include "ui/preview/LayerBoxes.h"
#include "ui/preview/PanelScene.h"
#include "ui/preview/PanelView.h"
#include "ui/preview/PreviewWindow.h"
#include "ui/PushButton.h"
#include "ui/SpinEdit.h"

using namespace zb::ui;
using zb::ui::test::Project;
using zb::ui::test::TWindowFixture;

namespace {

// Fills the job: the free row first, then appended rows; each row is path, rotation, count.
void SetRows(zb::TJobList& job, const QList<QStringList>& rows) {
    for (const QStringList& cells : rows) {
        // The job's first row counts as free only while it is the sole row and its path cell is
        // empty; every other set of cells goes into an appended row.
        const bool free = job.RowCount() == 1 && job.Cell(0, 0).empty();
        const std::size_t row = free ? 0 : job.AppendRow();
        for (int column = 0; column < 3; ++column) {
            job.SetCell(column, row, cells[column].toStdString());
        }
    }
}

// Joins the eight line lists in a fixed order, each closed by "--", so a line moved from one list
// to another still shows as a difference.
std::vector<std::string> AllLines(const zb::TCombinedProject& project) {
    std::vector<std::string> all;
    for (const zb::LineList* list :
         {&project.Options, &project.Footprints, &project.Board, &project.Cutouts,
          &project.Graphics, &project.Parts, &project.nets, &project.Texts}) {
        const std::vector<std::string> lines = list->Lines();
        all.insert(all.end(), lines.begin(), lines.end());
        all.emplace_back("--");
    }
    return all;
}

// Every file of the folder with its bytes.
QMap<QString, QByteArray> Files(const QString& folder) {
    QMap<QString, QByteArray> files;
    // Subdirectories are included, so files written anywhere below the folder are compared.
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path, TWindowFixture::Read(path));
    }
    return files;
}

// Board items come in ascending stacking order; the tests compare them index by index with the
// plan's boards.
QList<const TBoardItem*> BoardItems(const QGraphicsScene& scene) {
    QList<const TBoardItem*> boards;
    for (const QGraphicsItem* item : scene.items(Qt::AscendingOrder)) {
        if (item->type() == TBoardItem::Type) {
            boards << static_cast<const TBoardItem*>(item);
        }
    }
    return boards;
}

QList<const TBoardArtItem*> ArtItems(const QGraphicsScene& scene) {
    QList<const TBoardArtItem*> arts;
    for (const QGraphicsItem* item : scene.items(Qt::AscendingOrder)) {
        if (item->type() == TBoardArtItem::Type)
            arts << static_cast<const TBoardArtItem*>(item);
    }
    return arts;
}

// The wheel event is sent straight to the viewport; 120 is one notch of the wheel, and a negative
// angle turns it back.
void Wheel(TPanelView& view, QPoint at, int angle) {
    QWheelEvent event(at, view.viewport()->mapToGlobal(at), {}, {0, angle}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &event);
}

// The event's own button is always the left one; buttons gives what is held, so a release passes
// Qt::NoButton.
void Mouse(TPanelView& view, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, view.viewport()->mapToGlobal(at), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &event);
}

// Where the view shows a scene point, as a float point for comparing within a pixel or two.
bool Near(QPointF a, QPointF b) {
    // A Manhattan distance of three pixels allows for rounding between scene and view coordinates.
    return (a - b).manhattanLength() <= 3;
}

}  // namespace

// Each test gets a new window fixture, shown and active before the test starts.
class TPreviewTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void opensModallyAndCloses();
    void showsThePlanAndChangesNothing();
    void fitsZoomsAroundMouseAndDrags();
    void noWindowOnErrorOrHeightStop_data();
    void noWindowOnErrorOrHeightStop();

  private:
    // Three boards in two columns: a 800 x 500 twice, then b 300 x 200 turned a quarter.
    void SetThreeBoardJob();

    std::unique_ptr<TWindowFixture> f_;
};

void TPreviewTest::init() {
    f_ = std::make_unique<TWindowFixture>();
    QVERIFY(f_->Folder.isValid());
    f_->Form->show();
    QVERIFY(QTest::qWaitForWindowActive(f_->Form.get()));
}

void TPreviewTest::cleanup() {
    f_.reset();
}

void TPreviewTest::SetThreeBoardJob() {
    TForm1& form = *f_->Form;
    SetRows(form.Job(), {{f_->Write("a.zbd", Project(800, 500)), "0", "2"},
                         {f_->Write("b.zbd", Project(300, 200)), "90", "1"}});
    // These three figures are the {50, 25, 1000} that showsThePlanAndChangesNothing passes to
    // MakePanelPlan.
    form.SpinEdit1->setText("50");
    form.SpinEdit2->setText("25");
    form.SpinEdit3->setText("1000");
}

// The real modal path: the window is found while its own event loop runs, and closed.
void TPreviewTest::opensModallyAndCloses() {
    TForm1& form = *f_->Form;
    QCOMPARE(form.Button5->text(), QStringLiteral("Preview"));
    QCOMPARE(form.Button5->geometry(), QRect(384, 304, 75, 25));
    SetRows(form.Job(), {{f_->Write("a.zbd", Project(100, 50)), "0", "1"}});

    bool seen = false;
    // The zero-delay timer fires only once the preview's own modal loop runs. It checks that the
    // window is the active modal one, with its title and the form as parent, then closes it.
    QTimer::singleShot(0, this, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<TPreviewWindow*>(widget);
            if (window != nullptr && window->isVisible()) {
                seen = QApplication::activeModalWidget() == window &&
                       window->windowTitle() == QStringLiteral("Panel preview") &&
                       window->parentWidget() == &form;
                QTest::mouseClick(window->CloseButton, Qt::LeftButton);
            }
        }
    });
    QTest::mouseClick(form.Button5, Qt::LeftButton);  // returns once the window is closed

    QVERIFY(seen);
    // Once closed, the window is gone: no preview is left among the top-level widgets.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        QVERIFY(qobject_cast<TPreviewWindow*>(widget) == nullptr);
    }
    QVERIFY(f_->Boxes.Notices.isEmpty() && f_->Boxes.Failures.isEmpty());
    QVERIFY(form.isVisible());
}

void TPreviewTest::showsThePlanAndChangesNothing() {
    TForm1& form = *f_->Form;
    SetThreeBoardJob();
    // A combined project from an earlier run, which the preview must leave as it is.
    f_->Dialogs.Answer({f_->Path("panel.zbd")});
    // Process writes panel.zbd, so the form holds a combined project and the folder holds its
    // output.
    QTest::mouseClick(form.Button4, Qt::LeftButton);
    QVERIFY(!form.Project().Parts.Lines().empty());
    // Snapshots of the project's lines, every file's bytes and the number of dialogs asked so far,
    // compared after the preview closes.
    const std::vector<std::string> project = AllLines(form.Project());
    const QMap<QString, QByteArray> files = Files(f_->Folder.path());
    const std::size_t asked = f_->Dialogs.Requests.size();

    // The plan is made directly with the same figures as the spin edits, so the preview can be
    // compared against it.
    const zb::PanelPlan plan = zb::MakePanelPlan(form.Job(), {50, 25, 1000});
    QCOMPARE(plan.Boards.size(), 3u);
    int opened = 0;
    form.ShowPreview = [&](TPreviewWindow& window) {
        ++opened;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // 1625 x 0.0254 = 41.275 mm and 850 x 0.0254 = 21.59 mm.
        QCOMPARE(window.SizeLabel->text(),
                 QStringLiteral("1625.00 x 850.00 mils (41.275 x 21.590 mm)"));
        QCOMPARE(window.SizeLabel->text(), QString::fromStdString(zb::PanelSizeText(plan)));

        const QList<const TBoardItem*> boards = BoardItems(*window.Scene);
        QCOMPARE(boards.size(), 3);
        const QStringList names{"a.zbd", "a.zbd", "b.zbd"};
        for (int i = 0; i < boards.size(); ++i) {
            const zb::PlannedBoard& board = plan.Boards[static_cast<std::size_t>(i)];
            QCOMPARE(boards[i]->Prefix(), QString::fromStdString(board.Prefix()));
            QCOMPARE(boards[i]->FileName(), names[i]);
            QCOMPARE(boards[i]->Box(), SceneRect(board.Bounds));
            QCOMPARE(boards[i]->Outlines().size(), 1u);
            // Each board has one outline of four points, a rectangle on the board's bounds.
            QCOMPARE(boards[i]->Outlines()[0].size(), 4);
            QCOMPARE(boards[i]->Outlines()[0].boundingRect(), SceneRect(board.Bounds));
        }
        // Y points up: the quarter-turned b stands above the second a, in the second column.
        QCOMPARE(boards[2]->Box(), QRectF(825, -850, 200, 300));
        // From these boxes: columns are 25 apart (800, then 825) and boards in a column 50 apart.
        // The second a starts a new column because 500 + 50 + 500 exceeds the height of 1000. b,
        // 300 tall once turned, fits above it at 500 + 50 + 300 = 850.
        QCOMPARE(boards[1]->Box(), QRectF(825, -500, 800, 500));
        // Each copy drawn beneath its names, the two copies of a with one turn from one art.
        const QList<const TBoardArtItem*> arts = ArtItems(*window.Scene);
        QCOMPARE(arts.size(), 3);
        for (int i = 0; i < arts.size(); ++i) {
            QVERIFY(boards[i]->Drawn() && !boards[i]->Filled());
            // A lower z value puts each art under its board item.
            QVERIFY(arts[i]->zValue() < boards[i]->zValue());
            QCOMPARE(arts[i]->pos(), ScenePoint(plan.Boards[static_cast<std::size_t>(i)].Offset));
        }
        // Copies of one project with one turn share one art; b differs in both.
        QCOMPARE(arts[0]->Art(), arts[1]->Art());
        QVERIFY(arts[2]->Art() != arts[0]->Art());
        QVERIFY(window.Layers->isEnabled());
        // Three boards, three arts and the box make seven.
        QCOMPARE(window.Scene->items().size(), 7);  // and the panel's dashed box
        window.CloseButton->click();
        QVERIFY(!window.isVisible());
    };
    QTest::mouseClick(form.Button5, Qt::LeftButton);

    QCOMPARE(opened, 1);
    QVERIFY(f_->Boxes.Notices.isEmpty() && f_->Boxes.Failures.isEmpty());
    // After the preview, the project lines, the files and the dialog count are all as before.
    QCOMPARE(AllLines(form.Project()), project);
    QCOMPARE(Files(f_->Folder.path()), files);
    QCOMPARE(f_->Dialogs.Requests.size(), asked);  // no save dialog
}

void TPreviewTest::fitsZoomsAroundMouseAndDrags() {
    SetThreeBoardJob();
    f_->Form->ShowPreview = [](TPreviewWindow& window) {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TPanelView& view = *window.View;
        const QRect area = view.viewport()->rect();
        // Fitted: the panel and its margin inside the view, filling it in one direction.
        const QRectF drawing = QRectF(0, -850, 1625, 850).adjusted(-50, -50, 50, 50);
        const QRectF shown = view.mapFromScene(drawing).boundingRect();
        QVERIFY2(QRectF(area).adjusted(-1, -1, 1, 1).contains(shown), "drawing not inside");
        // Six pixels of slack on the side the drawing fills allow for rounding.
        QVERIFY(shown.width() >= area.width() - 6 || shown.height() >= area.height() - 6);
        const double fitted = view.Scale();

        // The wheel zooms around the mouse: the point under it stays there.
        const QPoint at = area.center() + QPoint(70, -40);
        const QPointF under = view.mapToScene(at);
        Wheel(view, at, 120);
        QVERIFY(qAbs(view.Scale() - fitted * TPanelView::WheelStep) < 1e-9);
        QVERIFY(Near(view.mapFromScene(under), at));
        // Two notches back from one notch in: fitted x step / (step x step) = fitted / step.
        Wheel(view, at, -240);
        QVERIFY(qAbs(view.Scale() - fitted / TPanelView::WheelStep) < 1e-9);
        QVERIFY(Near(view.mapFromScene(under), at));

        // Dragging takes the drawing along with the mouse.
        const QPoint to = at + QPoint(40, 25);
        // The drag is pressed, moved in two steps and released; the scene point under the press
        // must end under the release point.
        Mouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton);
        Mouse(view, QEvent::MouseMove, at + QPoint(20, 10), Qt::LeftButton);
        Mouse(view, QEvent::MouseMove, to, Qt::LeftButton);
        Mouse(view, QEvent::MouseButtonRelease, to, Qt::NoButton);
        QVERIFY2(Near(view.mapFromScene(under), to), "the drawing did not follow the drag");

        // Fit shows the whole drawing again, centred.
        QTest::mouseClick(window.FitButton, Qt::LeftButton);
        // Fit restores the fitted scale to within 1e-9 and centres the drawing.
        QVERIFY(qAbs(view.Scale() - fitted) < 1e-9);
        QVERIFY(Near(view.mapFromScene(drawing.center()), QRectF(area).center()));
        window.CloseButton->click();
    };
    QTest::mouseClick(f_->Form->Button5, Qt::LeftButton);
    QVERIFY(f_->Boxes.Failures.isEmpty());
}

void TPreviewTest::noWindowOnErrorOrHeightStop_data() {
    // Without a board, the single empty job row is read, and an empty value fails to read as an
    // integer.
    QTest::addColumn<bool>("board");  // false: the single empty job row
    QTest::addColumn<QString>("maxHeight");
    QTest::addColumn<QStringList>("notices");
    QTest::addColumn<QStringList>("failures");
    QTest::newRow("empty row") << false << "0" << QStringList()
                               << QStringList{"'' is not a valid integer value."};
    // A 500-mil-tall board with a maximum height of 499 stops the run with a notice rather than a
    // failure.
    QTest::newRow("height stop")
        << true << "499"
        << QStringList{"Your maximum height is too small to accomodate one or more of your "
                       "boards.  Process terminated"}
        << QStringList();
}

void TPreviewTest::noWindowOnErrorOrHeightStop() {
    QFETCH(bool, board);
    QFETCH(QString, maxHeight);
    QFETCH(QStringList, notices);
    QFETCH(QStringList, failures);
    TForm1& form = *f_->Form;
    if (board) {
        SetRows(form.Job(), {{f_->Write("a.zbd", Project(100, 500)), "0", "1"}});
    }
    form.SpinEdit3->setText(maxHeight);
    // Snapshot of the folder, to show that nothing is written.
    const QMap<QString, QByteArray> files = Files(f_->Folder.path());
    int opened = 0;
    form.ShowPreview = [&](TPreviewWindow&) { ++opened; };

    QTest::mouseClick(form.Button5, Qt::LeftButton);
    QCOMPARE(opened, 0);
    QCOMPARE(f_->Boxes.Notices, notices);
    QCOMPARE(f_->Boxes.Failures, failures);
    QVERIFY(f_->Dialogs.Requests.empty());
    QVERIFY(form.Project().Parts.Lines().empty());
    QCOMPARE(Files(f_->Folder.path()), files);
    // The window goes on: the next command runs.
    QTest::mouseClick(form.Button5, Qt::LeftButton);
    // The second click repeats the one message, so each row ends with two messages in all.
    QCOMPARE(f_->Boxes.Notices.size() + f_->Boxes.Failures.size(), 2);
}

QTEST_MAIN(TPreviewTest)
#include "PreviewTest.moc"
