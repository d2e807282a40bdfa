// The main window driven as a user drives it: answered file dialogs, clicks, the popup menu.
#include <QContextMenuEvent>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "TestDoubles.h"
#include "combine/CombineJob.h"
#include "combine/CombinedProject.h"
#include "ui/ClientArea.h"
#include "ui/JobGrid.h"
#include "ui/PushButton.h"
#include "ui/SpinEdit.h"
#include "ui/Unit2.h"
#include "ui/WindowPlacement.h"

using namespace zb::ui;
using zb::ui::test::Project;
using zb::ui::test::ProjectWithoutOutline;
using zb::ui::test::TWindowFixture;

namespace {

// Reads one job row as text, in column order: path, rotation, count.
QStringList Row(const zb::TJobList& job, std::size_t row) {
    QStringList cells;
    for (int column = 0; column < 3; ++column) {
        cells << QString::fromStdString(job.Cell(column, row));
    }
    return cells;
}

// Reads the whole job as one list of three cells per row, so a job can be compared against an
// expected table in one QCOMPARE.
QList<QStringList> Rows(const zb::TJobList& job) {
    QList<QStringList> rows;
    for (std::size_t row = 0; row < job.RowCount(); ++row) {
        rows << Row(job, row);
    }
    return rows;
}

// Appends one row per path with rotation "0" and count "1", the same values Add File(s) fills in.
void FillRows(zb::TJobList& job, const QStringList& paths) {
    for (const QString& path : paths) {
        const std::size_t row = job.AppendRow();
        job.SetCell(0, row, path.toStdString());
        job.SetCell(1, row, "0");
        job.SetCell(2, row, "1");
    }
}

// visualRect is in viewport coordinates, so clicks at this point must be sent to grid.viewport().
QPoint CellCentre(const TJobGrid& grid, int row, int column) {
    return grid.visualRect(grid.model()->index(row, column)).center();
}

}  // namespace

class TForm1Test : public QObject {
    Q_OBJECT

  private slots:
    // The window is shown and must become active so that focus checks and key clicks reach it.
    void init();
    void cleanup();
    void startUpState();
    void addFilesNoticesProjectWithoutOutline();
    void addFilesStopsAtUnreadableFile();
    void menuCommandActsOnRowCurrentBeforeRightClick_data();
    void menuCommandActsOnRowCurrentBeforeRightClick();
    void deletingLastRowMovesCurrentCell();
    void saveAndLoadJob();
    void processWritesWhatTheCoreWrites();
    void processStopsAtHeightWithNotice();
    void processErrorBecomesFailureReport();

  private:
    void RightClick(int row);

    std::unique_ptr<TWindowFixture> f_;
};

void TForm1Test::init() {
    f_ = std::make_unique<TWindowFixture>();
    QVERIFY(f_->Folder.isValid());
    f_->Form->show();
    QVERIFY(QTest::qWaitForWindowActive(f_->Form.get()));
}

void TForm1Test::cleanup() {
    f_.reset();
}

// Right click on a row of the grid: the mouse press and the context-menu event it brings.
void TForm1Test::RightClick(int row) {
    TJobGrid& grid = *f_->Form->StringGrid1;
    // In the path column, so that the menu opens where the mouse is, not pushed off the edge.
    const QPoint at = CellCentre(grid, row, 0);
    QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, grid.viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid.viewport(), &menuEvent);
    QVERIFY(f_->Form->PopupMenu1->isVisible());
    QCOMPARE(f_->Form->PopupMenu1->pos(), grid.viewport()->mapToGlobal(at));
}

