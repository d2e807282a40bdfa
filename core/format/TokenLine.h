#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "base/IntegerSyntax.h"

namespace zb {

// Token spans of a line cut at every single space, as SplitString cuts it, found without making
// the token list: the rewrites of large projects touch millions of lines.
struct TokenSpan {
    std::size_t Begin = 0;
    std::size_t End = 0;
};

namespace detail {

// The number of tokens SplitString gives: one more than the spaces, less one when the line ends
// in a space (no token follows it); none for the empty line.
long long TokenCount(std::string_view line);

}  // namespace detail

// Finds the spans of the wanted token numbers (ascending, each >= 0) in one pass; gives how many
// of them the line has (they are the first ones of the list).
std::size_t FindTokens(std::string_view line, const long long* wanted, std::size_t wantedCount,
                       TokenSpan* spans);

namespace detail {

struct Replacement {
    TokenSpan Span;
    std::string_view Text;
};

// Writes the line with the given spans (ascending) replaced, joined as JoinStrings joins the
// split: a line that ended in a space loses that one final space. Gives the end of what it wrote;
// there must be room for the line and every replacement text.
char* WriteReplaced(char* out, std::string_view line, const Replacement* replacements,
                    std::size_t count);

// Plain decimal of at most nine digits, by far the most common form of project numbers, read
// without a call; false for anything else, which the full syntax must judge.
inline bool ReadShortDecimal(std::string_view token, std::int32_t& value) {
    const char* p = token.data();
    const char* end = p + token.size();
    const bool negative = p != end && *p == '-';
    p += negative;
    const std::size_t digits = static_cast<std::size_t>(end - p);
    if (digits == 0 || digits > 9)
        return false;
    std::int32_t magnitude = 0;
    for (; p != end; ++p) {
        const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
        if (digit > 9)
            return false;
        magnitude = magnitude * 10 + static_cast<std::int32_t>(digit);
    }
    value = negative ? -magnitude : magnitude;
    return true;
}

// The integer of a token, as StrToInt reads it.
inline std::int32_t ReadInt(std::string_view token) {
    std::int32_t value;
    return ReadShortDecimal(token, value) ? value : StrToInt(token);
}

}  // namespace detail

// As ReadInt, giving false instead of raising.
inline bool TryReadInt(std::string_view token, std::int32_t& value) {
    if (detail::ReadShortDecimal(token, value))
        return true;
    const auto read = TryStrToInt(token);
    if (read)
        value = *read;
    return read.has_value();
}

namespace detail {

// The integer token for a field: raises the list-index error when the line lacks the token and
// the conversion error when it is no integer.
std::int32_t ReadIntField(std::string_view line, const TokenSpan* spans, std::size_t found,
                          std::size_t which, long long tokenNumber);

// Room that a number written by WriteInt can take: a sign and 19 digits.
constexpr std::size_t IntRoom = 20;
// Plain decimal. Numbers of projects fit in 32 bits and have up to ten digits, written two at a
// time from a table: a combine writes millions of them.
inline char* WriteInt(char* out, std::int64_t value) {
    static constexpr char Pairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    // The smallest 64-bit value has no positive counterpart; the library writes it.
    if (value == std::numeric_limits<std::int64_t>::min())
        return std::to_chars(out, out + IntRoom, value).ptr;
    if (value < 0)
        *out++ = '-';
    std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    // Written backwards into the first half, then copied as a fixed 19 bytes, which compiles to
    // a few moves; the caller has room for the sign and those.
    char digits[2 * IntRoom];
    char* const end = digits + IntRoom;
    char* at = end;
    while (magnitude >= 100) {
        const std::size_t pair = static_cast<std::size_t>(magnitude % 100) * 2;
        magnitude /= 100;
        *--at = Pairs[pair + 1];
        *--at = Pairs[pair];
    }
    if (magnitude >= 10) {
        const std::size_t pair = static_cast<std::size_t>(magnitude) * 2;
        *--at = Pairs[pair + 1];
        *--at = Pairs[pair];
    } else {
        *--at = static_cast<char>('0' + magnitude);
    }
    // At most 19 digits follow the sign.
    std::memcpy(out, at, IntRoom - 1);
    return out + (end - at);
}

// The pieces between a line's numbers are mostly a few bytes long: up to 16 they are copied as
// two fixed-size blocks that overlap, inline, instead of by a call to the library. An empty view
// may have no data at all, which memcpy must not be given.
inline char* WriteBytes(char* out, std::string_view bytes) {
    const char* from = bytes.data();
    const std::size_t size = bytes.size();
    if (size >= 8 && size <= 16) {
        std::memcpy(out, from, 8);
        std::memcpy(out + size - 8, from + size - 8, 8);
    } else if (size >= 4 && size < 8) {
        std::memcpy(out, from, 4);
        std::memcpy(out + size - 4, from + size - 4, 4);
    } else if (size > 0 && size < 4) {
        out[0] = from[0];
        out[size / 2] = from[size / 2];
        out[size - 1] = from[size - 1];
    } else if (size > 16) {
        std::memcpy(out, from, size);
    }
    return out + size;
}

// Room to build one rewritten line: on the stack when it fits, so that rewriting a line allocates
// nothing unless the line is long.
class LineBuffer {
  public:
    explicit LineBuffer(std::size_t room) : large_(room > sizeof small_ ? Room(room) : nullptr) {}
    char* Data() { return large_ ? large_.get() : small_; }

  private:
    static std::unique_ptr<char[]> Room(std::size_t room) {
#if defined(__cpp_lib_smart_ptr_for_overwrite)
        return std::make_unique_for_overwrite<char[]>(room);
#else
        // Emscripten's C++ library lacks the uninitialised form.
        return std::make_unique<char[]>(room);
#endif
    }

    char small_[256];
    std::unique_ptr<char[]> large_;
};

}  // namespace detail

}  // namespace zb
