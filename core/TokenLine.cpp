#include "TokenLine.h"

#include <cstring>

#include "Errors.h"
#include "IntegerSyntax.h"

namespace zb::detail {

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

std::size_t FindTokens(std::string_view line, const long long* wanted, std::size_t wantedCount,
                       TokenSpan* spans) {
    std::size_t found = 0;
    long long token = 0;
    std::size_t begin = 0;
    const std::size_t size = line.size();
    while (found < wantedCount) {
        // Token `token` starts at begin; it exists when begin < size, or when a space before it
        // was not the line's last character (handled by the begin < size test).
        if (begin >= size)
            break;
        const void* hit = std::memchr(line.data() + begin, ' ', size - begin);
        const std::size_t end =
            hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - line.data()) : size;
        if (token == wanted[found]) {
            spans[found] = {begin, end};
            ++found;
        }
        if (!hit)
            break;
        begin = end + 1;
        ++token;
    }
    return found;
}

void AppendReplaced(std::string& out, std::string_view line, const Replacement* replacements,
                    std::size_t count) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < count; ++i) {
        out.append(line.substr(at, replacements[i].Span.Begin - at));
        out.append(replacements[i].Text);
        at = replacements[i].Span.End;
    }
    std::string_view rest = line.substr(at);
    if (!rest.empty() && rest.back() == ' ')
        rest.remove_suffix(1);
    out.append(rest);
}

std::int32_t ReadIntField(std::string_view line, const TokenSpan* spans, std::size_t found,
                          std::size_t which, long long tokenNumber) {
    if (which >= found)
        throw ListIndexError(tokenNumber);
    return StrToInt(line.substr(spans[which].Begin, spans[which].End - spans[which].Begin));
}

}  // namespace zb::detail