void TForm1Test::startUpState() {
    TForm1& form = *f_->Form;
    // The title's double space is checked as the form has it.
    QCOMPARE(form.windowTitle(), QStringLiteral("ZBD Combiner 0.20 - Job  Builder"));
    // The menu bar and the status line add their heights; the client area is as designed.
    const QSize outer(674, 419 + form.MainMenu->height() + form.StatusLine->height());
    QCOMPARE(OuterSize(form), outer);
    QCOMPARE(form.ClientArea->size(),
             QSize(674, 419) - (form.frameGeometry().size() - form.size()));
    QCOMPARE(form.ClientArea->y(), form.MainMenu->height());
    QCOMPARE(form.frameGeometry().topLeft(),
             CentredPosition(QGuiApplication::primaryScreen()->geometry().size(), outer));
    QVERIFY(form.StringGrid1->hasFocus());

    const TJobGrid& grid = *form.StringGrid1;
    // A new job holds one empty row.
    QCOMPARE(Rows(form.Job()), QList<QStringList>{QStringList({"", "", ""})});
    QCOMPARE(grid.model()->columnCount(), 3);
    QCOMPARE(grid.columnWidth(0), 512);
    QCOMPARE(grid.columnWidth(1), 64);
    QCOMPARE(grid.rowHeight(0), 24);
    QVERIFY(grid.horizontalHeader()->isHidden() && grid.verticalHeader()->isHidden());
    // Cells are edited only by double click or the edit key, not by typing over them.
    QCOMPARE(grid.editTriggers(),
             QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    QCOMPARE(grid.currentIndex(), grid.model()->index(0, 0));

    // Tab order: the grid, "Add File(s)", "Process", the three settings, "Preview", "Panel...",
    // and round again.
    const QList<QWidget*> order{form.StringGrid1, form.Button3,   form.Button4, form.SpinEdit1,
                                form.SpinEdit2,   form.SpinEdit3, form.Button5, form.Button6};
    // Eight Tab presses starting at the grid each move to the next widget in order. The modulo
    // brings the last press (i = 7) back to order[0], the grid.
    for (int i = 0; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), order[(i + 1) % order.size()]);
    }
    QCOMPARE(form.SpinEdit1->text(), QStringLiteral("100"));
    QCOMPARE(form.SpinEdit2->text(), QStringLiteral("100"));
    QCOMPARE(form.SpinEdit3->text(), QStringLiteral("0"));

    QVERIFY(form.RepeatCountForm() != nullptr);
    QVERIFY(!form.RepeatCountForm()->isVisible());

    // A job without changes closes without a question.
    QVERIFY(form.close());
    QVERIFY(f_->Boxes.Notices.isEmpty() && f_->Boxes.Failures.isEmpty());
    QVERIFY(f_->Boxes.Questions.isEmpty());
}

// The first Add File(s) click is answered with three files, the second click is cancelled. The
// file without an outline is refused with a notice while the files on either side are added, and a
// goes into the free first row, so two rows result.
void TForm1Test::addFilesNoticesProjectWithoutOutline() {
    const QString a = f_->Write("a.zbd", Project(100, 50));
    const QString none = f_->Write("none.zbd", ProjectWithoutOutline());
    const QString b = f_->Write("b.zbd", Project(200, 80));
    f_->Dialogs.Answer({a, none, b});
    f_->Dialogs.Cancel();
    QTest::mouseClick(f_->Form->Button3, Qt::LeftButton);
    QTest::mouseClick(f_->Form->Button3, Qt::LeftButton);

    QCOMPARE(
        f_->Boxes.Notices,
        QStringList{"File: " + none + " does not have a board outline.  It will not be added"});
    QCOMPARE(Rows(f_->Form->Job()),
             (QList<QStringList>{{a, "0", "1"}, {b, "0", "1"}}));  // the free row was filled
    QCOMPARE(f_->Form->StringGrid1->model()->rowCount(), 2);
    QCOMPARE(f_->Form->StringGrid1->model()->index(1, 0).data().toString(), b);

    const auto& asked = f_->Dialogs.Requests;
    QCOMPARE(asked.size(), 2u);
    QCOMPARE(asked[0].Settings.Name, QStringLiteral("OpenDialog1"));
    QCOMPARE(asked[0].Settings.Filter, QStringLiteral("Zelboard projects|*.zbd"));
    QCOMPARE(asked[0].Settings.DefaultExt, QStringLiteral("zbd"));
    QVERIFY(asked[0].Settings.MultiSelect);
    QCOMPARE(asked[0].FileName, QString());
    // The second dialog opens with the first file of the previous selection.
    QCOMPARE(asked[1].FileName, a);  // opens with the name last chosen
    QVERIFY(f_->Boxes.Failures.isEmpty());
}

