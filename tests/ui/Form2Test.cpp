// "Set Repeat Count" and the real repeat-count dialog, answered while it waits modally.
#include <QApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <functional>

#include "TestDoubles.h"
#include "ui/PushButton.h"
#include "ui/SpinEdit.h"
#include "ui/Unit2.h"
#include "ui/WindowPlacement.h"

using namespace zb::ui;
using zb::ui::test::TWindowFixture;

namespace {

// Counts the dialog's openings.
class TShowCounter : public QObject {
  public:
    // Raised once per Show event the dialog receives; the bool adds 1 for a Show and 0 for
    // anything else, so the count is the number of times the dialog opened.
    int Shows = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        Shows += event->type() == QEvent::Show;
        // Returning false passes every event on to the dialog, so the counter only observes.
        return false;
    }
};

}  // namespace

class TForm2Test : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void emptyCountCellFailsWithoutDialog();
    void dialogWritesCount_data();
    void dialogWritesCount();
    void dialogPlacedByMainWindowSize_data();
    void dialogPlacedByMainWindowSize();

  private:
    // Runs "Set Repeat Count"; answer acts on the open dialog, and whatever it leaves open is
    // cancelled so a failing test cannot hang.
    void SetRepeatCount(const std::function<void(TForm2&)>& answer);

    std::unique_ptr<TWindowFixture> f_;
    TForm2* form2_ = nullptr;
    TShowCounter counter_;
};

void TForm2Test::init() {
    f_ = std::make_unique<TWindowFixture>();
    form2_ = f_->Form->RepeatCountForm();
    QVERIFY(form2_ != nullptr);
    // The counter is a member of the test object, which outlives each test function, so it is
    // zeroed here after the new dialog is hooked up.
    form2_->installEventFilter(&counter_);
    counter_.Shows = 0;
    f_->Form->show();
    // The dialog must open over an active main window, or the active-window check in
    // SetRepeatCount would not see it become active.
    QVERIFY(QTest::qWaitForWindowActive(f_->Form.get()));
}

void TForm2Test::cleanup() {
    // Dropping the fixture means init builds a fresh window for every test function and every data
    // row.
    f_.reset();
}

void TForm2Test::SetRepeatCount(const std::function<void(TForm2&)>& answer) {
    // The timer has to be queued before the trigger below, because trigger does not return until
    // the modal dialog closes; the lambda then runs inside the dialog's own event loop. With
    // form2_ as context, the call is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, form2_, [this, answer] {
        // A failing check returns early; the dialog is closed all the same, or the modal loop
        // would never end and the test would hang instead of failing.
        const auto close = qScopeGuard([this] {
            if (form2_->isVisible()) {
                form2_->done(TForm2::mrCancel);
            }
        });
        // A dialog over the active window counts as active for qWaitForWindowActive.
        QTRY_COMPARE(QApplication::activeWindow(), form2_);
        answer(*form2_);
    });
    f_->Form->SetRepeatCount1->trigger();
}

void TForm2Test::emptyCountCellFailsWithoutDialog() {
    f_->Form->SetRepeatCount1->trigger();
    // Row 0's count cell was never set, so its text is empty; the failure box reports it, the
    // dialog never shows and the cell stays empty.
    QCOMPARE(f_->Boxes.Failures, QStringList{"'' is not a valid integer value."});
    QCOMPARE(counter_.Shows, 0);
    QCOMPARE(f_->Form->Job().Cell(2, 0), std::string());
}

void TForm2Test::dialogWritesCount_data() {
    // cell is the count cell before the command, action what the user does, shown the field's text
    // on opening, and result the cell afterwards.
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("result");
    // An out-of-range cell is brought into the field's range on opening: 0 shows as 1 and 250 as
    // 100. Cancel writes nothing back, so the cell keeps its 0.
    QTest::newRow("0, OK") << "0"
                           << "ok"
                           << "1"
                           << "1";
    QTest::newRow("0, Cancel") << "0"
                               << "cancel"
                               << "1"
                               << "0";
    QTest::newRow("250, OK") << "250"
                             << "ok"
                             << "100"
                             << "100";
    QTest::newRow("blank before number") << " 12"
                                         << "ok"
                                         << "12"
                                         << "12";
    // A typed 500 ends up as 100, and an emptied field ends up as 1.
    QTest::newRow("typed 500, OK") << "7"
                                   << "type:500"
                                   << "7"
                                   << "100";
    QTest::newRow("emptied, OK") << "7"
                                 << "type:"
                                 << "7"
                                 << "1";
    // Each way of leaving without OK (Esc, the close button, Enter in the field) leaves the cell
    // at 7.
    QTest::newRow("Esc") << "7"
                         << "esc"
                         << "7"
                         << "7";
    QTest::newRow("Esc in the field") << "7"
                                      << "fieldEsc"
                                      << "7"
                                      << "7";
    QTest::newRow("close button") << "7"
                                  << "close"
                                  << "7"
                                  << "7";
    QTest::newRow("Enter in the field presses nothing") << "7"
                                                        << "fieldEnter"
                                                        << "7"
                                                        << "7";
}

