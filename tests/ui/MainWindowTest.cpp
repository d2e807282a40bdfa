// The main window as a user at home in it works: every shortcut of the menu bar, the cells
// edited in place and what they refuse, rows whose project cannot be read, the grid growing with
// the window.
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <functional>

#include "TestDoubles.h"
#include "ui/ClientArea.h"
#include "ui/JobGrid.h"
#include "ui/JobTableModel.h"
#include "ui/preview/PreviewWindow.h"
#include "ui/PushButton.h"
#include "ui/SpinEdit.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/WindowPlacement.h"

using namespace zb::ui;
using zb::ui::test::Project;
using zb::ui::test::TWindowFixture;

// Each test function gets a new TWindowFixture from init, so no job, dialog answer or box answer
// carries over between them.
class TMainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void everyShortcutRunsItsCommand();
    void menuBarItemsAreThePopupsCommands();
    void cellsAreEditedInPlace();
    void editsACellCannotTakeAreRefused_data();
    void editsACellCannotTakeAreRefused();
    void unreadableRowsAreMarkedAtOnce();
    void gridGrowsWithTheWindow();

  private:
    // Three rows a, b, c of real projects, row 1 current.
    void ThreeRows();
    QString Cells(int column) const;

    std::unique_ptr<TWindowFixture> f_;
};

void TMainWindowTest::init() {
    f_ = std::make_unique<TWindowFixture>();
    f_->Form->show();
    QVERIFY(QTest::qWaitForWindowActive(f_->Form.get()));
}

void TMainWindowTest::cleanup() {
    f_.reset();
}

void TMainWindowTest::ThreeRows() {
    f_->Dialogs.Answer({f_->Write("a.zbd", Project(100, 50)), f_->Write("b.zbd", Project(80, 40)),
                        f_->Write("c.zbd", Project(60, 30))});
    f_->Form->Button3Click();
    // With b current, Delete leaves "a c", Ctrl+Up gives "b a c" and Ctrl+Down gives "a c b".
    f_->Form->Job().SetCurrentRow(1);
}

// "a b c": the file names of a column's cells, or the cells themselves.
QString TMainWindowTest::Cells(int column) const {
    QStringList cells;
    const zb::TJobList& job = f_->Form->Job();
    for (std::size_t row = 0; row < job.RowCount(); ++row) {
        const QString cell = QString::fromStdString(job.Cell(column, row));
        // In the path column only the name before the first dot of the last path part is kept, so
        // ".../a.zbd" becomes "a"; other columns are taken as they stand.
        cells << (column == 0 ? cell.section(u'/', -1).section(u'.', 0, 0) : cell);
    }
    return cells.join(u' ');
}

void TMainWindowTest::everyShortcutRunsItsCommand() {
    struct Case {
        QKeySequence Keys;
        std::function<bool(TWindowFixture&)> Ran;
    };
    // Builds a check that the last file-dialog request carried the given name; with no request at
    // all it yields false.
    const auto asked = [](const char* dialog) {
        return [dialog](TWindowFixture& f) {
            return !f.Dialogs.Requests.empty() &&
                   f.Dialogs.Requests.back().Settings.Name == QLatin1String(dialog);
        };
    };
    bool previewed = false;
    QString textWindow;
    // Replacing the hooks records the preview and the text window instead of showing them.
    f_->Form->ShowPreview = [&](TPreviewWindow&) { previewed = true; };
    f_->Form->ShowTextWindow = [&](QDialog& dialog) { textWindow = dialog.windowTitle(); };
    const std::vector<Case> cases{
        {QKeySequence(Qt::CTRL | Qt::Key_N),
         [](TWindowFixture& f) { return f.Form->Job().RowCount() == 1; }},
        {QKeySequence(Qt::CTRL | Qt::Key_O), asked("OpenDialog2")},
        {QKeySequence(Qt::CTRL | Qt::Key_S), asked("SaveDialog2")},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), asked("SaveDialog2")},
        {QKeySequence(Qt::CTRL | Qt::Key_I), asked("OpenDialog1")},
        {QKeySequence(Qt::CTRL | Qt::Key_P), asked("SaveDialog1")},
        {QKeySequence(Qt::Key_Delete), [this](TWindowFixture&) { return Cells(0) == "a c"; }},
        {QKeySequence(Qt::CTRL | Qt::Key_Up),
         [this](TWindowFixture&) { return Cells(0) == "b a c"; }},
        {QKeySequence(Qt::CTRL | Qt::Key_Down),
         [this](TWindowFixture&) { return Cells(0) == "a c b"; }},
        {QKeySequence(Qt::Key_F5), [&](TWindowFixture&) { return previewed; }},
        {QKeySequence(Qt::Key_F1), [&](TWindowFixture&) { return textWindow == "Manual"; }},
        {QKeySequence(Qt::CTRL | Qt::Key_Q),
         [](TWindowFixture& f) { return !f.Form->isVisible(); }},
    };
    // The window is shown again at the start of each case because Ctrl+Q hides it.
    for (const Case& c : cases) {
        f_->Form->show();
        QVERIFY(QTest::qWaitForWindowActive(f_->Form.get()));
        // An unsaved-changes question raised by a key or by the NewJob1Click below is answered
        // with Discard.
        f_->Boxes.Answers = {TSaveAnswer::Discard};
        ThreeRows();
        f_->Form->StringGrid1->setFocus();
        // Clearing here keeps ThreeRows's own open-dialog request out of the checks, so the checks
        // only see what the key itself asked for.
        f_->Dialogs.Requests.clear();
        QTest::keySequence(f_->Form.get(), c.Keys);
        QVERIFY2(c.Ran(*f_), qPrintable(c.Keys.toString()));
        // One command per key: no other item claimed it as well.
        QVERIFY2(f_->Dialogs.Requests.size() <= 1, qPrintable(c.Keys.toString()));
        QVERIFY2(f_->Boxes.Failures.isEmpty(), qPrintable(f_->Boxes.Failures.join(u'\n')));
        // Each case starts from a new job.
        f_->Form->NewJob1Click();
    }
}

