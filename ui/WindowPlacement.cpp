#include "ui/WindowPlacement.h"

#include <QWidget>

namespace zb::ui {

QPoint CentredPosition(QSize area, QSize window) {
    return QPoint((area.width() - window.width()) / 2, (area.height() - window.height()) / 2);
}

QSize OuterSize(const QWidget& window) {
    return window.frameGeometry().size();
}

void MoveFrameTo(QWidget& window, QPoint position) {
    window.move(position);
    // Whether move() took the frame or the client area depends on the window's state; the
    // frame's place as it comes out tells which.
    const QPoint miss = window.frameGeometry().topLeft() - position;
    if (!miss.isNull()) {
        window.move(position - miss);
    }
}

void SetOuterSize(QWidget& window, QSize outer) {
    const QSize frame = window.frameGeometry().size() - window.geometry().size();
    window.resize(outer - frame);
}

void TOuterSizeKeeper::Apply(QWidget& window) {
    SetOuterSize(window, outer_);
}

bool TOuterSizeKeeper::ApplyOnceFramed(QWidget& window) {
    if (fitted_ || window.frameGeometry().size() == window.geometry().size())
        return false;
    Apply(window);
    fitted_ = true;
    return true;
}

}  // namespace zb::ui
