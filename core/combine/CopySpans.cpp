#include "combine/CopySpans.h"

namespace zb::detail {

// ProcessProject's cut into sections: each runs from a line that begins with "[" (or the first
// line) to the next such line, less its empty last lines; the last one is not merged.
std::vector<LineSpan> MergedLines(ProjectLines lines, std::span<const std::size_t> headers,
                                  SectionSet sections) {
    std::vector<LineSpan> spans;
    if (lines.size() < 2)
        return spans;
    std::size_t start = 0;
    for (const std::size_t next : headers) {
        std::size_t end = next;
        while (end > start && lines[end - 1].empty())
            --end;
        const SectionKind section = SectionOf(lines[start]);
        if (end > start && (In(section) & sections))
            spans.push_back({section, start + 1, end});
        start = next;
    }
    return spans;
}

}  // namespace zb::detail
