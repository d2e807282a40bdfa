#pragma once

// The items of a board's drawing, shared by its reader and by everything that shows it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "geometry/Box.h"
#include "geometry/Contour.h"
#include "geometry/Point.h"

namespace zb {

// What a preview shows of a board, each in a colour of its own and each to be shown or hidden.
enum class DrawLayer {
    Outline,       // the board outlines
    TopCopper,     // pads, traces, vias and areas of the top copper
    InnerCopper,   // of every inner copper layer
    BottomCopper,  // of the bottom copper
    TopSilk,       // footprint outlines, texts and drawings on the top silkscreen
    BottomSilk,
    Holes,  // drills of pins and vias
    Mask,   // solder-mask cut-outs
    Other,  // drawings and texts on any other layer
};
inline constexpr std::size_t DrawLayerCount = 9;

// A straight stroke with round ends: a trace segment, a drawing's side, a footprint outline's
// side or a text's stroke.
struct DrawnStroke {
    DrawLayer Layer = DrawLayer::TopSilk;
    Point From;
    Point To;
    Length Width = 0;
};

// A pad's shape as the footprint gives it (its number in the file). None is not drawn.
enum class PadShape : std::uint8_t {
    None = 0,
    Round = 1,
    Square = 2,
    Rectangle = 3,
    RoundedRectangle = 4,
    Oval = 5,
    Octagon = 6,
};
inline constexpr int MostPadShape = 6;

// A pad: Width across it, Front and Back its length on each side of the pin along the pad's
// direction, Radius of a rounded corner. Every shape but the round one fills the rectangle from
// Back behind the pin to Front ahead of it and Width / 2 to each side: the oval with half
// circles at its ends, the rounded rectangle with corners of Radius, the octagon with its
// corners cut. A round pad is a circle of diameter Width about the pin. Vias are round pads with
// Front and Back of half their width. OutlineOf (drawing/PadOutline.h) gives its outline.
struct DrawnPad {
    DrawLayer Layer = DrawLayer::TopCopper;
    PadShape Shape = PadShape::Round;
    Point At;          // the pin's place on the board
    double Angle = 0;  // degrees counter-clockwise of the pad's direction (its length) from +x
    Length Width = 0;
    Length Front = 0;
    Length Back = 0;
    Length Radius = 0;
};

struct DrawnHole {
    Point At;
    Length Diameter = 0;
};

// A filled area: a copper area, a mask cut-out or a closed drawing.
struct DrawnArea {
    DrawLayer Layer = DrawLayer::TopCopper;
    Contour Ring;
};

// A text drawn from its own place, size and angle where the file holds no strokes for it. Its
// bytes are the file's (Latin-1, as the layout program writes them). A mirrored text reads from
// right to left from its place, as seen from the top.
struct DrawnText {
    DrawLayer Layer = DrawLayer::TopSilk;
    std::string Text;
    Point At;  // the start of its base line
    Length Height = 0;
    double Angle = 0;  // degrees counter-clockwise
    bool Mirrored = false;
};

// A board as a preview draws it, in the coordinates of the lines it was read from: a copy is
// drawn by moving it by the copy's offset. Read once for each project and turn.
struct BoardDrawing {
    std::vector<Contour> Outlines;
    std::vector<DrawnArea> Areas;
    std::vector<DrawnStroke> Strokes;
    std::vector<DrawnPad> Pads;
    std::vector<DrawnHole> Holes;
    std::vector<DrawnText> Texts;
    // Each placed part's body: the box of its footprint's outline and its pads, for what must
    // stay clear of it (a tab beside a connector that overhangs the edge).
    std::vector<Box> Bodies;
    // Of everything drawn: strokes with their width, pads and holes with their size, a text as
    // Height tall and TextAdvance x Height wide per byte.
    Box Bounds;
    int CopperLayers = 0;  // as the options give it (0: not given); no inner copper up to 2
    // Lines of a drawn kind that could not be read (too few numbers, a number that is none, a
    // pin of a footprint that is not there ...): skipped, never fatal.
    std::size_t SkippedLines = 0;
};

// The width of a text's character that the bounds take, over its height.
inline constexpr double TextAdvance = 0.75;

}  // namespace zb
