#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>
#include <vector>

namespace zb::ui {

// How a control follows the client area when it is larger than designed.
enum class TAnchor {
    Fixed,   // keeps its place and size from the top-left corner
    Grow,    // keeps its top-left corner and grows by the extra width and height
    Bottom,  // keeps its distance to the bottom edge
    Right,   // keeps its distance to the right edge
};

// The main window's controls below its menu bar. At the designed size each stands at its
// designed place; a larger area gives its extra width and height to the controls by their
// anchors, and the area never shrinks below the designed size.
class TClientArea : public QWidget {
    Q_OBJECT

  public:
    explicit TClientArea(QSize designed, QWidget* parent = nullptr);

    // Places the control now and whenever the area's size changes.
    void Anchor(QWidget* control, QRect designed, TAnchor anchor);
    // The size at which every control stands at its designed place; also the smallest size.
    void SetDesignedSize(QSize designed);
    QSize DesignedSize() const { return designed_; }
    // How much larger than designed the area is, never negative.
    QSize Extra() const;

  signals:
    void Placed(QSize extra);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    struct Placement {
        QWidget* Control;
        QRect Designed;
        TAnchor Anchor;
    };
    void Place();

    QSize designed_;
    std::vector<Placement> placements_;
};

}  // namespace zb::ui
