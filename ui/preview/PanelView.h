#pragma once

#include <QGraphicsView>
#include <QRectF>

namespace zb::ui {

// The preview's view: shows the whole drawing until the user zooms with the wheel (around the
// mouse) or drags it; Fit shows the whole drawing again.
class TPanelView : public QGraphicsView {
    Q_OBJECT

  public:
    // drawing: the part of the scene that Fit shows.
    TPanelView(QGraphicsScene* scene, const QRectF& drawing, QWidget* parent = nullptr);

    static constexpr double WheelStep = 1.25;  // zoom factor of one wheel notch

    void Fit();
    // Zooms by factor, keeping the scene point under the viewport position at in place.
    void ZoomAt(QPoint at, double factor);
    double Scale() const { return transform().m11(); }

  protected:
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    double FitScale() const;

    QRectF drawing_;
    bool fitted_ = true;  // a fitted view fits itself again when the window is resized
};

}  // namespace zb::ui
