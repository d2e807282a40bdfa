/*
 * Makes a push button that is never a dialog's default and that Enter or keypad Enter clicks only
 * while it has the focus.
 */
#include "ui/PushButton.h"

#include <QKeyEvent>

namespace zb::ui {

TButton::TButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    setAutoDefault(false);
    setDefault(false);
}

void TButton::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

}  // namespace zb::ui