void TMainWindowTest::menuBarItemsAreThePopupsCommands() {
    TForm1& form = *f_->Form;
    QStringList titles;
    for (QAction* menu : form.MainMenu->actions())
        titles << menu->text();
    QCOMPARE(titles, (QStringList{"&File", "&Edit", "&View", "&Help"}));
    // Delete Item and Set Rotation are the popup menu's very items.
    QVERIFY(form.DeleteItem1->associatedObjects().size() >= 2);
    QVERIFY(form.CreateRotatedVersion1->associatedObjects().size() >= 2);
    // The window's own items keep their names; the Parts' captions are unchanged.
    QCOMPARE(form.SaveBuild1->text(), QStringLiteral("Save Job"));
    QCOMPARE(form.LoadBuild1->text(), QStringLiteral("Load Job"));
    // The renamed items carry the same keys as Save Job As... and Open Job.
    QCOMPARE(form.SaveBuild1->shortcut(), form.SaveJobAs1->shortcut());
    QCOMPARE(form.LoadBuild1->shortcut(), form.OpenJob1->shortcut());
    // Set Repeat Count... opens the repeat-count dialog as the popup's item does.
    ThreeRows();
    bool opened = false;
    // Runs inside the modal loop that trigger starts; rejecting the dialog lets trigger return, so
    // the test does not hang when the dialog opens.
    QTimer::singleShot(0, this, [&] {
        opened = QApplication::activeModalWidget() == static_cast<QWidget*>(form.RepeatCountForm());
        if (opened)
            form.RepeatCountForm()->reject();
    });
    form.SetRepeatCount2->trigger();
    QVERIFY(opened);
}

void TMainWindowTest::cellsAreEditedInPlace() {
    ThreeRows();
    TJobGrid& grid = *f_->Form->StringGrid1;
    // Editing the rotation opens the list of the four; choosing one sets it.
    const QModelIndex rotation = grid.model()->index(1, 1);
    grid.setCurrentIndex(rotation);
    grid.edit(rotation);
    auto* box = grid.findChild<QComboBox*>(QStringLiteral("RotationEditor"));
    QVERIFY(box != nullptr);
    QCOMPARE(box->count(), 4);
    box->setCurrentText(QStringLiteral("180"));
    grid.itemDelegate()->setModelData(box, grid.model(), rotation);
    // Only b's rotation changes; a and c keep 0.
    QCOMPARE(Cells(1), QStringLiteral("0 180 0"));

    // F2 on the count opens a spin box from 1 up.
    grid.setCurrentIndex(grid.model()->index(2, 2));
    // F2 opens the editor on the current cell, which is c's count.
    QTest::keyClick(&grid, Qt::Key_F2);
    auto* spin = grid.findChild<QSpinBox*>(QStringLiteral("CountEditor"));
    QVERIFY(spin != nullptr);
    QCOMPARE(spin->minimum(), 1);
    // QSpinBox clamps a value below its minimum, so the spin box still holds 1.
    spin->setValue(0);  // below the least: the box keeps 1
    QCOMPARE(spin->value(), 1);
    spin->setValue(12);
    grid.itemDelegate()->setModelData(spin, grid.model(), grid.model()->index(2, 2));
    // Only c's count changes; the other rows keep 1.
    QCOMPARE(Cells(2), QStringLiteral("1 1 12"));
    QVERIFY(f_->Form->JobState().Changed());
}

