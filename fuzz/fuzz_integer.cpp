// The integer syntax against a plain second reading of it, written without the library's
// shortcuts: the digits are collected first and their value judged afterwards.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "base/Errors.h"
#include "base/IntegerSyntax.h"

namespace {

bool IsDecimal(char c) {
    return c >= '0' && c <= '9';
}

bool IsHex(char c) {
    return IsDecimal(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// This assumes c already passed IsHex. Any other character falls through to the uppercase branch.
unsigned HexValue(char c) {
    if (IsDecimal(c))
        return static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<unsigned>(c - 'a' + 10);
    return static_cast<unsigned>(c - 'A' + 10);
}

// All-zero digits give an empty string, which later counts as zero. For example, "000" and "-0"
// both read as 0.
std::string WithoutLeadingZeros(std::string_view digits) {
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string() : std::string(digits.substr(first));
}

// Spaces are the only blank skipped, and only in front; one sign may follow. Anything left over,
// trailing blanks included, makes the text invalid.
std::optional<std::int32_t> Reference(std::string_view text) {
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos)
        return std::nullopt;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        ++i;
    }
    const std::string_view rest = text.substr(i);

    std::string_view hexDigits;
    bool hex = false;
    // The sign comes before the prefix. For example, "-$FF" reads pattern 0xFF and negates it to
    // -255.
    for (const std::string_view lead : {"0x", "0X", "$", "x", "X"}) {
        if (rest.starts_with(lead)) {
            hex = true;
            hexDigits = rest.substr(lead.size());
            break;
        }
    }
    if (hex) {
        if (hexDigits.empty())
            return std::nullopt;
        for (const char c : hexDigits)
            if (!IsHex(c))
                return std::nullopt;
        const std::string significant = WithoutLeadingZeros(hexDigits);
        // Leading zeros are free, so "0x000000001" is accepted. Nine significant digits cannot fit
        // in 32 bits.
        if (significant.size() > 8)
            return std::nullopt;
        std::uint32_t pattern = 0;
        for (const char c : significant)
            pattern = pattern * 16 + HexValue(c);
        // A minus sign in front of a hexadecimal pattern negates it modulo 2^32.
        if (negative)
            pattern = ~pattern + 1;
        std::int32_t value;
        // The bits are taken as they stand. "0x80000000" becomes -2147483648, and "$FFFFFFFF"
        // becomes -1.
        std::memcpy(&value, &pattern, sizeof value);
        return value;
    }

    if (rest.empty())
        return std::nullopt;
    for (const char c : rest)
        if (!IsDecimal(c))
            return std::nullopt;
    const std::string significant = WithoutLeadingZeros(rest);
    // Ten digits keep stoll within long long. "2147483648" passes this length test but fails the
    // range test below, while "-2147483648" is accepted.
    if (significant.size() > 10)
        return std::nullopt;
    const long long magnitude = significant.empty() ? 0 : std::stoll(significant);
    const long long value = negative ? -magnitude : magnitude;
    if (value < -2147483648LL || value > 2147483647LL)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> expected = Reference(text);
    // TryStrToInt must accept exactly the texts Reference accepts, with the same value.
    const std::optional<std::int32_t> got = zb::TryStrToInt(text);
    if (got != expected)
        std::abort();

    try {
        // StrToInt must return that same value, or throw ConversionError exactly when Reference
        // refuses the text.
        const std::int32_t value = zb::StrToInt(text);
        if (!expected || value != *expected)
            std::abort();
        // What the system writes must read back as the same number.
        if (zb::TryStrToInt(zb::IntToStr(value)) != value)
            std::abort();
    } catch (const zb::ConversionError& e) {
        // what() is a C string: a NUL in the text ends the message there.
        const std::string message = "'" + std::string(text) + "' is not a valid integer value";
        if (expected || std::string_view(e.what()) != message.substr(0, message.find('\0')))
            std::abort();
    }
    return 0;
}
