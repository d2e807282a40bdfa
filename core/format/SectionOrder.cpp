#include "format/SectionOrder.h"

#include <string>

#include "base/Errors.h"
#include "format/LineKinds.h"

namespace zb {

namespace {

ContentError MissingSection(std::string_view header) {
    return ContentError("The section \"" + std::string(header) +
                        "\" is missing; the file is cut short or not a project");
}

}  // namespace

void CheckSectionOrder(ProjectLines lines, std::span<const std::size_t> headers) {
    // As the turn walks: "[board]" from line 0 on, then each range's end after the one before.
    std::size_t at = 0;
    auto next = headers.begin();
    if (lines.empty() || lines[0] != TurnStartHeader) {
        while (next != headers.end() && lines[*next] != TurnStartHeader)
            ++next;
        if (next == headers.end())
            throw MissingSection(TurnStartHeader);
        at = *next;
    }
    std::string_view before = TurnStartHeader;
    for (const std::string_view wanted : TurnRangeEnds) {
        const auto from = next;
        while (next != headers.end() && (*next <= at || lines[*next] != wanted))
            ++next;
        if (next == headers.end()) {
            // Standing earlier, it is out of order; nowhere, missing.
            for (auto earlier = headers.begin(); earlier != from; ++earlier) {
                if (lines[*earlier] == wanted) {
                    ContentError error("The section \"" + std::string(wanted) +
                                       "\" stands before \"" + std::string(before) +
                                       "\", out of order; the file is not a project as saved");
                    error.PlaceAtIndex(*earlier);
                    throw error;
                }
            }
            throw MissingSection(wanted);
        }
        at = *next;
        before = wanted;
    }
}

void CheckNoNul(std::string_view text, std::size_t size, std::size_t lineCount) {
    if (text.size() >= size)
        return;
    // The NUL starts a line of its own when the text before it ends with a line end.
    const bool ownLine = text.empty() || text.back() == '\n' || text.back() == '\r';
    ContentError error("A NUL byte, which no project holds; the file is damaged or not a project");
    error.PlaceAtIndex(ownLine ? lineCount : lineCount - 1);
    throw error;
}

}  // namespace zb
