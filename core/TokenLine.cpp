/*
 * Locates and rewrites the space-separated tokens of one line by byte offsets, matching
 * SplitString and JoinStrings without building a token list. FindTokens turns token numbers into
 * spans, and ReadIntField parses a span or reports the missing token. WriteReplaced and
 * AppendReplaced splice new text into those spans, copying the gaps between them in order, so the
 * spans must be ascending.
 */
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
    // Each space ends one token, so a final space has no token after it: "a b " has 2 spaces and 2
    // tokens, "a  b" has 3 (an empty one between), and " " has 1.
    return line.back() == ' ' ? spaces : spaces + 1;
}

std::size_t FindTokens(std::string_view line, const long long* wanted, std::size_t wantedCount,
                       TokenSpan* spans) {
    // Tokens are short (a keyword, a number), so a byte loop beats a library search per token.
    const char* data = line.data();
    const std::size_t size = line.size();
    std::size_t found = 0;
    long long token = 0;
    std::size_t begin = 0;
    // Token `token` starts at begin; it exists when begin < size (a space at the very end of
    // the line gives no token after it).
    while (found < wantedCount && begin < size) {
        std::size_t end = begin;
        if (token == wanted[found]) {
            while (end < size && data[end] != ' ')
                ++end;
            spans[found++] = {begin, end};
        } else {
            // Skip whole tokens until the wanted one.
            long long skip = wanted[found] - token;
            // Stops on the space before the wanted token: from token 0, wanting token 2 of "A B
            // C", skip reaches 0 at offset 3, so begin becomes 4.
            while (end < size) {
                if (data[end] == ' ' && --skip == 0)
                    break;
                ++end;
            }
            // No such space: the line has fewer tokens, and the wanted ones from here on stay
            // unfound.
            if (end >= size)
                break;
            token = wanted[found];
            begin = end + 1;
            continue;
        }
        if (end >= size)
            break;
        begin = end + 1;
        ++token;
    }
    return found;
}

char* WriteReplaced(char* out, std::string_view line, const Replacement* replacements,
                    std::size_t count) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < count; ++i) {
        out = WriteBytes(out, line.substr(at, replacements[i].Span.Begin - at));
        out = WriteBytes(out, replacements[i].Text);
        at = replacements[i].Span.End;
    }
    std::string_view rest = line.substr(at);
    // Only the tail can hold the final space, since spans never include a space.
    if (!rest.empty() && rest.back() == ' ')
        rest.remove_suffix(1);
    return WriteBytes(out, rest);
}

void AppendReplaced(std::string& out, std::string_view line, const Replacement* replacements,
                    std::size_t count) {
    // An upper bound, because the replaced spans still count; the string is shrunk to the written
    // end afterwards.
    std::size_t room = line.size();
    for (std::size_t i = 0; i < count; ++i)
        room += replacements[i].Text.size();
    const std::size_t start = out.size();
    out.resize(start + room);
    char* end = WriteReplaced(out.data() + start, line, replacements, count);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

std::int32_t ReadIntField(std::string_view line, const TokenSpan* spans, std::size_t found,
                          std::size_t which, long long tokenNumber) {
    if (which >= found)
        throw ListIndexError(tokenNumber);
    return ReadInt(line.substr(spans[which].Begin, spans[which].End - spans[which].Begin));
}

}  // namespace zb::detail
