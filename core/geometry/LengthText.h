#pragma once

#include <string>

#include "geometry/Length.h"

namespace zb {

// Lengths as people read them: mils with two decimals, millimetres with three, rounded half away
// from zero.
std::string MilsText(Length length);
std::string MillimetresText(Length length);
// Mils without the zeros that end the decimals ("12.5", "12"), for pictures.
std::string ShortMilsText(Length length);

}  // namespace zb
