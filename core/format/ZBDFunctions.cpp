/*
 * Cuts a project's bytes into lines, splits and joins tokens at a separator, measures the board
 * outline and gives the whole project a quarter turn in place. The turn walks each range from
 * "[board]" on up to its end header and rewrites each line that TurnedKind names for that range
 * through TurnOnce.
 */
#include "format/ZBDFunctions.h"

#include <cstring>
#include <utility>

#include "base/Errors.h"
#include "base/LineEnds.h"
#include "format/BoardLines.h"
#include "format/LineKinds.h"
#include "format/LineRewrite.h"

namespace zb {

TProjectText ParseProjectText(std::string_view bytes) {
    // Everything from the first NUL on is dropped, so the lines end there.
    if (const void* nul = std::memchr(bytes.data(), '\0', bytes.size()))
        bytes =
            bytes.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - bytes.data()));
    std::vector<std::string> lines;
    // Only a capacity guess of one line per 32 bytes.
    lines.reserve(bytes.size() / 32 + 1);
    std::size_t start = 0;
    const std::size_t size = bytes.size();
    while (start < size) {
        std::size_t end = FindLineEnd(bytes.data(), start, size);
        lines.emplace_back(bytes.substr(start, end - start));
        // A CR followed at once by LF is one line end, so "a\r\nb" gives "a" and "b" with no empty
        // line between; a text ending in a line end gives no empty last line, and empty bytes give
        // no lines.
        if (end + 1 < size && bytes[end] == '\r' && bytes[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return TProjectText(std::move(lines));
}

std::vector<std::string> SplitString(std::string_view text, std::string_view separator) {
    std::vector<std::string> tokens;
    if (separator.empty()) {
        // An empty separator gives the whole text as one token, and none for empty text.
        if (!text.empty())
            tokens.emplace_back(text);
        return tokens;
    }
    std::size_t at;
    while ((at = text.find(separator)) != std::string_view::npos) {
        tokens.emplace_back(text.substr(0, at));
        text.remove_prefix(at + separator.size());
    }
    // With " ", "a b " gives "a" and "b", while "a  b" gives "a", "" and "b".
    if (!text.empty())
        tokens.emplace_back(text);
    return tokens;
}

std::string JoinStrings(const std::vector<std::string>& tokens, std::string_view separator) {
    std::string joined;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (i > 0)
            joined.append(separator);
        joined.append(tokens[i]);
    }
    return joined;
}

void GetBoardExtents(const TProjectText& lines, TBoardExtents& extents) {
    const std::vector<std::string>& text = lines.Lines();
    extents = MeasureBoard(text.size(), [&](std::size_t i) -> std::string_view { return text[i]; });
}

void RotateProject90(TProjectText& lines) {
    std::vector<std::string>& text = lines.Lines();
    const std::size_t count = text.size();
    std::size_t at = 0;
    // No "[board]" line raises ListIndexError with the line count.
    while (at < count && text[at] != TurnStartHeader)
        ++at;
    if (at >= count)
        throw ListIndexError(static_cast<long long>(count));

    // The break leaves `at` on the range's end header, so the next range starts its walk at that
    // header; running out of lines raises after the earlier lines are already turned.
    for (std::size_t range = 0; range < TurnRangeCount; ++range) {
        while (true) {
            if (at >= count)
                throw ListIndexError(static_cast<long long>(count));
            if (text[at] == TurnRangeEnds[range])
                break;
            if (const LineKind* kind = TurnedKind(range, text[at]))
                TurnOnce(text[at], *kind);
            ++at;
        }
    }
}

}  // namespace zb