// A missing file stops the batch: a is added, and b, which comes after the missing file, is not.
void TForm1Test::addFilesStopsAtUnreadableFile() {
    const QString a = f_->Write("a.zbd", Project(100, 50));
    const QString missing = f_->Path("missing.zbd");
    const QString b = f_->Write("b.zbd", Project(100, 50));
    f_->Dialogs.Answer({a, missing, b});
    QTest::mouseClick(f_->Form->Button3, Qt::LeftButton);

    QCOMPARE(Rows(f_->Form->Job()), QList<QStringList>{QStringList({a, "0", "1"})});
    QCOMPARE(f_->Boxes.Failures.size(), 1);
    const QString failure = f_->Boxes.Failures.first();
    QVERIFY2(failure.startsWith("Cannot open file \"" + missing + "\". "), qPrintable(failure));
    // The message ends with exactly one period, so the file error's own period is not doubled.
    QVERIFY2(failure.endsWith(u'.') && !failure.endsWith(u".."), qPrintable(failure));
    // The program goes on: the next command runs as usual.
    f_->Dialogs.Answer({b});
    QTest::mouseClick(f_->Form->Button3, Qt::LeftButton);
    QCOMPARE(f_->Form->Job().RowCount(), 2u);
}

// The job is a, b, c with b current. Each menu item must act on b, not on c where the right click
// lands. N01, N901, N11 and N2701 set b's rotation to 0, 90, 180 and 270. Only Delete, Up and Down
// carry shortcuts.
void TForm1Test::menuCommandActsOnRowCurrentBeforeRightClick_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QKeySequence>("keys");  // shown as the menu bar's item has them
    const QStringList a{"a", "0", "1"}, b{"b", "0", "1"}, c{"c", "0", "1"};
    QTest::newRow("Delete Item") << "DeleteItem1" << QList<QStringList>{a, c}
                                 << QKeySequence(Qt::Key_Delete);
    QTest::newRow("Up") << "Up1" << QList<QStringList>{b, a, c}
                        << QKeySequence(Qt::CTRL | Qt::Key_Up);
    QTest::newRow("Down") << "Down1" << QList<QStringList>{a, c, b}
                          << QKeySequence(Qt::CTRL | Qt::Key_Down);
    QTest::newRow("0") << "N01" << QList<QStringList>{a, {"b", "0", "1"}, c} << QKeySequence();
    QTest::newRow("90") << "N901" << QList<QStringList>{a, {"b", "90", "1"}, c} << QKeySequence();
    QTest::newRow("180") << "N11" << QList<QStringList>{a, {"b", "180", "1"}, c} << QKeySequence();
    QTest::newRow("270") << "N2701" << QList<QStringList>{a, {"b", "270", "1"}, c}
                         << QKeySequence();
}

void TForm1Test::menuCommandActsOnRowCurrentBeforeRightClick() {
    QFETCH(QString, item);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QKeySequence, keys);
    TForm1& form = *f_->Form;
    FillRows(form.Job(), {"a", "b", "c"});
    QTest::mouseClick(form.StringGrid1->viewport(), Qt::LeftButton, {},
                      CellCentre(*form.StringGrid1, 1, 0));
    QCOMPARE(form.Job().CurrentRow(), 1u);

    RightClick(2);
    QCOMPARE(form.Job().CurrentRow(), 1u);  // the right click did not move it
    QVERIFY(form.StringGrid1->hasFocus());
    auto* action = form.PopupMenu1->findChild<QAction*>(item);
    QVERIFY(action != nullptr);
    QVERIFY(action->isEnabled());
    QCOMPARE(action->shortcut(), keys);
    action->trigger();
    form.PopupMenu1->close();

    QCOMPARE(Rows(form.Job()), rows);
    // In every row of the table the current row index stays 1, even after Up or Down has moved b
    // away from it.
    QCOMPARE(form.Job().CurrentRow(), 1u);
    QVERIFY(f_->Boxes.Failures.isEmpty());
}

