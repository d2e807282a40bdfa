/*
 * Reads and writes the fields of polygon lines (corner lines, board outline heads and graphic line
 * heads), and converts a corner's style code to an arc and back. The readers pick tokens by index
 * with FindTokens, parse them with TryReadInt and return nullopt instead of raising. The writers
 * join their fields with single blanks.
 */
#include "format/OutlineLines.h"

#include "format/FieldText.h"
#include "format/LineFields.h"
#include "format/TokenLine.h"

namespace zb {

int ArcOfStyle(std::int32_t style) {
    // Only styles 1 and 2 give an arc and any other code reads as straight, so
    // StyleOfArc(ArcOfStyle(s)) returns s only for 0, 1 and 2.
    return style == 1 ? -90 : style == 2 ? 90 : 0;
}

std::int32_t StyleOfArc(int arc) {
    return arc == -90 ? 1 : arc == 90 ? 2 : 0;
}

std::optional<CornerFields> ReadCorner(std::string_view line, long long xToken) {
    if (xToken < 0)
        return std::nullopt;
    const long long wanted[4] = {xToken, xToken + 1, xToken + 2, xToken + 3};
    TokenSpan spans[4];
    const std::size_t got = FindTokens(line, wanted, 4, spans);
    std::int32_t values[4] = {0, 0, 0, 0};
    bool read[4] = {false, false, false, false};
    for (std::size_t k = 0; k < got; ++k)
        read[k] = TryReadInt(TokenText(line, spans[k]), values[k]);
    // Only x and y must be present integers; a missing style or contour stays 0.
    if (got < 2 || !read[0] || !read[1])
        return std::nullopt;
    CornerFields fields;
    fields.At = {values[0], values[1]};
    fields.Style = values[2];
    fields.Contour = values[3];
    // A style absent from the line counts as read; one that is present but not an integer clears
    // the flag.
    fields.StyleRead = got < 3 || read[2];
    return fields;
}

std::string CornerLine(std::size_t number, const Vertex& corner, std::int32_t contourField) {
    return std::string(kinds::OutlineCorner) + std::to_string(number) + " " +
           FieldText(corner.At.X) + " " + FieldText(corner.At.Y) + " " +
           std::to_string(StyleOfArc(corner.Arc)) + " " + std::to_string(contourField);
}

std::string OutlineStartLine(std::size_t corners, std::size_t index, bool newer) {
    // For 4 corners, index 2 and newer, the fields after the keyword are 4 2 0 0 -1.
    return std::string(keywords::Outline) + " " + std::to_string(corners) + " " +
           std::to_string(index) + (newer ? " 0 0 -1" : "");
}

std::optional<GraphicHead> ReadGraphicHead(std::string_view line, long long firstField,
                                           bool polyline) {
    const std::size_t count = polyline ? 5 : 4;
    const long long wanted[5] = {firstField, firstField + 1, firstField + 2, firstField + 3,
                                 firstField + 4};
    TokenSpan spans[5];
    if (firstField < 0 || FindTokens(line, wanted, count, spans) != count)
        return std::nullopt;
    std::int32_t values[5] = {0, 0, 0, 0, 0};
    for (std::size_t k = 0; k < count; ++k)
        if (!TryReadInt(TokenText(line, spans[k]), values[k]))
            return std::nullopt;
    // A plain line reads only four fields, so Filled can be set only from a polyline's fifth
    // field.
    return GraphicHead{values[0], values[1], values[2], values[3], polyline && values[4] != 0};
}

std::string GraphicLineHead(std::size_t corners, std::size_t index, std::int32_t layer,
                            Length width, bool longLines) {
    return std::string(keywords::GraphicLine) + " " + std::to_string(corners) + " " +
           std::to_string(index) + " " + std::to_string(layer) + " " + FieldText(width) + " -1" +
           (longLines ? " -1" : "");
}

}  // namespace zb