void TMainWindowTest::editsACellCannotTakeAreRefused_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("value");
    QTest::newRow("a rotation off the quarter turns") << 0 << 1 << "45";
    QTest::newRow("a negative rotation") << 0 << 1 << "-90";
    QTest::newRow("no rotation") << 0 << 1 << "";
    QTest::newRow("a count of 0") << 0 << 2 << "0";
    QTest::newRow("a negative count") << 0 << 2 << "-3";
    QTest::newRow("a count in exponent form") << 0 << 2 << "1e9";
    QTest::newRow("a count past 32 bits") << 0 << 2 << "4294967296";
    QTest::newRow("the path") << 0 << 0 << "x.zbd";
    // Row 3 is the free row that the test appends after the three project rows.
    QTest::newRow("the free row's count") << 3 << 2 << "2";
}

void TMainWindowTest::editsACellCannotTakeAreRefused() {
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, value);
    ThreeRows();
    zb::TJobList& job = f_->Form->Job();
    job.AppendRow();  // a free row at the end
    QAbstractItemModel& model = f_->Form->JobModel();
    const QModelIndex cell = model.index(row, column);
    const QString before = cell.data().toString();
    // A refused edit makes setData return false, leaves the cell unchanged and raises no failure
    // box.
    QVERIFY(!model.setData(cell, value));
    QCOMPARE(cell.data().toString(), before);
    QVERIFY(f_->Boxes.Failures.isEmpty());
}

void TMainWindowTest::unreadableRowsAreMarkedAtOnce() {
    TForm1& form = *f_->Form;
    // The second row names a file that is never written, so its project cannot be read.
    const QString job = f_->Write("job.zbq", "a.zbd,0,1\r\ngone.zbd,90,1\r\n");
    f_->Write("a.zbd", Project(100, 50));
    f_->Dialogs.Answer({job});
    form.OpenJob1->trigger();
    QCOMPARE(form.Job().RowCount(), 2u);
    const QAbstractItemModel& model = form.JobModel();
    // A readable row has no foreground of its own; the unreadable one is red and has a tooltip.
    QCOMPARE(model.index(0, 0).data(Qt::ForegroundRole), QVariant());
    QCOMPARE(model.index(1, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    QVERIFY(!model.index(1, 0).data(Qt::ToolTipRole).toString().isEmpty());
    QCOMPARE(form.StatusLine->text(), QStringLiteral("Missing or unreadable: gone.zbd"));
    // The mark goes with its row.
    form.Job().SetCurrentRow(1);
    // Moving the unreadable row up takes its red mark to row 0.
    form.Up1->trigger();
    QCOMPARE(model.index(0, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    QCOMPARE(model.index(1, 0).data(Qt::ForegroundRole), QVariant());
}

void TMainWindowTest::gridGrowsWithTheWindow() {
    TForm1& form = *f_->Form;
    const QSize designed = OuterSize(form);
    const QRect grid = form.StringGrid1->geometry();
    const QRect process = form.Button4->geometry();
    const QRect heading = form.Label2->geometry();
    SetOuterSize(form, designed + QSize(300, 200));
    // The window manager applies the resize later, hence the retrying comparison.
    QTRY_COMPARE(OuterSize(form), designed + QSize(300, 200));
    QCOMPARE(form.StringGrid1->geometry(), grid.adjusted(0, 0, 300, 200));
    QCOMPARE(form.Button4->geometry(), process.translated(0, 200));
    // The bottom controls move down by the 200 added to the height.
    QCOMPARE(form.SpinEdit3->y(), 304 + 200);
    // The path column takes the width; the headings stay over their columns.
    QCOMPARE(form.StringGrid1->columnWidth(0), 512 + 300);
    QCOMPARE(form.Label2->geometry(), heading.translated(300, 0));
    // Never below the designed size.
    SetOuterSize(form, designed - QSize(200, 150));
    // Asking for less than the designed size leaves the window at its designed size, and its
    // children return to their designed geometry.
    QTRY_COMPARE(OuterSize(form), designed);
    QCOMPARE(form.StringGrid1->geometry(), grid);
    QCOMPARE(form.Button4->geometry(), process);
}

QTEST_MAIN(TMainWindowTest)
#include "MainWindowTest.moc"