// The current cell is row 2, column 1, and the right click is on row 0. Deleting removes row 2, so
// the current cell falls back to row 1 in the same column.
void TForm1Test::deletingLastRowMovesCurrentCell() {
    TForm1& form = *f_->Form;
    FillRows(form.Job(), {"a", "b", "c"});
    TJobGrid& grid = *form.StringGrid1;
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(grid, 2, 1));
    RightClick(0);
    form.DeleteItem1->trigger();
    form.PopupMenu1->close();
    QCOMPARE(Rows(form.Job()), (QList<QStringList>{{"a", "0", "1"}, {"b", "0", "1"}}));
    QCOMPARE(form.Job().CurrentRow(), 1u);
    QCOMPARE(grid.currentIndex(), grid.model()->index(1, 1));
    // The arrow keys go on from there.
    QTest::keyClick(&grid, Qt::Key_Up);
    // The arrow key moves on from the new current cell, which shows the grid and the job agree on
    // it.
    QCOMPARE(form.Job().CurrentRow(), 0u);
}

void TForm1Test::saveAndLoadJob() {
    TForm1& form = *f_->Form;
    FillRows(form.Job(), {"a.zbd", "my b.zbd"});
    const QString job = f_->Path("job.zbq");
    f_->Dialogs.Answer({job});
    form.SaveBuild1->trigger();
    // Rows are written comma-separated with CRLF endings, and a path with a space is quoted.
    QCOMPARE(TWindowFixture::Read(job), QByteArray("a.zbd,0,1\r\n\"my b.zbd\",0,1\r\n"));

    // Cancel writes nothing, and the dialog opened with the name chosen before.
    form.Job().SetCell(1, 0, "90");
    f_->Dialogs.Cancel();
    form.SaveBuild1->trigger();
    QCOMPARE(TWindowFixture::Read(job), QByteArray("a.zbd,0,1\r\n\"my b.zbd\",0,1\r\n"));

    // The rotation set since is not saved: the question comes first, and Discard goes on.
    f_->Boxes.Answers = {TSaveAnswer::Discard, TSaveAnswer::Discard};
    f_->Dialogs.Answer({job});
    form.LoadBuild1->trigger();
    QCOMPARE(f_->Boxes.Questions.size(), 1);
    // The saved relative paths come back taken from the job file's folder.
    QCOMPARE(Rows(form.Job()), (QList<QStringList>{{"a.zbd", "90", "1"},
                                                   {"my b.zbd", "0", "1"},
                                                   {f_->Path("a.zbd"), "0", "1"},
                                                   {f_->Path("my b.zbd"), "0", "1"}}));
    f_->Dialogs.Answer({f_->Path("gone.zbq")});
    form.LoadBuild1->trigger();
    QCOMPARE(f_->Boxes.Failures, QStringList{"File not found."});

    const auto& asked = f_->Dialogs.Requests;
    // Four dialogs: save, cancelled save, open, open. The open dialog's filter, DefaultExt and
    // single selection are checked as the form sets them. Each second dialog opens with the job's
    // name.
    QCOMPARE(asked.size(), 4u);
    QCOMPARE(asked[0].Settings.Name, QStringLiteral("SaveDialog2"));
    QCOMPARE(asked[0].Settings.Filter, QStringLiteral("Zelboard Combiner Job|*.zbq"));
    QCOMPARE(asked[0].Settings.DefaultExt, QStringLiteral("zbq"));
    QCOMPARE(asked[1].FileName, job);
    QCOMPARE(asked[2].Settings.Name, QStringLiteral("OpenDialog2"));
    QCOMPARE(asked[2].Settings.Filter, QStringLiteral("Zelboard combiner job|*.zbq"));
    QCOMPARE(asked[2].Settings.DefaultExt, QString());
    QVERIFY(!asked[2].Settings.MultiSelect);
    QCOMPARE(asked[3].FileName, job);
}

