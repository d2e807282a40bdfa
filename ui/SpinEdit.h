#pragma once

#include <QLineEdit>
#include <cstdint>

class QToolButton;

namespace zb::ui {

// A one-line field for a signed 32-bit whole number with an up and a down arrow at its right
// end. The text is what counts: any text may stand in the field, the value is read from it when
// needed, and only leaving the field brings an out-of-range value into range.
class TSpinEdit : public QLineEdit {
    Q_OBJECT

  public:
    explicit TSpinEdit(QWidget* parent = nullptr);

    // MinValue equal to MaxValue means no range at all.
    std::int32_t MinValue() const { return minValue_; }
    std::int32_t MaxValue() const { return maxValue_; }
    void SetMinValue(std::int32_t value) { minValue_ = value; }
    void SetMaxValue(std::int32_t value) { maxValue_ = value; }

    // The text as a whole number, MinValue when it is none; not brought into the range.
    std::int32_t Value() const;
    // Shows the value, brought into the range, in plain decimal.
    void SetValue(std::int64_t value);

    QToolButton* UpButton() const { return upButton_; }
    QToolButton* DownButton() const { return downButton_; }

    static constexpr int ButtonWidth = 15;
    static constexpr int RepeatDelayMs = 400;
    static constexpr int RepeatIntervalMs = 100;

  signals:
    // A typed key was refused (and the beep sounded).
    void KeyRefused();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    std::int32_t CheckValue(std::int64_t value) const;
    bool IsAcceptedText(const QString& text) const;
    void Refuse();
    void Step(int delta);
    QToolButton* MakeButton(Qt::ArrowType arrow, int delta);

    std::int32_t minValue_ = 0;
    std::int32_t maxValue_ = 0;
    QToolButton* upButton_;
    QToolButton* downButton_;
};

}  // namespace zb::ui
