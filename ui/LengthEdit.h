#pragma once

#include <QLineEdit>
#include <optional>

#include "geometry/Length.h"

namespace zb::ui {

// The one unit a dialog shows every length in.
enum class TLengthUnit { Millimetres, Mils };

// "mm" or "mils"; the same word everywhere.
QString UnitName(TLengthUnit unit);

// What a length field takes, in layout units.
struct TLengthRule {
    bool MayBeEmpty = false;  // empty for "no limit" or "none"
    bool MayBeZero = false;
    Length Most = 0;
};

// A length field of a dialog with one unit. It keeps the exact length as typed or given, so
// switching the unit back and forth shows the same numbers; a text it cannot take stays as typed
// and the field is marked with the reason, never changed.
class TLengthEdit : public QLineEdit {
    Q_OBJECT

  public:
    TLengthEdit(const char* name, std::optional<Length> value, TLengthRule rule, TLengthUnit unit,
                QWidget* parent = nullptr);

    // The length; nullopt when empty or refused.
    std::optional<Length> Value() const { return Valid() ? exact_ : std::nullopt; }
    bool Valid() const { return problem_.isEmpty(); }
    // Why the text is refused; empty when it is taken.
    const QString& Problem() const { return problem_; }

    // Shows the same length in another unit.
    void SetUnit(TLengthUnit unit);
    TLengthUnit Unit() const { return unit_; }

    // The length as text in a unit, precise enough to read back to the same nanometre, for
    // storing; the text as typed when it is refused.
    QString StoredText(TLengthUnit unit) const;

  signals:
    void Changed();

  private:
    void Typed(const QString& text);
    void Check();

    TLengthRule rule_;
    TLengthUnit unit_;
    std::optional<Length> exact_;
    QString problem_;
};

// A length as typed in a unit: a plain decimal number, nullopt for anything else.
std::optional<Length> ParseLength(const QString& text, TLengthUnit unit);
// The length in a unit as a field shows it: up to four decimals in mm, two in mils, trailing
// zeros left out.
QString LengthText(Length length, TLengthUnit unit);

}  // namespace zb::ui