// b is set to rotation 90 and count 2, and the spin edits to 50, 25 and 1000. The written file
// must equal, byte for byte, what CombineJob and WriteCombinedProject produce from the same rows
// and values.
void TForm1Test::processWritesWhatTheCoreWrites() {
    TForm1& form = *f_->Form;
    const QString a = f_->Write("a.zbd", Project(800, 500));
    const QString b = f_->Write("b.zbd", Project(300, 200));
    f_->Dialogs.Answer({a, b});
    QTest::mouseClick(form.Button3, Qt::LeftButton);
    form.Job().SetCell(1, 1, "90");
    form.Job().SetCell(2, 1, "2");
    form.SpinEdit1->setText("50");
    form.SpinEdit2->setText("25");
    form.SpinEdit3->setText("1000");

    const QString out = f_->Path("panel.zbd");
    f_->Dialogs.Answer({out});
    QTest::mouseClick(form.Button4, Qt::LeftButton);
    QVERIFY(f_->Boxes.Failures.isEmpty() && f_->Boxes.Notices.isEmpty());
    QCOMPARE(f_->Dialogs.Requests.back().Settings.Name, QStringLiteral("SaveDialog1"));
    QCOMPARE(f_->Dialogs.Requests.back().Settings.Filter,
             QStringLiteral("Zelboard Projects|*.zbd"));
    QCOMPARE(f_->Dialogs.Requests.back().Settings.DefaultExt, QStringLiteral("zbd"));

    zb::TJobList rows;
    FillRows(rows, {a, b});
    rows.SetCell(1, 1, "90");
    rows.SetCell(2, 1, "2");
    zb::TCombinedProject expected;
    QVERIFY(zb::CombineJob(rows, 50, 25, 1000, expected));
    const QString reference = f_->Path("reference.zbd");
    zb::WriteCombinedProject(expected, reference.toStdString());
    const QByteArray written = TWindowFixture::Read(out);
    QVERIFY(written.contains("B_R1"));  // three instances were merged
    QCOMPARE(written, TWindowFixture::Read(reference));
    // The result stays in the window until the next run.
    QCOMPARE(form.Project().Parts.Lines(), expected.Parts.Lines());
}

// The board is 500 tall and the maximum height is 499, so Process stops with a notice. The one
// request is the open dialog of Add File(s), so no save dialog was opened.
void TForm1Test::processStopsAtHeightWithNotice() {
    TForm1& form = *f_->Form;
    f_->Dialogs.Answer({f_->Write("a.zbd", Project(100, 500))});
    QTest::mouseClick(form.Button3, Qt::LeftButton);
    form.SpinEdit3->setText("499");
    QTest::mouseClick(form.Button4, Qt::LeftButton);
    QCOMPARE(f_->Boxes.Notices,
             QStringList{"Your maximum height is too small to accomodate one or more of your "
                         "boards.  Process terminated"});
    QCOMPARE(f_->Dialogs.Requests.size(), 1u);  // no save dialog
}

void TForm1Test::processErrorBecomesFailureReport() {
    TForm1& form = *f_->Form;
    // The count cell of the empty row fails to parse, so Process reports this before opening any
    // dialog, and the window stays open.
    QTest::mouseClick(form.Button4, Qt::LeftButton);  // the single empty row: no count
    QCOMPARE(f_->Boxes.Failures, QStringList{"'' is not a valid integer value."});
    QVERIFY(f_->Dialogs.Requests.empty());
    QVERIFY(form.isVisible());

    // An error of a project's content: its file and line come first, as on the command line.
    const QString path = f_->Write("a.zbd", Project(100, 50));
    f_->Dialogs.Answer({path});
    QTest::mouseClick(form.Button3, Qt::LeftButton);
    // Rewritten after it was added, so Process reads the broken content at run time. The bad pos
    // line is the eighth line of the file, which gives ":8:" in the message.
    f_->Write("a.zbd",
              "[options]\r\n[board]\r\n  corner: 1 0 0 0 0\r\n  corner: 2 0 2540000 0 1\r\n"
              "[solder_mask_cutouts]\r\n[parts]\r\npart: U1\r\n  pos: oops 0 0 0\r\n[nets]\r\n"
              "[texts]\r\n[end]\r\n");
    QTest::mouseClick(form.Button4, Qt::LeftButton);
    QCOMPARE(f_->Boxes.Failures.size(), 2);
    QCOMPARE(f_->Boxes.Failures.last(), path + ":8: 'oops' is not a valid integer value.");
}

// QTEST_MAIN supplies main, and the .moc include is needed for the Q_OBJECT class defined in this
// file.
QTEST_MAIN(TForm1Test)
#include "Form1Test.moc"
