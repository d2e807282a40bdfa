#pragma once

#include <optional>
#include <string_view>

#include "geometry/Length.h"

namespace zb {

// Far past any board (1000 km), and far inside the 64 bits of a length.
inline constexpr Length MostWrittenLength = 1000000 * LayoutUnitsPerMillimetre * 1000;

// What a length's text may hold besides decimal digits with at most one point between them. The
// command line, the drawing's footprints and the window each read lengths by their own rules of
// old; the reading itself is one.
struct LengthSyntax {
    Length UnitsPerWhole = LayoutUnitsPerMil;  // of a number that names no unit
    bool Units = false;                        // "mm", "mil" or "in" may end the number
    bool Sign = false;                         // a "-" may lead
    bool BarePoint = false;           // the point may have digits on one side only: ".25", "5."
    bool Blanks = false;              // blanks (space, tab, line ends) may stand around it
    Length Most = MostWrittenLength;  // a length of more is refused
};

// Takes "mm", "mil" or "in" from the end of the text and gives the layout units of one of it;
// nullopt, the text untouched, when it ends in none.
std::optional<Length> TakeLengthUnit(std::string_view& text);

// The length the text spells, rounded half away from zero to the layout unit; nullopt when the
// syntax refuses it or it lies beyond its Most.
std::optional<Length> LengthFromText(std::string_view text, const LengthSyntax& syntax);

}  // namespace zb
