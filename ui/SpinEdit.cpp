#include "ui/SpinEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QToolButton>
#include <algorithm>
#include <limits>

#include "base/IntegerSyntax.h"
#include "ui/TextCodec.h"

namespace zb::ui {

TSpinEdit::TSpinEdit(QWidget* parent) : QLineEdit(parent) {
    upButton_ = MakeButton(Qt::UpArrow, +1);
    downButton_ = MakeButton(Qt::DownArrow, -1);
    setTextMargins(0, 0, ButtonWidth + 2, 0);
}

QToolButton* TSpinEdit::MakeButton(Qt::ArrowType arrow, int delta) {
    auto* button = new QToolButton(this);
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::ArrowCursor);
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(RepeatDelayMs);
    button->setAutoRepeatInterval(RepeatIntervalMs);
    // Pressing an arrow takes the keyboard focus into the field, as a click in it would.
    connect(button, &QToolButton::pressed, this, [this] {
        if (!hasFocus()) {
            setFocus(Qt::MouseFocusReason);
        }
    });
    connect(button, &QToolButton::clicked, this, [this, delta] { Step(delta); });
    return button;
}

std::int32_t TSpinEdit::Value() const {
    return TryStrToInt(ToBytes(text())).value_or(minValue_);
}

std::int32_t TSpinEdit::CheckValue(std::int64_t value) const {
    if (minValue_ != maxValue_) {
        value = std::clamp<std::int64_t>(value, minValue_, maxValue_);
    }
    // Without a range an arrow step past the 32-bit limits stops at the limit.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

void TSpinEdit::SetValue(std::int64_t value) {
    setText(QString::fromStdString(IntToStr(CheckValue(value))));
}

void TSpinEdit::Step(int delta) {
    SetValue(static_cast<std::int64_t>(Value()) + delta);
}

bool TSpinEdit::IsAcceptedText(const QString& text) const {
    const QString decimalPoint = QLocale().decimalPoint();
    if (text.isEmpty() || text == decimalPoint) {
        return true;
    }
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        const char16_t code = c.unicode();
        // Control characters are the editing keys (Backspace, Ctrl+V, ...); Delete is 0x7F.
        return code < 0x20 || code == 0x7F || (code >= u'0' && code <= u'9') || code == u'+' ||
               code == u'-';
    });
}

void TSpinEdit::Refuse() {
    QApplication::beep();
    emit KeyRefused();
}

void TSpinEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Up:
            Step(+1);
            return;
        case Qt::Key_Down:
            Step(-1);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Taken here, so that Enter never reaches a dialog's default button either.
            Refuse();
            return;
        default:
            break;
    }
    // Shortcuts with Ctrl or Alt (paste, undo, select all, ...) are editing, not typing.
    const bool shortcut =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!shortcut && !IsAcceptedText(event->text())) {
        Refuse();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TSpinEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Only a move of the focus to another control counts as leaving, not a switch of windows.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
        return;
    }
    const std::int32_t value = Value();
    if (CheckValue(value) != value) {
        SetValue(value);
    }
}

void TSpinEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    const int frame = 2;
    const int inner = height() - 2 * frame;
    const int upHeight = inner / 2;
    const int left = width() - frame - ButtonWidth;
    upButton_->setGeometry(left, frame, ButtonWidth, upHeight);
    downButton_->setGeometry(left, frame + upHeight, ButtonWidth, inner - upHeight);
}

}  // namespace zb::ui
