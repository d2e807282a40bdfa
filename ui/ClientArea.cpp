/*
 * Places anchored child controls by moving or growing their designed rectangles by however much
 * the area exceeds its designed size. Anchor and SetDesignedSize store their input and place
 * everything at once, each resize places again, and every placement emits Placed with that extra.
 */
#include "ui/ClientArea.h"

#include <algorithm>

namespace zb::ui {

TClientArea::TClientArea(QSize designed, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ClientArea"));
    SetDesignedSize(designed);
}

void TClientArea::Anchor(QWidget* control, QRect designed, TAnchor anchor) {
    placements_.push_back({control, designed, anchor});
    Place();
}

void TClientArea::SetDesignedSize(QSize designed) {
    designed_ = designed;
    setMinimumSize(designed);
    Place();
}

QSize TClientArea::Extra() const {
    // Each axis is clamped at zero. For example, a width of 700 against a designed 800 gives an
    // extra width of 0.
    return {std::max(0, width() - designed_.width()), std::max(0, height() - designed_.height())};
}

void TClientArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Place();
}

void TClientArea::Place() {
    const QSize extra = Extra();
    for (const Placement& p : placements_) {
        QRect place = p.Designed;
        switch (p.Anchor) {
            case TAnchor::Fixed:
                break;
            case TAnchor::Grow:
                place.setSize(place.size() + extra);
                break;
            case TAnchor::Bottom:
                place.translate(0, extra.height());
                break;
            case TAnchor::Right:
                place.translate(extra.width(), 0);
                break;
        }
        p.Control->setGeometry(place);
    }
    emit Placed(extra);
}

}  // namespace zb::ui
