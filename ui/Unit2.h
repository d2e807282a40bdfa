#pragma once

#include <QDialog>
#include <QSize>

#include "ui/WindowPlacement.h"

class QLabel;

namespace zb::ui {

class TButton;
class TSpinEdit;

// The repeat-count dialog: one count field limited to 1..100, "OK" and "Cancel". OK is the
// default button, so Enter accepts; Esc and the close button cancel. Enlarged, the buttons keep
// their distance to the bottom edge; it never shrinks below its designed size. Created hidden at
// start-up and reused for every opening.
class TForm2 : public QDialog {
    Q_OBJECT

  public:
    // mainWindow places the dialog and is its owner.
    explicit TForm2(QWidget* mainWindow);

    static constexpr QSize DesignedSize{220, 133};
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;

    // Shows the dialog modally; mrOk or mrCancel.
    int ShowModal();

    // Places the dialog at half the difference of the two windows' outer sizes, measured from the
    // screen's corner: the main window's position does not enter.
    void FormActivate();

    QLabel* Label1;
    TButton* Button1;
    TButton* Button2;
    TSpinEdit* SpinEdit1;

  public slots:
    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void FitOnceFramed();

    TOuterSizeKeeper outerSize_{DesignedSize};
    QSize designedClient_{DesignedSize};
};

}  // namespace zb::ui
