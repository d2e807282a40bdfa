/*
 * Parses and formats the integers of project text. TryStrToInt accepts decimal or 32-bit
 * hexadecimal after optional spaces and a sign. StrToInt raises ConversionError when that fails,
 * and AppendInt and IntToStr write decimal through std::to_chars.
 */
#include "base/IntegerSyntax.h"

#include <charconv>

#include "base/Errors.h"

namespace zb {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::int32_t> TryStrToInt(std::string_view text) {
    std::size_t i = 0;
    // Only leading spaces are skipped; trailing spaces or any other blank make the text no
    // integer.
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    // A sign alone, or nothing at all, is no number.
    if (i >= text.size())
        return std::nullopt;

    bool hex = false;
    if (text[i] == '$' || text[i] == 'x' || text[i] == 'X') {
        hex = true;
        ++i;
    } else if (text[i] == '0' && i + 1 < text.size() &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // A hex prefix with no digit after it is no number either.
    if (i >= text.size())
        return std::nullopt;

    if (hex) {
        std::uint64_t pattern = 0;
        for (; i < text.size(); ++i) {
            const int digit = HexDigit(text[i]);
            if (digit < 0)
                return std::nullopt;
            pattern = pattern * 16 + static_cast<std::uint64_t>(digit);
            // Fails as soon as more than 32 bits are needed; leading zeros still pass.
            if (pattern > 0xFFFFFFFFu)
                return std::nullopt;
        }
        // The 32-bit pattern is the value; a minus sign negates it with 32-bit wrap-around.
        std::uint32_t bits = static_cast<std::uint32_t>(pattern);
        // Both -$1 and $FFFFFFFF give -1, and -$80000000 gives the 32-bit minimum.
        if (negative)
            bits = 0u - bits;
        return static_cast<std::int32_t>(bits);
    }

    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        // The bound is one past the maximum so that "-2147483648" parses; "2147483648" then fails
        // at the range check below.
        if (magnitude > 2147483648LL)
            return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > 2147483647LL)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::int32_t StrToInt(std::string_view text) {
    if (const auto value = TryStrToInt(text))
        return *value;
    throw ConversionError(text);
}

void AppendInt(std::string& out, std::int64_t value) {
    // 24 bytes hold any 64-bit value, which takes at most 20 characters with its sign.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

std::string IntToStr(std::int64_t value) {
    std::string text;
    AppendInt(text, value);
    return text;
}

}  // namespace zb
