/*
 * Converts lengths between layout units and a dialog unit's text, and drives the length field.
 * Each text change reparses the text into the exact length. Check turns that into a problem
 * message, tooltip and red background, and emits Changed. SetUnit rewrites a valid field's text in
 * the new unit but keeps the exact length, so switching back and forth does not drift. StoredText
 * writes six decimals from that exact length, not from the rounded text shown.
 */
#include "ui/LengthEdit.h"

#include "geometry/LengthSyntax.h"

namespace zb::ui {

namespace {

Length UnitsPerWhole(TLengthUnit unit) {
    return unit == TLengthUnit::Millimetres ? LayoutUnitsPerMillimetre : LayoutUnitsPerMil;
}

double PerUnit(TLengthUnit unit) {
    return double(UnitsPerWhole(unit));
}

// Trailing zeros are dropped only after a point, so "2.5000" gives "2.5" and "3.000" gives "3",
// while "100" keeps its zeros.
QString Trimmed(QString text) {
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

}  // namespace

QString UnitName(TLengthUnit unit) {
    return unit == TLengthUnit::Millimetres ? QStringLiteral("mm") : QStringLiteral("mils");
}

std::optional<Length> ParseLength(const QString& text, TLengthUnit unit) {
    // Below 1000 km, far beyond any panel, as the field has always taken.
    constexpr Length Most = MostWrittenLength - 1;
    return LengthFromText(
        text.toStdString(),
        {.UnitsPerWhole = UnitsPerWhole(unit), .BarePoint = true, .Blanks = true, .Most = Most});
}

QString LengthText(Length length, TLengthUnit unit) {
    // A length is shown to 0.0001 mm or 0.01 mil; anything finer is rounded in the shown text
    // only.
    const int decimals = unit == TLengthUnit::Millimetres ? 4 : 2;
    return Trimmed(QString::number(double(length) / PerUnit(unit), 'f', decimals));
}

TLengthEdit::TLengthEdit(const char* name, std::optional<Length> value, TLengthRule rule,
                         TLengthUnit unit, QWidget* parent)
    : QLineEdit(parent), rule_(rule), unit_(unit), exact_(value) {
    setObjectName(QString::fromLatin1(name));
    if (value)
        setText(LengthText(*value, unit));
    connect(this, &QLineEdit::textChanged, this, &TLengthEdit::Typed);
    Check();
}

void TLengthEdit::SetUnit(TLengthUnit unit) {
    if (unit == unit_)
        return;
    const std::optional<Length> exact = exact_;
    // Only a valid field with a length is rewritten. Empty or refused text stays as typed and is
    // reparsed in the new unit, which can change whether it is taken, for example against Most.
    const bool shown = Valid() && exact;
    unit_ = unit;
    if (shown) {
        // setText emits textChanged, so Typed has already replaced exact_ with the parse of the
        // rounded text when the next line restores it.
        setText(LengthText(*exact, unit));
        exact_ = exact;  // the text shown is rounded; the length stays as it was
        Check();
    } else {
        Typed(text());
    }
}

QString TLengthEdit::StoredText(TLengthUnit unit) const {
    // Refused or empty text is stored as typed, so what was entered is not lost.
    if (!Valid() || !exact_)
        return text();
    if (unit == TLengthUnit::Millimetres)
        return Trimmed(QString::number(double(*exact_) / LayoutUnitsPerMillimetre, 'f', 6));
    return Trimmed(QString::number(double(*exact_) / LayoutUnitsPerMil, 'f', 6));
}

void TLengthEdit::Typed(const QString& text) {
    exact_ = ParseLength(text, unit_);
    Check();
}

void TLengthEdit::Check() {
    const QString typed = text();
    // The checks run in order, so a blank field reports only that it is empty, and unparsable text
    // never reaches the zero or Most tests. A Most of 0 means no upper limit.
    if (typed.trimmed().isEmpty()) {
        problem_ = rule_.MayBeEmpty ? QString() : QStringLiteral("A length is needed here");
    } else if (!exact_) {
        problem_ = QStringLiteral("\"%1\" is not a length: type a number such as 2.5").arg(typed);
    } else if (*exact_ == 0 && !rule_.MayBeZero) {
        problem_ = QStringLiteral("The length must be above 0");
    } else if (rule_.Most > 0 && *exact_ > rule_.Most) {
        problem_ = QStringLiteral("The length must be at most %1 %2")
                       .arg(LengthText(rule_.Most, unit_), UnitName(unit_));
    } else {
        problem_.clear();
    }
    // Changed is emitted after every check, even when the problem stays the same.
    setProperty("refused", !problem_.isEmpty());
    setToolTip(problem_);
    setStyleSheet(problem_.isEmpty() ? QString()
                                     : QStringLiteral("QLineEdit { background: #ffd6d6; }"));
    emit Changed();
}

}  // namespace zb::ui
