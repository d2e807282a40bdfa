/*
 * Writes the boards into an SVG picture. Each distinct drawing becomes a set of symbols in defs,
 * one outline symbol and one per shown layer. Each planned board then places a use of them,
 * shifted by its offset from the picture's left and top. The symbols hold only shapes, and the
 * layer groups that use them carry the colours. SvgLayersNamed turns a comma list into the flags
 * that AppendBoardLayers reads.
 */
#include "picture/BoardSvg.h"

#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "drawing/LayerStyle.h"
#include "drawing/PadOutline.h"
#include "geometry/LengthText.h"
#include "picture/SvgPath.h"
#include "picture/XmlText.h"

namespace zb {

namespace {

// Arcs of outlines and areas flattened within a tenth of a mil: finer than a picture shows.
constexpr Length ArcTolerance = PictureArcTolerance;

// The layers a picture shows and when.
struct ShownLayer {
    // The member of SvgLayers that turns this layer on; both silk layers share one flag.
    DrawLayer Layer;
    bool SvgLayers::*Shown;
};

// Drawn in this order, the bottom of the board first, as a layout program shows the top.
constexpr std::array<ShownLayer, 7> Shown{{
    {DrawLayer::BottomCopper, &SvgLayers::Bottom},
    {DrawLayer::InnerCopper, &SvgLayers::Inner},
    {DrawLayer::TopCopper, &SvgLayers::Top},
    {DrawLayer::Mask, &SvgLayers::Mask},
    {DrawLayer::BottomSilk, &SvgLayers::Silk},
    {DrawLayer::TopSilk, &SvgLayers::Silk},
    {DrawLayer::Holes, &SvgLayers::Holes},
}};

// Symbols are drawn in mils from the drawing's origin, y up turned to the picture's y down.
std::string X(Length v) {
    return ShortMilsText(v);
}
// Only Y is negated, which turns the drawing's y up into the picture's y down.
std::string Y(Length v) {
    return ShortMilsText(-v);
}
std::string Mils(double v) {
    return ShortMilsText(static_cast<Length>(std::llround(v)));
}
// A plain number in the same short form.
std::string Degrees(double angle) {
    // Scaling by layout units per mil makes the mils text read as the angle itself.
    return Mils(angle * static_cast<double>(LayoutUnitsPerMil));
}

const SvgMapping& SymbolMapping() {
    static const SvgMapping mapping{X, Y, X};
    return mapping;
}

// Symbols' rings, their arcs flattened.
std::string RingPath(const Contour& ring) {
    Contour flat;
    for (const Point& corner : Flattened(ring, ArcTolerance))
        flat.Vertices.push_back({corner, 0});
    return zb::RingPath(flat, SymbolMapping(), PathSpacing::Tight);
}

// A pad as its outline's core, filled and stroked with round joins as wide as the rounding:
// a round pad as a circle.
std::string PadElement(const DrawnPad& pad) {
    // A core of one point is a round pad. Any other core is filled and stroked at twice the
    // rounding, so the round-joined stroke grows it by the rounding on every side, and a pad with
    // no rounding gets no stroke.
    const PadOutline outline = OutlineOf(pad);
    const std::vector<Vertex>& core = outline.Core.Vertices;
    if (core.size() == 1)
        return "<circle cx=\"" + X(core[0].At.X) + "\" cy=\"" + Y(core[0].At.Y) + "\" r=\"" +
               Mils(outline.Rounding) + "\" stroke=\"none\"/>";
    return "<path d=\"" + zb::RingPath(outline.Core, SymbolMapping(), PathSpacing::Tight) +
           "\" stroke-linejoin=\"round\" stroke-width=\"" + Mils(2 * outline.Rounding) + "\"" +
           (outline.Rounding > 0 ? "" : " stroke=\"none\"") + "/>";
}

std::string StrokeElement(const DrawnStroke& s) {
    return "<path d=\"M" + X(s.From.X) + " " + Y(s.From.Y) + " L" + X(s.To.X) + " " + Y(s.To.Y) +
           "\" stroke-width=\"" + ShortMilsText(s.Width) + "\"/>";
}

std::string TextElement(const DrawnText& t) {
    const std::string text = XmlText(t.Text);
    // The angle is negated because the picture's y runs down; a mirrored text is flipped after it
    // is turned.
    return "<text transform=\"translate(" + X(t.At.X) + " " + Y(t.At.Y) + ") rotate(" +
           Degrees(-t.Angle) + ")" + (t.Mirrored ? " scale(-1 1)" : "") + "\" font-size=\"" +
           ShortMilsText(t.Height) + "\" stroke=\"none\">" + text + "</text>";
}

// One layer of a drawing: what it fills, strokes and writes there.
void AppendLayer(std::string& svg, const BoardDrawing& drawing, DrawLayer layer) {
    // Within a layer, areas come first, then strokes, pads and texts, each drawn over the one
    // before. Holes are drawn only on the holes layer, as circles of half the diameter.
    for (const DrawnArea& area : drawing.Areas)
        if (area.Layer == layer)
            svg += "<path d=\"" + RingPath(area.Ring) + "\" stroke=\"none\"/>";
    for (const DrawnStroke& stroke : drawing.Strokes)
        if (stroke.Layer == layer)
            svg += StrokeElement(stroke);
    for (const DrawnPad& pad : drawing.Pads)
        if (pad.Layer == layer && pad.Shape != PadShape::None)
            svg += PadElement(pad);
    for (const DrawnText& text : drawing.Texts)
        if (text.Layer == layer)
            svg += TextElement(text);
    if (layer == DrawLayer::Holes) {
        for (const DrawnHole& hole : drawing.Holes)
            svg += "<circle cx=\"" + X(hole.At.X) + "\" cy=\"" + Y(hole.At.Y) + "\" r=\"" +
                   ShortMilsText(hole.Diameter / 2) + "\" stroke=\"none\"/>";
    }
}

std::string OutlineContent(const BoardDrawing& drawing) {
    std::string d;
    for (const Contour& outline : drawing.Outlines)
        d += RingPath(outline) + " ";
    // All outlines go into one path filled even-odd, so a cut-out inside an outline shows as a
    // gap; with no outlines nothing is written.
    return d.empty() ? std::string() : "<path d=\"" + d + "\" fill-rule=\"evenodd\"/>";
}

}  // namespace

std::optional<SvgLayers> SvgLayersNamed(std::string_view names) {
    SvgLayers layers{false, false, false, false, false, false, false};
    constexpr std::pair<std::string_view, bool SvgLayers::*> Named[] = {
        {"outline", &SvgLayers::Outline}, {"top", &SvgLayers::Top},   {"inner", &SvgLayers::Inner},
        {"bottom", &SvgLayers::Bottom},   {"silk", &SvgLayers::Silk}, {"holes", &SvgLayers::Holes},
        {"mask", &SvgLayers::Mask}};
    // Every piece between commas names a layer: an empty one is a mistake.
    for (bool more = true; more;) {
        // "top,silk" sets Top and Silk, and "all" sets every flag. An empty input or a trailing
        // comma leaves an empty name, which is not known and gives none.
        const std::size_t comma = names.find(',');
        more = comma != names.npos;
        const std::string_view name = names.substr(0, comma);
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
    // Keyed by drawing, so boards that share one drawing share one set of symbols, numbered in the
    // order they are first met. The outline symbol is always defined, whether or not it is shown.
    std::map<const BoardDrawing*, std::size_t> symbols;
    for (const PlannedBoard& board : plan.Boards) {
        if (!board.Drawing || symbols.contains(board.Drawing.get()))
            continue;
        const std::size_t n = symbols.size();
        symbols[board.Drawing.get()] = n;
        svg += "<g id=\"board" + std::to_string(n) + "-" +
               std::string(StyleOf(DrawLayer::Outline).Class) + "\">";
        svg += OutlineContent(*board.Drawing);
        svg += "</g>\n";
        for (const ShownLayer& shown : Shown) {
            if (!(layers.*shown.Shown))
                continue;
            svg += "<g id=\"board" + std::to_string(n) + "-" +
                   std::string(StyleOf(shown.Layer).Class) + "\">";
            AppendLayer(svg, *board.Drawing, shown.Layer);
            svg += "</g>\n";
        }
    }
    svg += "</defs>\n";
    const auto group = [&](std::string_view kind, std::string_view paint) {
        svg += "<g class=\"layer " + std::string(kind) + "\" " + std::string(paint) + ">\n";
        for (const PlannedBoard& board : plan.Boards) {
            if (!board.Drawing)
                continue;
            // The symbol id joins the board number and the layer's class, so kind must be that
            // class. The shift is Offset.X - left across and top - Offset.Y down, because the
            // picture's y runs down.
            svg += "<use href=\"#board" + std::to_string(symbols.at(board.Drawing.get())) + "-" +
                   std::string(kind) + "\" transform=\"translate(" +
                   ShortMilsText(board.Offset.X - left) + " " +
                   ShortMilsText(top - board.Offset.Y) + ")\"/>\n";
        }
        svg += "</g>\n";
    };
    if (layers.Outline)
        group(StyleOf(DrawLayer::Outline).Class,
              "fill=\"" + ColourText(StyleOf(DrawLayer::Outline).Colour) + "\"");
    // Groups follow the order of Shown, bottom copper first, so upper layers paint over lower
    // ones. Fill, stroke and colour share one colour, and round caps end the strokes.
    for (const ShownLayer& shown : Shown) {
        if (!(layers.*shown.Shown))
            continue;
        const LayerStyle& style = StyleOf(shown.Layer);
        const std::string colour = ColourText(style.Colour);
        group(style.Class, "fill=\"" + colour + "\" stroke=\"" + colour + "\" color=\"" + colour +
                               "\" stroke-linecap=\"round\" font-family=\"sans-serif\"");
    }
}

}  // namespace zb
