#pragma once

#include <cstdint>

namespace zb {

// A length or a coordinate in layout units, nanometres, as the project files hold them. Sums of
// copies' offsets and panel sizes need 64 bits; a project's own coordinates fit 32.
using Length = std::int64_t;

inline constexpr Length LayoutUnitsPerMil = 25400;
inline constexpr Length LayoutUnitsPerMillimetre = 1000000;
inline constexpr Length LayoutUnitsPerInch = 1000 * LayoutUnitsPerMil;

constexpr Length Mils(std::int64_t mils) {
    return mils * LayoutUnitsPerMil;
}
constexpr Length Millimetres(std::int64_t millimetres) {
    return millimetres * LayoutUnitsPerMillimetre;
}

}  // namespace zb
