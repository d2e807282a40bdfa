/*
 * Turns a finished FabPanel into the lines added to the combined project. FabAdditions sets repeat
 * options, writes every ring of the panel's edge as a board outline, and adds the mouse bites,
 * tooling holes and fiducials as parts on footprints made here. It then adds the label as top silk
 * text and, for scored panels, the score graphics and a CAM layer edit. Last, it counts all parts
 * and refuses an older-version file over its limit.
 */
#include "panel/fab/FabLines.h"

#include <algorithm>
#include <map>

#include "format/FieldText.h"
#include "format/FileVersions.h"
#include "format/Keywords.h"
#include "format/LayerNumbers.h"
#include "format/OutlineLines.h"
#include "format/PartLines.h"
#include "format/TextLines.h"
#include "geometry/Length.h"
#include "panel/fab/FabPanel.h"
#include "panel/fab/LabelText.h"
#include "panel/fab/VScore.h"

namespace zb {

namespace {

// The layout program reads at most this many parts from a file of the older version.
constexpr std::size_t OlderMostParts = 5000;

// "24MIL", or micrometres for a drill that is no whole mil: names that no copy's prefix makes.
std::string DrillName(Length drill) {
    // A whole mil gives e.g. "24MIL"; otherwise the value is divided by 1000, rounding half up:
    // 1499 gives (1499+500)/1000 = 1, 1500 gives 2.
    if (drill % LayoutUnitsPerMil == 0)
        return std::to_string(drill / LayoutUnitsPerMil) + "MIL";
    return std::to_string((drill + 500) / 1000) + "UM";
}

using Pins = std::vector<Point>;

// The blank line separates footprints; the pin lines the caller adds must follow this head.
void AddFootprintHead(std::vector<std::string>& out, const std::string& name, const Box& box,
                      std::size_t pins) {
    out.push_back("");
    out.push_back(FootprintNameLine(name));
    out.push_back(UnitsLine(NanometreUnits));
    out.push_back(SelectionBoxLine(box));
    out.push_back(PinCountLine(pins));
}

// A footprint of holes without copper: the layout program drills a pin whose pads are none.
void AddHoleFootprint(std::vector<std::string>& out, const std::string& name, const Pins& pins,
                      Length drill) {
    // The box of the pin centres is grown by the drill's radius on every side, so each whole hole
    // lies inside the selection box.
    Box box;
    for (const Point& pin : pins)
        box.Include(pin);
    const Length r = drill / 2;
    AddFootprintHead(out, name, {box.MinX - r, box.MinY - r, box.MaxX + r, box.MaxY + r},
                     pins.size());
    for (std::size_t i = 0; i < pins.size(); ++i) {
        // Pins are numbered from 1, and each gets three empty pads, top, inner and bottom, which
        // leaves a bare hole.
        out.push_back(FootprintPinLine(std::to_string(i + 1), drill, pins[i], 0));
        for (const std::string_view pad :
             {keywords::TopPad, keywords::InnerPad, keywords::BottomPad})
            out.push_back(PadLine(pad, {}));
    }
}

// The diameter fills the size field, and its half fills the three fields after it.
PadFields RoundPadOf(Length diameter) {
    const Length r = diameter / 2;
    return {RoundPad, diameter, r, r, r};
}

// One pin at the origin with drill 0: the copper pad is the fiducial's dot, the larger mask pad
// its opening, and the paste pad is left empty.
void AddFiducialFootprint(std::vector<std::string>& out, const FiducialSize& size) {
    const Length r = size.Opening / 2;
    AddFootprintHead(out, "PNL-FIDUCIAL", {-r, -r, r, r}, 1);
    out.push_back(FootprintPinLine("1", 0, {0, 0}, 0));
    out.push_back(PadLine(keywords::TopPad, RoundPadOf(size.Copper)));
    out.push_back(PadLine(keywords::TopMask, RoundPadOf(size.Opening)));
    out.push_back(PadLine(keywords::TopPaste, {}));
}

void AddPart(std::vector<std::string>& out, const std::string& name, const std::string& value,
             const std::string& footprint, Point at, bool bottom) {
    out.push_back(PartLine(name));
    // The reference text carries no string of its own, and the value text carries "NPTH" or
    // "FIDUCIAL".
    out.push_back(PartTextLine(keywords::ReferenceText, std::nullopt, Mils(40), Mils(6)));
    out.push_back(PackageLine("PANEL"));
    out.push_back(PartTextLine(keywords::Value, value, Mils(32), Mils(5)));
    out.push_back(ShapeLine(footprint));
    out.push_back(PositionLine({at, bottom, 0}));
}

// Each ring of the edge as a closed board outline of one contour, numbered on from 0.
std::vector<std::string> BoardLines(const FabPanel& panel, bool newer, bool contourNumbers) {
    std::vector<std::string> lines{""};
    std::size_t index = 0;
    const auto add = [&](const Contour& ring) {
        const std::size_t n = ring.Vertices.size();
        // The index counts every ring, holes included, so outlines are numbered one after another
        // across all regions.
        lines.push_back(OutlineStartLine(n, index++, newer));
        for (std::size_t i = 0; i < n; ++i)
            lines.push_back(CornerLine(i + 1, ring.Vertices[i],
                                       CornerContourField(contourNumbers, 0, i + 1 == n)));
    };
    for (const Region& region : panel.Edge) {
        add(region.Outer);
        for (const Contour& hole : region.Holes)
            add(hole);
    }
    return lines;
}

// One part per board holds its mouse bites, at the board's lower left corner; boards whose
// holes stand alike share a footprint.
void AddMouseBites(PanelAdditions& out, const PanelPlan& plan, const FabPanel& panel) {
    if (!panel.Settings.Bites)
        return;
    const Length drill = panel.Settings.Bites->Drill;
    // Keyed by the pins' coordinates, which order where points do not.
    std::map<std::vector<std::pair<Length, Length>>, std::string> footprints;
    // Each board's bites, in the order of all of them, gathered in one pass over them.
    std::vector<Pins> bitesOf(plan.Boards.size());
    // Bites with no board, or with a board index outside the plan, are dropped. The rest are made
    // relative to their board's lower left, so boards with alike holes give equal keys.
    for (const PanelHole& hole : panel.Bites)
        if (hole.Board && *hole.Board < plan.Boards.size())
            bitesOf[*hole.Board].push_back(hole.At - plan.Boards[*hole.Board].Bounds.LowerLeft());
    std::size_t part = 0;
    for (std::size_t b = 0; b < plan.Boards.size(); ++b) {
        const Point origin = plan.Boards[b].Bounds.LowerLeft();
        const Pins& pins = bitesOf[b];
        if (pins.empty())
            continue;
        std::vector<std::pair<Length, Length>> key;
        for (const Point& pin : pins)
            key.emplace_back(pin.X, pin.Y);
        // A new pattern's name takes the map's size after insertion: the first distinct pattern
        // ends in "-1", the second in "-2". A board repeating a pattern reuses that name and
        // writes no new footprint.
        auto [at, added] = footprints.try_emplace(std::move(key));
        if (added) {
            at->second = "PNL-MB-" + DrillName(drill) + "-" + std::to_string(footprints.size());
            AddHoleFootprint(out.Footprints, at->second, pins, drill);
        }
        // Part numbers count only boards that have bites.
        AddPart(out.Parts, "PNL-MB" + std::to_string(++part), "NPTH", at->second, origin, false);
    }
}

void AddFrameMarks(PanelAdditions& out, const FabPanel& panel) {
    if (!panel.ToolingHoles.empty()) {
        // Every tooling hole uses the first hole's drill, on a one-pin footprint placed at each
        // hole.
        const Length drill = panel.ToolingHoles.front().Drill;
        const std::string footprint = "PNL-NPTH-" + DrillName(drill);
        AddHoleFootprint(out.Footprints, footprint, {{0, 0}}, drill);
        for (std::size_t i = 0; i < panel.ToolingHoles.size(); ++i)
            AddPart(out.Parts, "PNL-TH" + std::to_string(i + 1), "NPTH", footprint,
                    panel.ToolingHoles[i].At, false);
    }
    if (!panel.Fiducials.empty()) {
        AddFiducialFootprint(out.Footprints, *panel.Settings.Fiducials);
        // All top fiducials come first, then the bottom ones with a "B" suffix: three marks give
        // PNL-FID1 to PNL-FID3, then PNL-FID1B to PNL-FID3B.
        for (const bool bottom : {false, true}) {
            for (std::size_t i = 0; i < panel.Fiducials.size(); ++i)
                AddPart(out.Parts, "PNL-FID" + std::to_string(i + 1) + (bottom ? "B" : ""),
                        "FIDUCIAL", "PNL-FIDUCIAL", panel.Fiducials[i], bottom);
        }
    }
}

std::string LabelLine(const PanelLabel& label, bool newer) {
    // The project file is Latin-1; the label was checked to be.
    const std::string text = Latin1Of(label.Text).value_or(label.Text);
    // The stroke width is an eighth of the height.
    return TextLine({text, label.At, *NumberOfLayer(FileLayer::TopSilk, newer), label.Angle, false,
                     label.Height, label.Height / 8},
                    newer);
}

}  // namespace

PanelAdditions FabAdditions(const PanelPlan& plan, const FabPanel& panel) {
    PanelAdditions out;
    // One copy in each direction, spaced 0, so the layout program does not repeat the panel.
    out.OptionValues = {{std::string(keywords::RepeatX), "1"},
                        {std::string(keywords::RepeatY), "1"},
                        {std::string(keywords::RepeatSpaceX), "0"},
                        {std::string(keywords::RepeatSpaceY), "0"}};
    out.Board = BoardLines(panel, plan.Newer, plan.ContourNumbers);
    AddMouseBites(out, plan, panel);
    AddFrameMarks(out, panel);
    if (panel.Label)
        out.Texts.push_back(LabelLine(*panel.Label, plan.Newer));
    if (panel.Settings.Cuts == CutKind::VScore) {
        out.Graphics = ScoreGraphicLines(panel, plan.LongGraphicLines);
        out.OptionEdits.emplace_back(keywords::CamLayers, WithScribingCamLayer);
    }

    // AddPart writes several lines for each part, so only lines that match the part kind are
    // counted.
    const std::size_t added = static_cast<std::size_t>(std::count_if(
        out.Parts.begin(), out.Parts.end(),
        [](const std::string& line) { return MatchesKind(KindNamed("part"), line); }));
    std::size_t parts = added;
    for (const PlannedBoard& board : plan.Boards)
        parts += board.Parts;
    // The limit holds only for the older version: e.g. 4,990 board parts plus 12 added make 5,002,
    // which is over 5,000 and throws.
    if (!plan.Newer && parts > OlderMostParts) {
        throw FabError("The panel would hold " + std::to_string(parts) + " parts (" +
                       std::to_string(added) +
                       " of them the frame's and the tabs'); the layout program reads at most " +
                       std::to_string(OlderMostParts) + " from a file of its older version");
    }
    return out;
}

}  // namespace zb
