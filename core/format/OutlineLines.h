#pragma once

// The lines of a polygon: its head ("outline:" of the board, "line:" and "polyline:" of the
// graphics, "sm_cutout:", "area:") and the corner lines that follow it, read and written.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "format/Keywords.h"
#include "geometry/Contour.h"
#include "geometry/Length.h"

namespace zb {

// A corner's style of its side to the next corner: 0 straight, 1 a quarter arc clockwise, 2
// counter-clockwise; as a contour's arc in degrees and back.
int ArcOfStyle(std::int32_t style);
std::int32_t StyleOfArc(int arc);

// A corner line's fields from its x on: x and y, the style, and the fifth field, which numbers
// the contour (from 2.0 on) or flags a contour's last corner with 1 (CornerContourField).
struct CornerFields {
    Point At;
    std::int32_t Style = 0;
    std::int32_t Contour = 0;
    bool StyleRead = true;  // false: the style is there and no integer (read as 0)

    Vertex Corner() const { return {At, ArcOfStyle(Style)}; }
    friend bool operator==(const CornerFields&, const CornerFields&) = default;
};

// The corner whose x is token `xToken` (below 0: none); nullopt when x or y is missing or no
// integer. A missing style or contour reads as 0, as does a contour that is no integer.
std::optional<CornerFields> ReadCorner(std::string_view line, long long xToken);

// "  corner: NUMBER X Y STYLE CONTOUR", corners numbered from 1 in their polygon.
std::string CornerLine(std::size_t number, const Vertex& corner, std::int32_t contourField);

// The board outline's head: "outline: CORNERS INDEX", in the newer layer numbering with its
// width, hatch and merge group (none) after them.
std::string OutlineStartLine(std::size_t corners, std::size_t index, bool newer);

// A graphic line's or polyline's head from its first field on: its corners, index, layer
// number, width and, of a polyline, the field after the width, which the drawing takes for
// whether it is filled.
struct GraphicHead {
    std::int32_t Corners = 0;
    std::int32_t Index = 0;
    std::int32_t Layer = 0;
    Length Width = 0;
    bool Filled = false;

    friend bool operator==(const GraphicHead&, const GraphicHead&) = default;
};
// nullopt when one of its fields is missing or no integer.
std::optional<GraphicHead> ReadGraphicHead(std::string_view line, long long firstField,
                                           bool polyline);

// A straight graphic line's head: "line: CORNERS INDEX LAYER WIDTH -1" (no merge group), with
// one more -1 where the version has the longer graphic lines.
std::string GraphicLineHead(std::size_t corners, std::size_t index, std::int32_t layer,
                            Length width, bool longLines);

}  // namespace zb
