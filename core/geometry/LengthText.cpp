/*
 * Writes a length as decimal text in a given unit. Scaled multiplies the length by 10^places,
 * divides by the layout units of one whole unit and rounds half away from zero. It then prints the
 * whole part and the zero-padded fraction. ShortMilsText trims the mils text that MilsText gives.
 */
#include "geometry/LengthText.h"

#include <cstddef>
#include <cstdint>

namespace zb {

namespace {

std::string Scaled(Length length, Length unitsPerWhole, int places) {
    __int128 scale = 1;
    for (int i = 0; i < places; ++i)
        scale *= 10;
    const __int128 numerator = static_cast<__int128>(length) * scale;
    __int128 quotient = numerator / unitsPerWhole;
    const __int128 remainder = numerator % unitsPerWhole;
    // Division truncates toward zero, so the remainder carries the numerator's sign; twice its
    // size at least the divisor moves the quotient one away from zero. For example, with 1000
    // units per whole and two places, 125 units give 12500 / 1000 = 12 rest 500, which rounds up
    // to 13, printed "0.13".
    if (2 * (remainder < 0 ? -remainder : remainder) >= unitsPerWhole)
        quotient += numerator < 0 ? -1 : 1;
    const bool negative = quotient < 0;
    const __int128 magnitude = negative ? -quotient : quotient;
    std::string fraction = std::to_string(static_cast<std::int64_t>(magnitude % scale));
    // Pads the fraction on the left, so 5 hundredths print as "05", not "5".
    fraction.insert(0, static_cast<std::size_t>(places) - fraction.size(), '0');
    return (negative ? "-" : "") + std::to_string(static_cast<std::int64_t>(magnitude / scale)) +
           "." + fraction;
}

}  // namespace

std::string MilsText(Length length) {
    return Scaled(length, LayoutUnitsPerMil, 2);
}

std::string MillimetresText(Length length) {
    return Scaled(length, LayoutUnitsPerMillimetre, 3);
}

std::string ShortMilsText(Length length) {
    std::string text = MilsText(length);
    // Trimming stops at the point, so "10.00" becomes "10." and then "10", keeping the whole
    // part's zeros.
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text == "-0" ? "0" : text;
}

}  // namespace zb
