#include "format/TokenLine.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "base/Errors.h"
#include "base/IntegerSyntax.h"

namespace zb {

namespace detail {

long long TokenCount(std::string_view line) {
    if (line.empty())
        return 0;
    long long spaces = 0;
    const char* p = line.data();
    const char* end = p + line.size();
    while ((p = static_cast<const char*>(std::memchr(p, ' ', static_cast<std::size_t>(end - p))))) {
        ++spaces;
        ++p;
    }
    return line.back() == ' ' ? spaces : spaces + 1;
}

}  // namespace detail

std::size_t FindTokens(std::string_view line, const long long* wanted, std::size_t wantedCount,
                       TokenSpan* spans) {
    const char* data = line.data();
    const std::size_t size = line.size();
    std::size_t found = 0;
    long long token = 0;
    std::size_t begin = 0;  // where token `token` starts
    if (wantedCount == 0)
        return 0;
    // Each blank ends the token before it, which exists even when empty.
    auto blankAt = [&](std::size_t at) {
        if (token == wanted[found])
            spans[found++] = {begin, at};
        begin = at + 1;
        ++token;
        return found == wantedCount;
    };
    // The blanks eight bytes at a time: tokens are short (a keyword, a number), and a library
    // search per token costs more than the scan.
    std::size_t pos = 0;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t Lows = 0x7F7F7F7F7F7F7F7Full;
        constexpr std::uint64_t Blanks = 0x2020202020202020ull;
        for (; pos + 8 <= size; pos += 8) {
            std::uint64_t word;
            std::memcpy(&word, data + pos, 8);
            const std::uint64_t x = word ^ Blanks;
            // The high bit of each byte of x that is zero, exactly (no borrow between bytes).
            std::uint64_t hits = ~(((x & Lows) + Lows) | x | Lows);
            for (; hits != 0; hits &= hits - 1)
                if (blankAt(pos + static_cast<std::size_t>(std::countr_zero(hits) / 8)))
                    return found;
        }
    }
    for (; pos < size; ++pos)
        if (data[pos] == ' ' && blankAt(pos))
            return found;
    // The last token: after the last blank, when anything follows it.
    if (begin < size && token == wanted[found])
        spans[found++] = {begin, size};
    return found;
}

namespace detail {

char* WriteReplaced(char* out, std::string_view line, const Replacement* replacements,
                    std::size_t count) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < count; ++i) {
        out = WriteBytes(out, line.substr(at, replacements[i].Span.Begin - at));
        out = WriteBytes(out, replacements[i].Text);
        at = replacements[i].Span.End;
    }
    std::string_view rest = line.substr(at);
    if (!rest.empty() && rest.back() == ' ')
        rest.remove_suffix(1);
    return WriteBytes(out, rest);
}

std::int32_t ReadIntField(std::string_view line, const TokenSpan* spans, std::size_t found,
                          std::size_t which, long long tokenNumber) {
    if (which >= found)
        throw ListIndexError(tokenNumber);
    return ReadInt(line.substr(spans[which].Begin, spans[which].End - spans[which].Begin));
}

}  // namespace detail

}  // namespace zb
