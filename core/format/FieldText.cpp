/*
 * Writes a length as decimal text, refusing values outside the file's integers.
 */
#include "format/FieldText.h"

#include "base/Errors.h"

namespace zb {

std::string FieldText(Length value) {
    if (!FitsFileInteger(value))
        throw CoordinateRangeError(value);
    return std::to_string(value);
}

}  // namespace zb
