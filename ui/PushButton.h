#pragma once

#include <QPushButton>

namespace zb::ui {

// A push button that Enter presses while it has the focus, and only then: it is never a
// dialog's default button.
class TButton : public QPushButton {
  public:
    explicit TButton(const QString& text, QWidget* parent = nullptr);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace zb::ui
