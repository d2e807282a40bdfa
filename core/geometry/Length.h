#pragma once

#include <cstdint>

namespace zb {

// A length or a coordinate in layout units, nanometres, as the project files hold them. Sums of
// copies' offsets and panel sizes need 64 bits; a project's own coordinates fit 32.
using Length = std::int64_t;

inline constexpr Length LayoutUnitsPerMil = 25400;
inline constexpr Length LayoutUnitsPerMillimetre = 1000000;
inline constexpr Length LayoutUnitsPerInch = 1000 * LayoutUnitsPerMil;

// The file writes its numbers, coordinates among them, in 32 bits.
inline constexpr Length MostFileInteger = 2147483647;
inline constexpr Length LeastFileInteger = -MostFileInteger - 1;

// Whether a number, taken as wide as its sum needs, may be written into the file.
constexpr bool FitsFileInteger(__int128 value) {
    return value >= LeastFileInteger && value <= MostFileInteger;
}

constexpr Length Mils(std::int64_t mils) {
    return mils * LayoutUnitsPerMil;
}
constexpr Length Millimetres(std::int64_t millimetres) {
    return millimetres * LayoutUnitsPerMillimetre;
}

}  // namespace zb
