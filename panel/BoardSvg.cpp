/*
 * Writes the drawn layers of a plan's boards into an SVG. Each distinct board drawing becomes a
 * set of symbol groups inside <defs>: always one for its outline, plus one for each shown layer.
 * Each layer is then one painted group holding a <use> of that symbol for every drawn board, moved
 * to the board's offset. The style table fixes each layer's class, colour, drawing order and the
 * SvgLayers flag that shows it. SvgLayersNamed turns a comma-separated list of names into those
 * flags.
 */
#include "panel/BoardSvg.h"

#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <vector>

#include "geometry/LengthText.h"
#include "panel/XmlText.h"

namespace zb {

namespace {

// Arcs of outlines and areas flattened within a tenth of a mil: finer than a picture shows.
constexpr Length ArcTolerance = PictureArcTolerance;

// Shown points at the SvgLayers flag that decides whether this layer is written; both silk layers
// share the Silk flag.
struct LayerStyle {
    DrawLayer Layer;
    std::string_view Class;
    std::string_view Colour;
    bool SvgLayers::*Shown;
};

// Drawn in this order, the bottom of the board first, as a layout program shows the top.
constexpr std::array<LayerStyle, 7> Styles{{
    {DrawLayer::BottomCopper, "bottom-copper", "#3a5fcd", &SvgLayers::Bottom},
    {DrawLayer::InnerCopper, "inner-copper", "#c8a040", &SvgLayers::Inner},
    {DrawLayer::TopCopper, "top-copper", "#d04040", &SvgLayers::Top},
    {DrawLayer::Mask, "mask", "#60a060", &SvgLayers::Mask},
    {DrawLayer::BottomSilk, "bottom-silk", "#c0c0f0", &SvgLayers::Silk},
    {DrawLayer::TopSilk, "top-silk", "#f4f4f4", &SvgLayers::Silk},
    {DrawLayer::Holes, "holes", "#101010", &SvgLayers::Holes},
}};

// Symbols are drawn in mils from the drawing's origin, y up turned to the picture's y down.
std::string X(Length v) {
    return ShortMilsText(v);
}
std::string Y(Length v) {
    return ShortMilsText(-v);
}
std::string Mils(double v) {
    // Rounds to the nearest whole layout unit before formatting, halves away from zero: 3.5 units
    // are written as 4.
    return ShortMilsText(static_cast<Length>(std::llround(v)));
}
// A plain number in the same short form.
std::string Degrees(double angle) {
    // The angle is scaled by LayoutUnitsPerMil, so the mils formatter prints the angle's own
    // number rather than a fraction of it.
    return Mils(angle * static_cast<double>(LayoutUnitsPerMil));
}

std::string RingPath(const Contour& ring) {
    // One closed subpath: M to the first flattened point, L to each further point, Z back to the
    // start.
    const std::vector<Point> points = Flattened(ring, ArcTolerance);
    std::string d;
    for (std::size_t i = 0; i < points.size(); ++i)
        d += (i == 0 ? "M" : " L") + X(points[i].X) + " " + Y(points[i].Y);
    return d + " Z";
}

// A pad as a path: its corners turned by its angle about its centre. Rounded corners and oval
// ends are the round joins and caps of a stroke along the pad's shrunk outline.
std::string PadElement(const DrawnPad& pad) {
    // Degrees to radians; u is the unit vector along the pad, v the one across it.
    const double a = pad.Angle * std::numbers::pi / 180;
    const double ux = std::cos(a), uy = std::sin(a);  // along the pad
    const double vx = -uy, vy = ux;                   // across it
    const double half = static_cast<double>(pad.Width) / 2;
    // Along its axis the pad runs from -Back to +Front measured from At, so At need not be its
    // centre.
    const double front = static_cast<double>(pad.Front);
    const double back = -static_cast<double>(pad.Back);
    // Maps a pad-local (along, across) offset to drawing coordinates, rounded to whole layout
    // units.
    const auto at = [&](double along, double across) {
        return X(pad.At.X + std::llround(along * ux + across * vx)) + " " +
               Y(pad.At.Y + std::llround(along * uy + across * vy));
    };
    // Shape 1 is written as a circle of radius half the width about At; Front and Back play no
    // part.
    if (pad.Shape == 1)
        return "<circle cx=\"" + X(pad.At.X) + "\" cy=\"" + Y(pad.At.Y) + "\" r=\"" +
               Mils(half) + "\" stroke=\"none\"/>";
    // Half the pad's smaller side. Width 60, Front 60, Back 20 give half 30 and half-length 40, so
    // shortest is 30.
    const double shortest = std::min(half, (front - back) / 2);
    double round = 0;
    // Shape 5 rounds by the full half-side, shape 4 by its Radius capped at that, and any other
    // shape not at all.
    if (pad.Shape == 5)
        round = shortest;
    else if (pad.Shape == 4)
        round = std::min(static_cast<double>(pad.Radius), shortest);
    std::vector<std::pair<double, double>> corners;
    // Eight corners, each corner of the full rectangle cut off by cut = shortest * (1 - 1/√2);
    // shortest 30 gives a cut of about 8.8.
    if (pad.Shape == 6) {
        const double cut = shortest * (1 - 1 / std::numbers::sqrt2);
        corners = {{back + cut, -half}, {front - cut, -half}, {front, -half + cut},
                   {front, half - cut}, {front - cut, half},  {back + cut, half},
                   {back, half - cut},  {back, -half + cut}};
    } else {
        // The rectangle shrunk by `round` on every side; the stroke of width 2 * round grows it
        // back to full size with round corners. With the numbers above and round 30 it shrinks to
        // a segment from 10 to 30 along the axis, and the stroke makes an 80 by 60 oval.
        corners = {{back + round, -half + round},
                   {front - round, -half + round},
                   {front - round, half - round},
                   {back + round, half - round}};
    }
    std::string d;
    for (std::size_t i = 0; i < corners.size(); ++i)
        d += (i == 0 ? "M" : " L") + at(corners[i].first, corners[i].second);
    // With round 0 the stroke is switched off, so the fill alone gives the exact sharp-cornered
    // shape.
    return "<path d=\"" + d + " Z\" stroke-linejoin=\"round\" stroke-width=\"" +
           Mils(2 * round) + "\"" + (round > 0 ? "" : " stroke=\"none\"") + "/>";
}

// One straight segment; its round ends come from the stroke-linecap of the layer group it is
// written into.
std::string StrokeElement(const DrawnStroke& s) {
    return "<path d=\"M" + X(s.From.X) + " " + Y(s.From.Y) + " L" + X(s.To.X) + " " + Y(s.To.Y) +
           "\" stroke-width=\"" + ShortMilsText(s.Width) + "\"/>";
}

// The text is moved to At, then turned by the negated angle, so that it turns the same way in the
// y-down picture as in the y-up drawing. A mirrored text is flipped about its own vertical axis
// after the turn, and its height becomes the font size.
std::string TextElement(const DrawnText& t) {
    const std::string text = XmlText(t.Text);
    return "<text transform=\"translate(" + X(t.At.X) + " " + Y(t.At.Y) + ") rotate(" +
           Degrees(-t.Angle) + ")" + (t.Mirrored ? " scale(-1 1)" : "") +
           "\" font-size=\"" + ShortMilsText(t.Height) + "\" stroke=\"none\">" + text +
           "</text>";
}

// One layer of a drawing: what it fills, strokes and writes there.
void AppendLayer(std::string& svg, const BoardDrawing& drawing, DrawLayer layer) {
    // Filled areas, strokes, pads and texts are each taken only from the asked layer, and pads of
    // Shape 0 or below are skipped.
    for (const DrawnArea& area : drawing.Areas)
        if (area.Layer == layer)
            svg += "<path d=\"" + RingPath(area.Ring) + "\" stroke=\"none\"/>";
    for (const DrawnStroke& stroke : drawing.Strokes)
        if (stroke.Layer == layer)
            svg += StrokeElement(stroke);
    for (const DrawnPad& pad : drawing.Pads)
        if (pad.Layer == layer && pad.Shape > 0)
            svg += PadElement(pad);
    for (const DrawnText& text : drawing.Texts)
        if (text.Layer == layer)
            svg += TextElement(text);
    // Holes carry no layer test: every hole of the drawing is written, and only into the Holes
    // layer.
    if (layer == DrawLayer::Holes) {
        for (const DrawnHole& hole : drawing.Holes)
            svg += "<circle cx=\"" + X(hole.At.X) + "\" cy=\"" + Y(hole.At.Y) + "\" r=\"" +
                   ShortMilsText(hole.Diameter / 2) + "\" stroke=\"none\"/>";
    }
}

// All outlines share one path filled even-odd, so an outline lying inside another shows as a
// cut-out. No outlines give an empty string, which leaves the outline symbol empty.
std::string OutlineContent(const BoardDrawing& drawing) {
    std::string d;
    for (const Contour& outline : drawing.Outlines)
        d += RingPath(outline) + " ";
    return d.empty() ? std::string() : "<path d=\"" + d + "\" fill-rule=\"evenodd\"/>";
}

}  // namespace

// Starts with every flag off; "all" turns on all seven, and any other name turns on its one flag.
// "top,silk" shows Top and Silk, while "top," ends in an empty piece and gives nullopt.
std::optional<SvgLayers> SvgLayersNamed(std::string_view names) {
    SvgLayers layers{false, false, false, false, false, false, false};
    constexpr std::pair<std::string_view, bool SvgLayers::*> Named[] = {
        {"outline", &SvgLayers::Outline}, {"top", &SvgLayers::Top},
        {"inner", &SvgLayers::Inner},     {"bottom", &SvgLayers::Bottom},
        {"silk", &SvgLayers::Silk},       {"holes", &SvgLayers::Holes},
        {"mask", &SvgLayers::Mask}};
    // Every piece between commas names a layer: an empty one is a mistake.
    for (bool more = true; more;) {
        const std::size_t comma = names.find(',');
        more = comma != names.npos;
        const std::string_view name = names.substr(0, comma);
        // On the last piece the whole remainder is dropped, which ends the loop with names empty.
        names.remove_prefix(more ? comma + 1 : names.size());
        bool known = name == "all";
        for (const auto& [text, member] : Named) {
            if (name == text || name == "all") {
                layers.*member = true;
                known = true;
            }
        }
        if (!known)
            return std::nullopt;
    }
    return layers;
}

void AppendBoardLayers(std::string& svg, const PanelPlan& plan, const SvgLayers& layers,
                       Length left, Length top) {
    svg += "<defs>\n";
    // Keyed by drawing, so boards that share one drawing share one set of symbols; each index is
    // the order in which a drawing is first met.
    std::map<const BoardDrawing*, std::size_t> symbols;
    for (const PlannedBoard& board : plan.Boards) {
        // A board without a drawing gets no symbols here and no <use> below.
        if (!board.Drawing || symbols.contains(board.Drawing.get()))
            continue;
        const std::size_t n = symbols.size();
        symbols[board.Drawing.get()] = n;
        // The outline symbol is written even when the outline layer is hidden.
        svg += "<g id=\"board" + std::to_string(n) + "-outline\">";
        svg += OutlineContent(*board.Drawing);
        svg += "</g>\n";
        for (const LayerStyle& style : Styles) {
            if (!(layers.*style.Shown))
                continue;
            svg += "<g id=\"board" + std::to_string(n) + "-" + std::string(style.Class) + "\">";
            AppendLayer(svg, *board.Drawing, style.Layer);
            svg += "</g>\n";
        }
    }
    svg += "</defs>\n";
    // The translate places each symbol at the board's offset measured from the picture's left and
    // top edges, y flipped. With left -50 and offset X 1000, the board's origin lands at 1050.
    const auto group = [&](std::string_view kind, std::string_view paint) {
        svg += "<g class=\"layer " + std::string(kind) + "\" " + std::string(paint) + ">\n";
        for (const PlannedBoard& board : plan.Boards) {
            if (!board.Drawing)
                continue;
            svg += "<use href=\"#board" + std::to_string(symbols.at(board.Drawing.get())) + "-" +
                   std::string(kind) + "\" transform=\"translate(" +
                   ShortMilsText(board.Offset.X - left) + " " + ShortMilsText(top - board.Offset.Y) +
                   ")\"/>\n";
        }
        svg += "</g>\n";
    };
    // The outline group is written first, so every other layer is painted over it.
    if (layers.Outline)
        group("outline", "fill=\"#1f4d2b\"");
    // Layers follow the Styles order, so each later layer covers the ones before it.
    for (const LayerStyle& style : Styles) {
        if (!(layers.*style.Shown))
            continue;
        const std::string colour(style.Colour);
        group(style.Class, "fill=\"" + colour + "\" stroke=\"" + colour +
                                             "\" color=\"" + colour +
                                             "\" stroke-linecap=\"round\" font-family=\"sans-serif\"");
    }
}

}  // namespace zb
