// The rules of a numeric field: what is read, what is written, what leaving the field does, and
// which keys are refused.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/SpinEdit.h"

using zb::ui::TSpinEdit;

class TSpinEditTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void keysGiveTextAndValue_data();
    void keysGiveTextAndValue();
    void arrowButtonsStepAndRepeat();

  private:
    void Perform(const QString& step);

    // The window owns the edit and the other field through Qt parenting, so resetting it in
    // cleanup frees all three. Each test gets new widgets from init.
    std::unique_ptr<QWidget> window_;
    TSpinEdit* edit_ = nullptr;
    QLineEdit* other_ = nullptr;
};

void TSpinEditTest::init() {
    window_ = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window_.get());
    edit_ = new TSpinEdit(window_.get());
    other_ = new QLineEdit(window_.get());
    layout->addWidget(edit_);
    layout->addWidget(other_);
    window_->show();
    window_->activateWindow();
    // Key clicks and the focus checks need an active window. Without this wait, the Tab in "leave"
    // could fail to move the focus.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    edit_->setFocus();
    QVERIFY(edit_->hasFocus());
}

void TSpinEditTest::cleanup() {
    window_.reset();
}

// Steps: "type:TEXT" types keys, "paste:TEXT" pastes, "clear" empties the field, "up" and "down"
// are the arrow keys, "enter" is Enter, "leave" moves the focus on with Tab.
void TSpinEditTest::Perform(const QString& step) {
    if (step.startsWith(u"type:")) {
        // mid(5) drops the five characters of "type:". Each character goes through the field's key
        // handling, so refused keys are counted.
        QTest::keyClicks(edit_, step.mid(5));
    } else if (step.startsWith(u"paste:")) {
        // This overwrites the system clipboard. Pasting goes around the key-by-key refusals, which
        // is how the tests put text such as "12abc" into the field.
        QApplication::clipboard()->setText(step.mid(6));
        QTest::keyClick(edit_, Qt::Key_V, Qt::ControlModifier);
    } else if (step == u"clear") {
        // Selecting all and then pressing Backspace empties the field through a key press, as a
        // user would, rather than through setText.
        edit_->selectAll();
        QTest::keyClick(edit_, Qt::Key_Backspace);
    } else if (step == u"up") {
        QTest::keyClick(edit_, Qt::Key_Up);
    } else if (step == u"down") {
        QTest::keyClick(edit_, Qt::Key_Down);
    } else if (step == u"enter") {
        QTest::keyClick(edit_, Qt::Key_Return);
    } else if (step == u"leave") {
        QTest::keyClick(edit_, Qt::Key_Tab);
        // Tab must reach other_, the only other widget that takes focus, since the arrow buttons
        // have NoFocus.
        QVERIFY(other_->hasFocus());
    } else {
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }
}

