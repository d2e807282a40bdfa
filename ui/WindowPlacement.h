#pragma once

#include <QPoint>
#include <QSize>

class QWidget;

namespace zb::ui {

// Top-left corner that centres an outer size inside an area; the division truncates toward zero,
// so a window larger than the area gets a negative position.
QPoint CentredPosition(QSize area, QSize window);

// The window's size with its frame and title bar, as far as the window system has told it.
QSize OuterSize(const QWidget& window);

// Puts the window's outer top-left corner at a screen position.
void MoveFrameTo(QWidget& window, QPoint position);

// Sizes the client area so that the outer size comes out as given with the frame known now
// (none before the window is first shown).
void SetOuterSize(QWidget& window, QSize outer);

// Sets the outer size once, at the first showing or activation at which the window system
// reports a frame: before a window is shown its frame is unknown.
class TOuterSizeKeeper {
  public:
    explicit TOuterSizeKeeper(QSize outer) : outer_(outer) {}
    QSize Designed() const { return outer_; }
    void Apply(QWidget& window);
    // True when it applied the size now.
    bool ApplyOnceFramed(QWidget& window);
    bool Fitted() const { return fitted_; }

  private:
    QSize outer_;
    bool fitted_ = false;
};

}  // namespace zb::ui
