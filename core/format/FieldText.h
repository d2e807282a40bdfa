#pragma once

#include <string>

#include "geometry/Length.h"

namespace zb {

// A number as a written line holds it: plain decimal. Raises CoordinateRangeError for one beyond
// the 32 bits that the layout program reads.
std::string FieldText(Length value);

}  // namespace zb
