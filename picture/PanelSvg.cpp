/*
 * Writes a whole panel picture as SVG in mils and streams it in pieces through a write callback.
 * WritePanelSvg frames the panel with a margin and builds one mapping that shifts x and flips y.
 * It then emits, in this order, the header and panel box, the fab edge, the board layers, one
 * group per board, the fab marks, the size line and one line per left-over copy. Later elements
 * paint over earlier ones, so this order sets what is visible. The buffer is flushed after each
 * board and each left-over line; PanelSvg just gathers the pieces into one string.
 */
#include "picture/PanelSvg.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "geometry/LengthText.h"
#include "picture/FabSvg.h"
#include "picture/XmlText.h"

namespace zb {

namespace {

// A contour of straight sides as a polygon, one with arcs as a path.
std::string OutlineElement(const Contour& outline, const SvgMapping& map) {
    // A polygon can only hold straight sides, so one vertex with a nonzero Arc is enough to switch
    // the whole outline to a path.
    const bool arcs = std::any_of(outline.Vertices.begin(), outline.Vertices.end(),
                                  [](const Vertex& v) { return v.Arc != 0; });
    const std::string shape =
        arcs ? "<path class=\"outline\" d=\"" + RingPath(outline, map, PathSpacing::Spaced)
             : "<polygon class=\"outline\" points=\"" + RingPoints(outline, map);
    // Outlines are left unfilled, so the box, layers and edge beneath them stay visible.
    return shape + "\" fill=\"none\" stroke=\"#063\" stroke-width=\"4\"/>\n";
}

}  // namespace

void WritePanelSvg(const PanelPlan& plan, const FabPanel* fab, const SvgLayers* layers,
                   const std::function<void(std::string_view)>& write) {
    const Box& panel = plan.Panel;
    // A 50-mil margin, in layout units, on every side of the panel.
    const std::int64_t margin = 50 * LayoutUnitsPerMil;
    // An empty panel is framed from 0, so the picture still has a corner.
    const std::int64_t left = (panel.Empty() ? 0 : panel.MinX) - margin;
    const std::int64_t top = (panel.Empty() ? 0 : panel.MaxY) + margin;
    const std::int64_t width = panel.Width() + 2 * margin;
    // Room below the panel for a line naming each copy that does not fit.
    const std::int64_t leftLines = static_cast<std::int64_t>(plan.Left.size());
    // Each left-over copy adds 30 mils of height, so two such copies add 60 mils below the framed
    // panel.
    const std::int64_t height = panel.Height() + 2 * margin + leftLines * 30 * LayoutUnitsPerMil;
    // Flip y: the layout's y grows upward, the picture's downward.
    auto x = [&](std::int64_t value) { return ShortMilsText(value - left); };
    auto y = [&](std::int64_t value) { return ShortMilsText(top - value); };
    // The size line's baseline sits 10 layout units above the bottom of the framed panel. The
    // left-over lines step down from there into the extra height.
    const std::int64_t sizeLine = panel.Height() + 2 * margin - 10;

    std::string svg;
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // The viewBox matches width and height, so picture coordinates are used unscaled.
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + ShortMilsText(width) +
           "\" height=\"" + ShortMilsText(height) + "\" viewBox=\"0 0 " + ShortMilsText(width) +
           " " + ShortMilsText(height) + "\">\n";
    svg += "<title>Panel " + XmlText(PanelSizeText(plan)) + "</title>\n";
    svg += "<rect class=\"panel\" x=\"" + x(panel.Empty() ? 0 : panel.MinX) + "\" y=\"" +
           y(panel.Empty() ? 0 : panel.MaxY) + "\" width=\"" + ShortMilsText(panel.Width()) +
           "\" height=\"" + ShortMilsText(panel.Height()) +
           "\" fill=\"none\" stroke=\"#888\" stroke-dasharray=\"10 5\"/>\n";
    // Distance is not shifted or flipped, because widths, radii and font sizes have no origin.
    const SvgMapping map{x, y, [](Length length) { return ShortMilsText(length); }};
    // The edge goes in before the boards, so the boards paint over it.
    if (fab)
        svg += FabEdgeSvg(*fab, map);
    // The layers take the same corner as the mapping, so their symbols line up with the boxes and
    // outlines.
    if (layers)
        AppendBoardLayers(svg, plan, *layers, left, top);
    for (const PlannedBoard& board : plan.Boards) {
        // Extra copies in blue, so that the job's own stand out.
        // On a fab panel the edge beneath shows the board's own shape.
        const char* fill = fab || layers ? "none" : board.Extra ? "#e8ecf8" : "#e8f4e8";
        const char* stroke = board.Extra ? "#66a" : "#6a6";
        svg += std::string("<g class=\"") + (board.Extra ? "board extra" : "board") +
               "\" data-prefix=\"" + XmlText(board.Prefix()) + "\" data-file=\"" +
               XmlText(board.Path) + "\">\n";
        svg += "<rect class=\"box\" x=\"" + x(board.Bounds.MinX) + "\" y=\"" +
               y(board.Bounds.MaxY) + "\" width=\"" + ShortMilsText(board.Bounds.Width()) +
               "\" height=\"" + ShortMilsText(board.Bounds.Height()) + "\" fill=\"" + fill +
               "\" stroke=\"" + stroke + "\" stroke-width=\"2\"/>\n";
        for (const Contour& outline : board.Outlines)
            svg += OutlineElement(outline, map);
        // Both texts anchor at the centre of the board's bounds. The file name is then moved down
        // by 1.5 times its font size, below the prefix.
        const std::string cx = x((board.Bounds.MinX + board.Bounds.MaxX) / 2);
        const std::string cy = y((board.Bounds.MinY + board.Bounds.MaxY) / 2);
        const BoardLabelSizes sizes = LabelSizesOf(board.Bounds);
        const std::int64_t prefixSize = sizes.Prefix;
        const std::int64_t fileSize = sizes.File;
        svg += "<text class=\"prefix\" x=\"" + cx + "\" y=\"" + cy +
               "\" text-anchor=\"middle\" font-family=\"sans-serif\" font-size=\"" +
               std::to_string(prefixSize) + "\">" + XmlText(board.Prefix()) + "</text>\n";
        svg += "<text class=\"file\" x=\"" + cx + "\" y=\"" + cy + "\" dy=\"" +
               std::to_string(fileSize * 3 / 2) +
               "\" text-anchor=\"middle\" font-family=\"sans-serif\" font-size=\"" +
               std::to_string(fileSize) + "\">" + XmlText(FileNameOf(board.Path)) + "</text>\n";
        svg += "</g>\n";
        // Flushed after each board, so at most one board's markup is held at a time.
        write(svg);
        svg.clear();
    }
    if (fab)
        svg += FabMarksSvg(*fab, map);
    // The size text is written after the boards and marks, so it lies on top of them.
    svg += "<text class=\"size\" x=\"5\" y=\"" + ShortMilsText(sizeLine) +
           "\" font-family=\"sans-serif\" font-size=\"24\">" + XmlText(PanelSizeText(plan)) +
           "</text>\n";
    // Line i sits (i + 1) × 30 mils below the size line, which fills exactly the height added for
    // the left-over copies.
    for (std::size_t i = 0; i < plan.Left.size(); ++i) {
        const LeftOverBoard& b = plan.Left[i];
        svg += "<text class=\"left\" x=\"5\" y=\"" +
               ShortMilsText(sizeLine + static_cast<std::int64_t>(i + 1) * 30 * LayoutUnitsPerMil) +
               "\" font-family=\"sans-serif\" font-size=\"24\" fill=\"#a00\">Does not fit: " +
               XmlText(b.Prefix()) + " " + XmlText(FileNameOf(b.Path)) + "</text>\n";
        write(svg);
        svg.clear();
    }
    // The closing tag goes out in the last write, after all the other pieces.
    svg += "</svg>\n";
    write(svg);
}

// Gathers the streamed pieces, so the result is the same markup WritePanelSvg writes.
std::string PanelSvg(const PanelPlan& plan, const FabPanel* fab, const SvgLayers* layers) {
    std::string svg;
    WritePanelSvg(plan, fab, layers, [&](std::string_view piece) { svg += piece; });
    return svg;
}

}  // namespace zb
