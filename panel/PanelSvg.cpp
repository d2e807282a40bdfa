/*
 * Draws a panel plan as a standalone SVG preview. The picture holds a dashed panel rectangle and,
 * for each placed board, a group with its box, its outline polygons and centred prefix and
 * file-name labels. Below these come the panel's size line and one red line for each copy left
 * over. Coordinates are measured from a point 50 mils left of and above the panel, with y flipped.
 * Every piece of text is passed through XmlText.
 */
#include "panel/PanelSvg.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "geometry/LengthText.h"

namespace zb {

namespace {

// Paths are 8-bit text of the system's single-byte code page; in XML every byte above 127 is
// written as the Latin-1 character of that code and control characters as '?', so the file stays
// well-formed whatever a name holds.
std::string XmlText(std::string_view text) {
    // Each byte is handled on its own: byte 0xE9 is written as "&#233;" and a tab as '?'.
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                if (byte >= 0x80)
                    out += "&#" + std::to_string(byte) + ";";
                else if (byte < 0x20)
                    out += '?';
                else
                    out += c;
        }
    }
    return out;
}

}  // namespace

std::string PanelSvg(const PanelPlan& plan) {
    const PlanBox& panel = plan.Panel;
    // A 50-mil margin lies on every side; an empty panel is placed at the origin, giving left
    // -margin and top +margin.
    const std::int64_t margin = 50 * LayoutUnitsPerMil;
    const std::int64_t left = (panel.Empty() ? 0 : panel.MinX) - margin;
    const std::int64_t top = (panel.Empty() ? 0 : panel.MaxY) + margin;
    const std::int64_t width = panel.Width() + 2 * margin;
    // Room below the panel for a line naming each copy that does not fit.
    const std::int64_t leftLines = static_cast<std::int64_t>(plan.Left.size());
    // Each left-over copy adds 30 mils of height, so two left over add 60 mils.
    const std::int64_t height = panel.Height() + 2 * margin + leftLines * 30 * LayoutUnitsPerMil;
    // Flip y: the layout's y grows upward, the picture's downward.
    auto x = [&](std::int64_t value) { return ShortMilsText(value - left); };
    auto y = [&](std::int64_t value) { return ShortMilsText(top - value); };
    // Baseline of the size text: 10 layout units above the bottom of the margined panel area, and
    // above the left-over lines.
    const std::int64_t sizeLine = panel.Height() + 2 * margin - 10;

    std::string svg;
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + ShortMilsText(width) +
           "\" height=\"" + ShortMilsText(height) + "\" viewBox=\"0 0 " + ShortMilsText(width) +
           " " + ShortMilsText(height) + "\">\n";
    svg += "<title>Panel " + XmlText(PanelSizeText(plan)) + "</title>\n";
    // The panel's top-left corner comes from MinX and MaxY, since the greatest y is the top once y
    // is flipped.
    svg += "<rect class=\"panel\" x=\"" + x(panel.Empty() ? 0 : panel.MinX) + "\" y=\"" +
           y(panel.Empty() ? 0 : panel.MaxY) + "\" width=\"" + ShortMilsText(panel.Width()) +
           "\" height=\"" + ShortMilsText(panel.Height()) +
           "\" fill=\"none\" stroke=\"#888\" stroke-dasharray=\"10 5\"/>\n";
    for (const PlannedBoard& board : plan.Boards) {
        // Extra copies in blue, so that the job's own stand out.
        const char* fill = board.Extra ? "#e8ecf8" : "#e8f4e8";
        const char* stroke = board.Extra ? "#66a" : "#6a6";
        svg += std::string("<g class=\"") + (board.Extra ? "board extra" : "board") +
               "\" data-prefix=\"" + XmlText(board.Prefix) + "\" data-file=\"" +
               XmlText(board.Path) + "\">\n";
        // The box's top edge in the picture is its MaxY, for the same reason.
        svg += "<rect class=\"box\" x=\"" + x(board.Box.MinX) + "\" y=\"" + y(board.Box.MaxY) +
               "\" width=\"" + ShortMilsText(board.Box.Width()) + "\" height=\"" +
               ShortMilsText(board.Box.Height()) + "\" fill=\"" + fill + "\" stroke=\"" + stroke +
               "\" stroke-width=\"2\"/>\n";
        for (const auto& outline : board.Outlines) {
            svg += "<polygon class=\"outline\" points=\"";
            for (std::size_t i = 0; i < outline.size(); ++i) {
                if (i > 0)
                    svg += ' ';
                svg += x(outline[i].X) + "," + y(outline[i].Y);
            }
            svg += "\" fill=\"none\" stroke=\"#063\" stroke-width=\"4\"/>\n";
        }
        // The labels centre on the box's middle, found by integer division.
        const std::string cx = x((board.Box.MinX + board.Box.MaxX) / 2);
        const std::string cy = y((board.Box.MinY + board.Box.MaxY) / 2);
        const BoardLabelSizes sizes = LabelSizesOf(board.Box);
        const std::int64_t prefixSize = sizes.Prefix;
        const std::int64_t fileSize = sizes.File;
        svg += "<text class=\"prefix\" x=\"" + cx + "\" y=\"" + cy +
               "\" text-anchor=\"middle\" font-family=\"sans-serif\" font-size=\"" +
               std::to_string(prefixSize) + "\">" + XmlText(board.Prefix) + "</text>\n";
        // The file-name line sits 1.5 of its own font sizes below the prefix line.
        svg += "<text class=\"file\" x=\"" + cx + "\" y=\"" + cy + "\" dy=\"" +
               std::to_string(fileSize * 3 / 2) +
               "\" text-anchor=\"middle\" font-family=\"sans-serif\" font-size=\"" +
               std::to_string(fileSize) + "\">" + XmlText(FileNameOf(board.Path)) + "</text>\n";
        svg += "</g>\n";
    }
    svg += "<text class=\"size\" x=\"5\" y=\"" + ShortMilsText(sizeLine) +
           "\" font-family=\"sans-serif\" font-size=\"24\">" + XmlText(PanelSizeText(plan)) +
           "</text>\n";
    for (std::size_t i = 0; i < plan.Left.size(); ++i) {
        const LeftOverBoard& b = plan.Left[i];
        // The i-th left-over line sits (i + 1) * 30 mils below the size line, so the first lies 30
        // mils lower.
        svg += "<text class=\"left\" x=\"5\" y=\"" +
               ShortMilsText(sizeLine + static_cast<std::int64_t>(i + 1) * 30 * LayoutUnitsPerMil) +
               "\" font-family=\"sans-serif\" font-size=\"24\" fill=\"#a00\">Does not fit: " +
               XmlText(b.Prefix) + " " + XmlText(FileNameOf(b.Path)) + "</text>\n";
    }
    svg += "</svg>\n";
    return svg;
}

}  // namespace zb
