#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace zb::ui {

// The notice box: the application title as caption, no icon, the text wrapped at word
// boundaries to at most half the screen's width, and one "OK" that Enter, Esc and a click close.
// It is sized to its text and centred on the screen.
class TNotice : public QDialog {
    Q_OBJECT

  public:
    explicit TNotice(const QString& text, QWidget* parent = nullptr);

    QLabel* Text() const { return text_; }
    QPushButton* OkButton() const { return ok_; }

  private:
    QLabel* text_;
    QPushButton* ok_;
};

}  // namespace zb::ui
