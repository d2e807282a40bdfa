/*
 * Builds the SVG fragments of a fab panel: one edge path drawn beneath the boards, and one group
 * of marks drawn above them. Every coordinate goes through the SvgMapping the caller passes in, so
 * the fragments line up with whatever picture frame that mapping sets. Rect leaves its element
 * open, so each caller either closes it bare with "/>" or passes it to Titled, which adds a hover
 * text and the closing tag. Inside the marks group the scoring lines come last, so they paint over
 * the tabs, holes and label.
 */
#include "picture/FabSvg.h"

#include "picture/XmlText.h"

namespace zb {

namespace {

// The radius is half the diameter, mapped as a distance rather than a coordinate, so no origin
// shift applies: a diameter of 100 layout units becomes r of Distance(50).
std::string Circle(const char* kind, Point at, Length diameter, const char* style,
                   const SvgMapping& map) {
    return std::string("<circle class=\"") + kind + "\" cx=\"" + map.X(at.X) + "\" cy=\"" +
           map.Y(at.Y) + "\" r=\"" + map.Distance(diameter / 2) + "\" " + style + "/>\n";
}

// A rectangle's start, its element left open for what follows its paint.
std::string Rect(const char* kind, const Box& b, const char* paint, const SvgMapping& map) {
    // SVG places a rect by its top edge. With a mapping that flips y, as PanelSvg's does, the
    // box's MaxY is the picture's top, and width and height are plain distances.
    return std::string("<rect class=\"") + kind + "\" x=\"" + map.X(b.MinX) + "\" y=\"" +
           map.Y(b.MaxY) + "\" width=\"" + map.Distance(b.Width()) + "\" height=\"" +
           map.Distance(b.Height()) + "\" " + paint;
}

// What a reader of the picture is told of a mark under the pointer, ending its rectangle.
std::string Titled(const std::string& text) {
    // XmlText escapes the text, so a side or kind name holding '&' or '<' cannot break the
    // element.
    return "><title>" + XmlText(text) + "</title></rect>\n";
}

// Shared by keep-out zones and sliver places: translucent, so whatever lies beneath stays visible.
constexpr const char* Faint = "fill=\"#e33\" fill-opacity=\"0.25\"";

// Dashed from edge to edge of the panel, over the boards they part.
std::string ScoreLines(const FabPanel& panel, const SvgMapping& map) {
    std::string svg;
    const Box& o = panel.Outer;
    // Appends one dashed line between two layout points.
    const auto add = [&](Point from, Point to) {
        svg += "<line class=\"score\" x1=\"" + map.X(from.X) + "\" y1=\"" + map.Y(from.Y) +
               "\" x2=\"" + map.X(to.X) + "\" y2=\"" + map.Y(to.Y) +
               "\" stroke=\"#16c\" stroke-width=\"10\" stroke-dasharray=\"50 30\"/>\n";
    };
    // Each vertical score runs the full height of the panel's outer box at its x, and each
    // horizontal one runs the full width at its y.
    for (const Length x : panel.ScoresX)
        add({x, o.MinY}, {x, o.MaxY});
    for (const Length y : panel.ScoresY)
        add({o.MinX, y}, {o.MaxX, y});
    return svg;
}

}  // namespace

// Every region's outer ring and its holes go into a single path. The evenodd fill leaves each hole
// unfilled, so the boards and routed gaps beneath show through.
std::string FabEdgeSvg(const FabPanel& panel, const SvgMapping& map) {
    std::string d;
    for (const Region& region : panel.Edge) {
        d += RingPath(region.Outer, map, PathSpacing::Spaced) + " ";
        for (const Contour& hole : region.Holes)
            d += RingPath(hole, map, PathSpacing::Spaced) + " ";
    }
    return "<path class=\"edge\" d=\"" + d +
           "\" fill=\"#d8cfa8\" fill-rule=\"evenodd\" stroke=\"#000\" stroke-width=\"2\"/>\n";
}

std::string FabMarksSvg(const FabPanel& panel, const SvgMapping& map) {
    std::string svg = "<g class=\"fab\">\n";
    // Tabs carry no hover text, so each rectangle is closed bare.
    for (const Tab& tab : panel.Tabs)
        svg += Rect("tab", tab.Shape, "fill=\"#b8a870\"", map) + "/>\n";
    // What moved a tab, faint under the marks, named for a reader of the picture.
    for (const MovedTab& moved : panel.Moved)
        svg += Rect("keep-out", moved.Zone, Faint, map) +
               Titled(KeepOutName(moved.Kind) + " on the " + moved.Side + " side: a tab " +
                      (moved.Dropped ? "left out" : "moved"));
    for (const SliverTab& sliver : panel.Slivers)
        svg += Rect("sliver", sliver.Place, Faint, map) +
               Titled("a routed hole narrower than the routed gap on the " + sliver.Side +
                      " side: a tab left out");
    for (const PanelHole& hole : panel.Bites)
        svg += Circle("bite", hole.At, hole.Drill, "fill=\"#fff\" stroke=\"#000\"", map);
    for (const PanelHole& hole : panel.ToolingHoles)
        svg += Circle("tooling", hole.At, hole.Drill, "fill=\"#fff\" stroke=\"#000\"", map);
    // Fiducials are drawn only when the settings carry fiducial sizes. The opening goes first so
    // the copper circle paints on top of it.
    if (panel.Settings.Fiducials) {
        for (const Point at : panel.Fiducials) {
            svg += Circle("fiducial-opening", at, panel.Settings.Fiducials->Opening,
                          "fill=\"#2a5\"", map);
            svg += Circle("fiducial", at, panel.Settings.Fiducials->Copper, "fill=\"#c93\"", map);
        }
    }
    // A rotation attribute is written only for a nonzero angle, and it turns the text about its
    // own anchor point.
    if (panel.Label) {
        const PanelLabel& label = *panel.Label;
        svg += "<text class=\"label\" x=\"" + map.X(label.At.X) + "\" y=\"" + map.Y(label.At.Y) +
               "\" font-family=\"sans-serif\" font-size=\"" + map.Distance(label.Height) + "\"" +
               (label.Angle ? " transform=\"rotate(" + std::to_string(label.Angle) + " " +
                                  map.X(label.At.X) + " " + map.Y(label.At.Y) + ")\""
                            : std::string()) +
               " fill=\"#fff\" stroke=\"#444\" stroke-width=\"1\">" + XmlText(label.Text) +
               "</text>\n";
    }
    // The score lines are appended after every other mark, so they lie over all of them.
    return svg + ScoreLines(panel, map) + "</g>\n";
}

}  // namespace zb
