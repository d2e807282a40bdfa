#include "format/FieldText.h"

#include <cstdint>
#include <limits>

#include "base/Errors.h"

namespace zb {

std::string FieldText(Length value) {
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        throw CoordinateRangeError(value);
    return std::to_string(value);
}

}  // namespace zb
