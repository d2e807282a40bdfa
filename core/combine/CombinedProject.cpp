/*
 * Merges a project's lines into a combined project, lays the combined project out as an ordered
 * list of text pieces and line-list pieces, and writes those pieces out. FileLayout alone decides
 * the order of the pieces, and both writers go through it, so writing to a sink and writing to a
 * file produce the same bytes.
 */
#include "combine/CombinedProject.h"

#include <utility>
#include <vector>

#include "combine/CopyMerge.h"
#include "io/TextFile.h"

namespace zb {

void ProcessProject(TCombinedProject& project, const TProjectText& lines, std::string_view prefix,
                    std::int64_t XOff, std::int64_t YOff) {
    // The views are collected so that TurnedLines can be built over them; CopyMerge then cuts and
    // merges them.
    const std::vector<std::string_view> views(lines.Lines().begin(), lines.Lines().end());
    detail::TurnedLines copy(views);
    detail::CopyMerge(copy).Merge(project, prefix, {XOff, YOff});
}

std::vector<LayoutPiece> FileLayout(const TCombinedProject& project) {
    constexpr std::string_view LineEnd = "\r\n";
    std::vector<LayoutPiece> pieces;
    for (const SectionHeader& header : SectionHeaders) {
        // A skipped section leaves out its header as well as its lines.
        if ((header.Kind == SectionKind::Graphics && !project.HasGraphics) ||
            (header.Kind == SectionKind::Merges && !project.HasMerges))
            continue;
        pieces.push_back({header.Text});
        pieces.push_back({LineEnd});
        const LineList* list = project.ListOf(header.Kind);
        // A header without a list ends the layout right after the header and its line end.
        if (!list)
            break;
        pieces.push_back({{}, list, header.Kind});
        pieces.push_back({LineEnd});
    }
    return pieces;
}

void WriteCombinedProject(const TCombinedProject& project,
                          const std::function<void(std::string_view)>& sink) {
    for (const LayoutPiece& piece : FileLayout(project)) {
        // A line piece hands its list's chunks to the sink; a text piece goes as one call.
        if (piece.Lines)
            piece.Lines->ForEachChunk(sink);
        else
            sink(piece.Text);
    }
}

void WriteCombinedProject(const TCombinedProject& project, const std::string& path) {
    AtomicFile file(path);
    WriteCombinedProject(project, [&](std::string_view bytes) { file.Write(bytes); });
    // Commit is reached only after every piece was written; a write that throws skips it.
    file.Commit();
}

}  // namespace zb
