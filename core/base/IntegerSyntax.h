#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zb {

// The one integer syntax of project tokens, job cells and numeric fields: leading blanks
// (0x20), an optional sign, then decimal digits or hexadecimal digits after "$", "x", "X",
// "0x" or "0X" (a 32-bit pattern taken as signed).
std::optional<std::int32_t> TryStrToInt(std::string_view text);

// As TryStrToInt, raising ConversionError with the text when it is no integer.
std::int32_t StrToInt(std::string_view text);

// Plain decimal: "-" before negative values, no "+", no leading zeros.
std::string IntToStr(std::int64_t value);
void AppendInt(std::string& out, std::int64_t value);

}  // namespace zb
