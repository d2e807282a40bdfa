#include "ui/Unit2.h"

#include <QEvent>
#include <QLabel>
#include <algorithm>

#include "ui/FormStyle.h"
#include "ui/PushButton.h"
#include "ui/SpinEdit.h"

namespace zb::ui {

TForm2::TForm2(QWidget* mainWindow) : QDialog(mainWindow) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Form2"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFont(FormFont());
    outerSize_.Apply(*this);

    Label1 = new QLabel(QStringLiteral("Number of times to repeat this project"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(8, 16);
    Label1->adjustSize();

    Button1 = new TButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(8, 80, 75, 25);
    Button2 = new TButton(QStringLiteral("Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(104, 80, 75, 25);

    SpinEdit1 = new TSpinEdit(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setGeometry(32, 40, 121, 22);
    SpinEdit1->SetMinValue(1);
    SpinEdit1->SetMaxValue(100);
    SpinEdit1->SetValue(1);

    // Enter anywhere in the dialog accepts, the field included.
    Button1->setDefault(true);
    setMinimumSize(designedClient_);

    setTabOrder(Button1, Button2);
    setTabOrder(Button2, SpinEdit1);
    Button1->setFocus();

    connect(Button1, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(Button2, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

int TForm2::ShowModal() {
    return exec() == mrOk ? mrOk : mrCancel;
}

// Esc and the close button choose Cancel, as a click on it would.
void TForm2::reject() {
    done(mrCancel);
}

void TForm2::FormActivate() {
    const QWidget* main = parentWidget();
    if (main == nullptr) {
        return;
    }
    const QSize mainSize = OuterSize(*main);
    const QSize ownSize = OuterSize(*this);
    MoveFrameTo(*this, QPoint((mainSize.width() - ownSize.width()) / 2,
                              (mainSize.height() - ownSize.height()) / 2));
}

void TForm2::showEvent(QShowEvent* event) {
    // After QDialog's own centring over the main window, before the window appears, at every
    // opening: a dialog the user moved comes back.
    QDialog::showEvent(event);
    FitOnceFramed();
    FormActivate();
}

bool TForm2::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        FitOnceFramed();
    return QDialog::event(event);
}

// With the frame known, the designed outer size tells the client area's, which is also the
// smallest; set before the size, so that it does not hold the dialog larger.
void TForm2::FitOnceFramed() {
    const QSize frame = frameGeometry().size() - size();
    if (outerSize_.Fitted() || frame.isNull())
        return;
    designedClient_ = DesignedSize - frame;
    setMinimumSize(designedClient_);
    outerSize_.ApplyOnceFramed(*this);
}

void TForm2::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int extra = std::max(0, height() - designedClient_.height());
    Button1->move(8, 80 + extra);
    Button2->move(104, 80 + extra);
}

}  // namespace zb::ui
