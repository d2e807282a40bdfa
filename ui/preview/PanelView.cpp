#include "ui/preview/PanelView.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace zb::ui {

namespace {

// Zoom stays within these multiples of the fitted scale, so that the scroll range, which is the
// scene's size in pixels, stays far inside the scroll bars' int.
constexpr double MinZoom = 1.0 / 20;
constexpr double MaxZoom = 500;

}  // namespace

TPanelView::TPanelView(QGraphicsScene* scene, const QRectF& drawing, QWidget* parent)
    : QGraphicsView(scene, parent), drawing_(drawing) {
    setObjectName(QStringLiteral("PanelView"));
    // Room around the drawing, so that it can be dragged and zoomed off centre.
    const double room = 10 * std::max(drawing.width(), drawing.height());
    setSceneRect(drawing.adjusted(-room, -room, room, room));
    setInteractive(false);
    setDragMode(QGraphicsView::ScrollHandDrag);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::AnchorViewCenter);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    setBackgroundBrush(Qt::white);
    // Cosmetic lines reach past the items' bounds by a pixel; redraw all rather than leave
    // traces while dragging.
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
}

void TPanelView::Fit() {
    fitted_ = true;
    fitInView(drawing_, Qt::KeepAspectRatio);
}

double TPanelView::FitScale() const {
    const QRectF area = viewport()->rect();
    return std::min(area.width() / drawing_.width(), area.height() / drawing_.height());
}

void TPanelView::ZoomAt(QPoint at, double factor) {
    const QPointF fixed = mapToScene(at);
    const double fit = FitScale();
    const double target = std::clamp(Scale() * factor, fit * MinZoom, fit * MaxZoom);
    const double step = target / Scale();
    scale(step, step);
    const QPoint drift = mapFromScene(fixed) - at;
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + drift.x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() + drift.y());
    fitted_ = false;
}

void TPanelView::wheelEvent(QWheelEvent* event) {
    const int notches = event->angleDelta().y();
    if (notches != 0) {
        ZoomAt(event->position().toPoint(), std::pow(WheelStep, notches / 120.0));
    }
    event->accept();
}

void TPanelView::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    if (fitted_) {
        Fit();
    }
}

void TPanelView::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) {
        fitted_ = false;
    }
    QGraphicsView::mouseMoveEvent(event);
}

}  // namespace zb::ui