void TForm2Test::dialogWritesCount() {
    QFETCH(QString, cell);
    QFETCH(QString, action);
    QFETCH(QString, shown);
    QFETCH(QString, result);
    zb::TJobList& job = f_->Form->Job();
    job.SetCell(0, 0, "a.zbd");
    job.SetCell(2, 0, cell.toStdString());

    QString opened;
    bool stillOpen = false;
    SetRepeatCount([&](TForm2& dialog) {
        opened = dialog.SpinEdit1->text();
        // The local point clicked on each button.
        const QPoint centre(37, 12);
        if (action == u"ok") {
            QTest::mouseClick(dialog.Button1, Qt::LeftButton, {}, centre);
        } else if (action == u"cancel") {
            QTest::mouseClick(dialog.Button2, Qt::LeftButton, {}, centre);
        } else if (action.startsWith(u"type:")) {
            dialog.SpinEdit1->setFocus();
            dialog.SpinEdit1->selectAll();
            // selectAll followed by Backspace empties the field, so keyClicks types into an empty
            // field; "type:" with nothing after it leaves the field empty.
            QTest::keyClick(dialog.SpinEdit1, Qt::Key_Backspace);
            // mid(5) drops the five characters of "type:", so "type:500" types 500.
            QTest::keyClicks(dialog.SpinEdit1, action.mid(5));
            QTest::mouseClick(dialog.Button1, Qt::LeftButton, {}, centre);
        } else if (action == u"esc") {
            // Escape is sent to the button, not to the field; the fieldEsc row covers the field.
            QTest::keyClick(dialog.Button1, Qt::Key_Escape);
        } else if (action == u"fieldEsc") {
            dialog.SpinEdit1->setFocus();
            QTest::keyClick(dialog.SpinEdit1, Qt::Key_Escape);
        } else if (action == u"close") {
            dialog.close();
        } else if (action == u"fieldEnter") {
            dialog.SpinEdit1->setFocus();
            QTest::keyClick(dialog.SpinEdit1, Qt::Key_Return);
            // Read at once, before the scope guard cancels the dialog, so stillOpen shows that
            // Return alone did not close it.
            stillOpen = dialog.isVisible();
        }
    });
    QCOMPARE(opened, shown);
    QCOMPARE(QString::fromStdString(job.Cell(2, 0)), result);
    // Exactly one opening for each command, whichever way it was answered.
    QCOMPARE(counter_.Shows, 1);
    QVERIFY(!form2_->isVisible());
    if (action == u"fieldEnter") {
        QVERIFY(stillOpen);
    }
    QVERIFY(f_->Boxes.Failures.isEmpty());
}

void TForm2Test::dialogPlacedByMainWindowSize_data() {
    QTest::addColumn<QSize>("mainSize");
    QTest::addColumn<QPoint>("mainPosition");
    QTest::addColumn<QPoint>("dialogPosition");
    // The designed size (no size given) is the Part's 674 x 419 grown by the menu bar and the
    // status line: the dialog stands 227 from the left and lower by half their heights.
    QTest::newRow("designed size") << QSize() << QPoint(10, 10) << QPoint(227, 143);
    QTest::newRow("enlarged") << QSize(1000, 600) << QPoint(10, 10) << QPoint(390, 233);
    QTest::newRow("moved across the screen") << QSize() << QPoint(300, 200) << QPoint(227, 143);
}

void TForm2Test::dialogPlacedByMainWindowSize() {
    QFETCH(QSize, mainSize);
    QFETCH(QPoint, mainPosition);
    QFETCH(QPoint, dialogPosition);
    // A default QSize is invalid; it marks the rows that keep the window's designed size.
    if (!mainSize.isValid()) {
        mainSize = OuterSize(*f_->Form);
        // The dialog's height follows the window's real outer height: an outer height of 459, for
        // example, adds (459 - 419) / 2 = 20, giving a y of 163.
        dialogPosition.ry() += (mainSize.height() - 419) / 2;
    }
    SetOuterSize(*f_->Form, mainSize);
    f_->Form->move(mainPosition);
    // A valid count so that the dialog opens instead of failing, as the empty cell did above.
    f_->Form->Job().SetCell(2, 0, "1");
    // Confirms the requested size was taken before any placement is checked.
    QCOMPARE(OuterSize(*f_->Form), mainSize);

    // Twice, moving the dialog away in between: each opening places it anew.
    for (int opening = 0; opening < 2; ++opening) {
        QPoint at;
        QSize size;
        SetRepeatCount([&](TForm2& dialog) {
            at = dialog.frameGeometry().topLeft();
            size = OuterSize(dialog);
            // Moving the dialog away before it closes lets the second opening show whether it is
            // placed again rather than kept where it was left.
            dialog.move(5, 5);
        });
        QCOMPARE(at, dialogPosition);
        // The dialog's outer size is the same however large the main window is.
        QCOMPARE(size, QSize(220, 133));
    }
}

QTEST_MAIN(TForm2Test)
#include "Form2Test.moc"