void TSpinEditTest::keysGiveTextAndValue_data() {
    QTest::addColumn<int>("minValue");
    QTest::addColumn<int>("maxValue");
    QTest::addColumn<int>("start");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    // refused is the number of KeyRefused signals the steps must cause.
    QTest::addColumn<int>("refused");

    const QStringList clear{"clear"};
    // The vertical and horizontal gap: 0 .. 100000.
    QTest::newRow("above max, brought in on leaving")
        << 0 << 100000 << 100 << (clear + QStringList{"type:150000", "leave"}) << "100000" << 100000
        << 0;
    // Above the range, the typed value is kept as typed and read as it is. Only leaving the field
    // brings it back inside the range.
    QTest::newRow("above max, kept while typing")
        << 0 << 100000 << 100 << (clear + QStringList{"type:150000"}) << "150000" << 150000 << 0;
    QTest::newRow("below min") << 0 << 100000 << 100 << (clear + QStringList{"type:-5", "leave"})
                               << "0" << 0 << 0;
    // The pasted text stays in the field, but since it is not a number its value reads as the
    // minimum.
    QTest::newRow("pasted non-number stays, reads min")
        << 0 << 100000 << 100 << (clear + QStringList{"paste:12abc", "leave"}) << "12abc" << 0 << 0;
    // An in-range value keeps its sign and leading zeros in the text, while the value is 7.
    QTest::newRow("in range kept as typed")
        << 0 << 100000 << 100 << (clear + QStringList{"type:+007", "leave"}) << "+007" << 7 << 0;
    // Leading blanks are allowed, and "$" marks hex, so "$10" reads as 16.
    QTest::newRow("leading blanks and hex")
        << 0 << 100000 << 100 << (clear + QStringList{"paste:  $10"}) << "  $10" << 16 << 0;
    // 99999999999 is above 2147483647, the largest 32-bit int, so it is not read as a number and
    // gives the minimum.
    QTest::newRow("beyond 32 bits reads min")
        << 0 << 100000 << 100 << (clear + QStringList{"type:99999999999", "leave"}) << "99999999999"
        << 0 << 0;
    // The "a", the blank and the "x" are each refused, which makes three signals, and "12" is
    // left.
    QTest::newRow("letters and blank refused")
        << 0 << 100000 << 100 << (clear + QStringList{"type:1a 2x"}) << "12" << 12 << 3;
    QTest::newRow("decimal point typed, reads min")
        << 0 << 100000 << 100 << (clear + QStringList{"type:1.5", "leave"}) << "1.5" << 0 << 0;
    // Enter is refused as a key and leaves the text and value as they were.
    QTest::newRow("enter refused")
        << 0 << 100000 << 100 << QStringList{"enter"} << "100" << 100 << 1;
    QTest::newRow("up at max stays")
        << 0 << 100000 << 100000 << QStringList{"up"} << "100000" << 100000 << 0;
    // A lone "-" reads as the minimum 0, stepping down from it stays at 0, and the text is
    // rewritten as "0".
    QTest::newRow("down from a non-number")
        << 0 << 100000 << 100 << (clear + QStringList{"type:-", "down"}) << "0" << 0 << 0;
    // The maximum board height: no range at all.
    QTest::newRow("no range keeps negative")
        << 0 << 0 << 0 << (clear + QStringList{"type:-5", "leave"}) << "-5" << -5 << 0;
    // A minimum and maximum both 0 mean no range, so up from 0 gives 1 and down gives -1.
    QTest::newRow("no range up") << 0 << 0 << 0 << QStringList{"up"} << "1" << 1 << 0;
    QTest::newRow("no range down") << 0 << 0 << 0 << QStringList{"down"} << "-1" << -1 << 0;
    // Up from 2147483647 stays there rather than wrapping to a negative value.
    QTest::newRow("no range stops at the 32-bit limit")
        << 0 << 0 << 2147483647 << QStringList{"up"} << "2147483647" << 2147483647 << 0;
    // The repeat count: 1 .. 100.
    QTest::newRow("emptied reads min")
        << 1 << 100 << 7 << (clear + QStringList{"leave"}) << "" << 1 << 0;
}

void TSpinEditTest::keysGiveTextAndValue() {
    QFETCH(int, minValue);
    QFETCH(int, maxValue);
    QFETCH(int, start);
    QFETCH(QStringList, steps);
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(int, refused);

    edit_->SetMinValue(minValue);
    edit_->SetMaxValue(maxValue);
    edit_->SetValue(start);
    // The spy is made after the start value is set, so only refusals caused by the steps are
    // counted.
    QSignalSpy refusals(edit_, &TSpinEdit::KeyRefused);
    for (const QString& step : steps) {
        Perform(step);
    }
    QCOMPARE(edit_->text(), text);
    QCOMPARE(edit_->Value(), value);
    QCOMPARE(refusals.count(), refused);
}

void TSpinEditTest::arrowButtonsStepAndRepeat() {
    edit_->SetMinValue(0);
    edit_->SetMaxValue(0);
    // With no range, 5 steps freely: one up gives 6, and two downs give 4.
    edit_->SetValue(5);
    // The focus starts on the other field, to show that a click on an arrow moves it into the
    // edit.
    other_->setFocus();
    // Each click lands in the middle of the button, so the press and release both fall on the
    // button and trigger its click.
    const QPoint middle(edit_->UpButton()->width() / 2, edit_->UpButton()->height() / 2);
    QTest::mouseClick(edit_->UpButton(), Qt::LeftButton, {}, middle);
    QCOMPARE(edit_->text(), QStringLiteral("6"));
    QVERIFY(edit_->hasFocus());  // an arrow takes the focus into the field
    QTest::mouseClick(edit_->DownButton(), Qt::LeftButton, {}, middle);
    QTest::mouseClick(edit_->DownButton(), Qt::LeftButton, {}, middle);
    QCOMPARE(edit_->text(), QStringLiteral("4"));
    // Held down, an arrow repeats after 400 ms and then every 100 ms.
    for (const QToolButton* button : {edit_->UpButton(), edit_->DownButton()}) {
        QVERIFY(button->autoRepeat());
        QCOMPARE(button->autoRepeatDelay(), 400);
        QCOMPARE(button->autoRepeatInterval(), 100);
        // NoFocus keeps the buttons out of the Tab order, which is why "leave" goes straight from
        // the edit to the other field.
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    }
}

QTEST_MAIN(TSpinEditTest)
#include "SpinEditTest.moc"
