#include "panel/fab/FabLayout.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "geometry/LengthText.h"
#include "panel/fab/BoardNeighbours.h"
#include "panel/fab/FabChecks.h"
#include "panel/fab/FabPanel.h"
#include "panel/fab/FrameMarks.h"
#include "panel/fab/LabelText.h"
#include "panel/fab/OutlineCrossing.h"
#include "panel/fab/TabPlacement.h"
#include "panel/fab/VScore.h"

namespace zb {

namespace {

// Arcs of the boards' outlines become straight pieces this close to them.
constexpr Length ArcTolerance = MeasuredArcTolerance;
// The label keeps this much free between it and the marks of a corner.
constexpr Length LabelClearance = Millimetres(2);

// The frame's inner edge: the boards' box and the routed gap around it, so that a frame wider
// than asked (a given panel larger than the boards) reaches the boards all round.
Box FrameWindow(const PanelPlan& plan, const FabPanel& panel) {
    const Length w = panel.Settings.FrameWidth;
    if (plan.Boards.empty())
        return {panel.Outer.MinX + w, panel.Outer.MinY + w, panel.Outer.MaxX - w,
                panel.Outer.MaxY - w};
    Box block = plan.Boards.front().Bounds;
    for (const PlannedBoard& board : plan.Boards) {
        block.MinX = std::min(block.MinX, board.Bounds.MinX);
        block.MinY = std::min(block.MinY, board.Bounds.MinY);
        block.MaxX = std::max(block.MaxX, board.Bounds.MaxX);
        block.MaxY = std::max(block.MaxY, board.Bounds.MaxY);
    }
    return {block.MinX - panel.HorizontalGap, block.MinY - panel.VerticalGap,
            block.MaxX + panel.HorizontalGap, block.MaxY + panel.VerticalGap};
}

std::vector<Box> FramePieces(const Box& outer, const Box& window, FrameKind frame) {
    const Box bottom{outer.MinX, outer.MinY, outer.MaxX, window.MinY};
    const Box top{outer.MinX, window.MaxY, outer.MaxX, outer.MaxY};
    switch (frame) {
        case FrameKind::Full:
            return {bottom,
                    top,
                    {outer.MinX, window.MinY, window.MinX, window.MaxY},
                    {window.MaxX, window.MinY, outer.MaxX, window.MaxY}};
        case FrameKind::RailsTopBottom:
            return {bottom, top};
        case FrameKind::RailsLeftRight:
            return {{outer.MinX, outer.MinY, window.MinX, outer.MaxY},
                    {window.MaxX, outer.MinY, outer.MaxX, outer.MaxY}};
        case FrameKind::None:
            break;
    }
    return {};
}

std::vector<detail::TabBoard> TabBoards(const PanelPlan& plan, const FabSettings& fab) {
    // What lies deeper in a board than a tab and its bites reach is of no matter.
    const Length near = detail::MaxTabReach + fab.TabClearance + fab.BiteInset +
                        (fab.Bites ? fab.Bites->Drill : 0) + Millimetres(1);
    std::map<const BoardDrawing*, std::shared_ptr<const std::vector<KeepOut>>> keepOuts;
    std::vector<detail::TabBoard> boards;
    std::set<std::pair<std::string, std::int64_t>> checked;
    for (const PlannedBoard& planned : plan.Boards) {
        detail::TabBoard board{
            planned.Bounds, {}, planned.Prefix() + " (" + FileNameOf(planned.Path) + ")"};
        for (const Contour& outline : planned.Outlines)
            board.Rings.push_back(Flattened(outline, ArcTolerance));
        // Copies of a project in one turn have one outline: it is looked at once.
        if (checked.insert({planned.Path, planned.Turns % 4}).second)
            if (const std::optional<Point> at = FirstCrossing(board.Rings))
                throw FabError("The board " + board.Name +
                               " has an outline that crosses itself at (" + MillimetresText(at->X) +
                               ", " + MillimetresText(at->Y) +
                               ") mm on the panel: no router can cut it; mend its outline");
        if (const BoardDrawing* drawing = planned.Drawing.get()) {
            auto& shared = keepOuts[drawing];
            if (!shared) {
                const Box& b = planned.Bounds;
                const Point o = planned.Offset;
                shared = std::make_shared<const std::vector<KeepOut>>(KeepOutsNearEdge(
                    *drawing, {b.MinX - o.X, b.MinY - o.Y, b.MaxX - o.X, b.MaxY - o.Y}, near));
            }
            board.KeepOuts = shared;
            board.Offset = planned.Offset;
        }
        boards.push_back(std::move(board));
    }
    return boards;
}

Ring RingOf(const Box& box) {
    return {{box.MinX, box.MinY}, {box.MaxX, box.MinY}, {box.MaxX, box.MaxY}, {box.MinX, box.MaxY}};
}

bool Upright(FrameKind frame) {
    return frame == FrameKind::RailsLeftRight;
}

// Three corners, so that the panel cannot be laid in the fixture the wrong way round: the lower
// two and the upper left, each mark on the rail that runs along the panel's lower (or left) side
// and the upper (or right) one.
std::vector<Point> CornerPlaces(const Box& outer, FrameKind frame, MarkPlace place) {
    if (Upright(frame))
        return {{outer.MinX + place.Across, outer.MinY + place.Along},
                {outer.MaxX - place.Across, outer.MinY + place.Along},
                {outer.MinX + place.Across, outer.MaxY - place.Along}};
    return {{outer.MinX + place.Along, outer.MinY + place.Across},
            {outer.MaxX - place.Along, outer.MinY + place.Across},
            {outer.MinX + place.Along, outer.MaxY - place.Across}};
}

Length RailLength(const FabPanel& panel) {
    return Upright(panel.Settings.Frame) ? panel.Outer.Height() : panel.Outer.Width();
}

// "give a --panel at least 40 mm wide" / "choose a panel at least 40 mm wide".
std::string LongerPanel(const FabPanel& panel, Length need, FabWording wording) {
    const std::string side = Upright(panel.Settings.Frame) ? " high" : " wide";
    constexpr Length um = LayoutUnitsPerMillimetre / 1000;
    const std::string at = " at least " + MillimetresText((need + um - 1) / um * um) + " mm" + side;
    return wording == FabWording::CommandLine ? "give a --panel" + at : "choose a panel" + at;
}

void PlaceFrameMarks(FabPanel& panel, FabWording wording) {
    const FabSettings& fab = panel.Settings;
    if (fab.Frame == FrameKind::None || (!fab.ToolingHole && !fab.Fiducials))
        return;
    // The marks of the two lower corners must not meet.
    const Length need = 2 * MarksEnd(fab) + Millimetres(1);
    if (RailLength(panel) < need) {
        const std::string what = fab.Fiducials ? "fiducials" : "tooling holes";
        const bool commandLine = wording == FabWording::CommandLine;
        throw FabError("The panel is too small for " + what +
                       " on its frame: " + LongerPanel(panel, need, wording) + ", or " +
                       (commandLine ? "--" + what + " none" : "turn the " + what + " off"));
    }
    if (fab.ToolingHole)
        for (const Point at : CornerPlaces(panel.Outer, fab.Frame, ToolingPlace(fab)))
            panel.ToolingHoles.push_back({at, *fab.ToolingHole, std::nullopt, 0});
    if (fab.Fiducials)
        panel.Fiducials = CornerPlaces(panel.Outer, fab.Frame, FiducialPlace(fab));
}

// Whether a circle comes within the clearance of a box.
bool Reaches(const Box& box, Point centre, Length radius) {
    const Length dx = std::max({box.MinX - centre.X, Length{0}, centre.X - box.MaxX});
    const Length dy = std::max({box.MinY - centre.Y, Length{0}, centre.Y - box.MaxY});
    const double reach = static_cast<double>(radius + MarkInnerClearance);
    return static_cast<double>(dx) * dx + static_cast<double>(dy) * dy < reach * reach;
}

bool ReachesAMark(const FabPanel& panel, const Box& bounds) {
    for (const PanelHole& hole : panel.ToolingHoles)
        if (Reaches(bounds, hole.At, hole.Drill / 2))
            return true;
    const FabSettings& fab = panel.Settings;
    for (const Point at : panel.Fiducials)
        if (Reaches(bounds, at, fab.Fiducials->Opening / 2))
            return true;
    return false;
}

// On the lower rail beyond its corner's marks, or up the left rail.
void PlaceLabel(FabPanel& panel, FabWording wording) {
    const FabSettings& fab = panel.Settings;
    if (fab.Label.empty())
        return;
    const std::optional<std::string> latin1 = Latin1Of(fab.Label);
    // The text line quotes it: a quote would end it early, a control character break the line.
    if (!latin1 || latin1->find('"') != std::string::npos)
        throw FabError("A label cannot hold a double quote or a character beyond Latin-1");
    PanelLabel label;
    label.Text = fab.Label;
    label.Height = fab.FrameWidth * 2 / 5;
    const Length start = MarksEnd(fab) + LabelClearance;
    const Length length = LabelLength(latin1->size(), label.Height);
    const Length middle = (fab.FrameWidth - label.Height) / 2;
    if (Upright(fab.Frame)) {
        // Read upwards: a quarter turn clockwise less than a full one.
        label.Angle = 270;
        label.At = {panel.Outer.MinX + middle + label.Height, panel.Outer.MinY + start};
        label.Bounds = {panel.Outer.MinX + middle, label.At.Y, label.At.X, label.At.Y + length};
    } else {
        label.At = {panel.Outer.MinX + start, panel.Outer.MinY + middle};
        label.Bounds = {label.At.X, label.At.Y, label.At.X + length, label.At.Y + label.Height};
    }
    const Length room = RailLength(panel) - 2 * start;
    if (length > room || ReachesAMark(panel, label.Bounds)) {
        const std::string shorter = wording == FabWording::CommandLine
                                        ? "give a shorter --label, or "
                                        : "shorten the label, or ";
        throw FabError("The label \"" + fab.Label + "\" does not fit on the frame: " +
                       MillimetresText(length) + " mm long in the layout program's font, " +
                       MillimetresText(std::max(room, Length{0})) + " mm free between the marks; " +
                       shorter + LongerPanel(panel, length + 2 * start, wording));
    }
    panel.Label = label;
}

std::vector<Region> UnionOfEdge(const FabPanel& panel, const std::vector<detail::TabBoard>& boards,
                                const std::vector<Tab>& tabs) {
    std::vector<RingArea> areas;
    // A full frame as one ring with its window, so that no seam of its pieces is left.
    if (panel.Settings.Frame == FrameKind::Full) {
        // Its pieces around the window: the lower rail's top, the upper rail's bottom, the
        // side pieces' inner edges.
        const Box& o = panel.Outer;
        const Box window{panel.Frame[2].MaxX, panel.Frame[0].MaxY, panel.Frame[3].MinX,
                         panel.Frame[1].MinY};
        areas.push_back({{RingOf(o), RingOf(window)}});
    } else {
        for (const Box& piece : panel.Frame)
            areas.push_back({{RingOf(piece)}});
    }
    for (const detail::TabBoard& board : boards)
        areas.push_back({board.Rings});
    for (const Tab& tab : tabs)
        areas.push_back({{RingOf(tab.Shape)}});
    return UnionOf(areas);
}

bool Overlap(const Box& a, const Box& b) {
    return a.MinX <= b.MaxX && b.MinX <= a.MaxX && a.MinY <= b.MaxY && b.MinY <= a.MaxY;
}

double Apart(const Box& a, const Box& b) {
    const double dx = static_cast<double>(std::max({a.MinX - b.MaxX, b.MinX - a.MaxX, Length{0}}));
    const double dy = static_cast<double>(std::max({a.MinY - b.MaxY, b.MinY - a.MaxY, Length{0}}));
    return dx * dx + dy * dy;
}

// The tab that makes a routed hole too narrow for the router: of the tabs at the hole, the one
// nearest where the router cannot reach. A narrow place further than the router from every tab
// is the boards' own (a slit in an edge, which the board house cuts with a smaller router and no
// tab taken away would widen).
// The narrow places of holes already looked at, by their corners from the first one: copies in
// a grid leave the same holes again and again, and the router's erosion costs far more than the
// lookup. A hole's result is found once and moved to where each like hole stands.
class NarrowPlaces {
  public:
    std::optional<Box> Of(const Contour& hole, Length router) {
        if (hole.Vertices.empty())
            return NarrowPartOf(hole, router);
        const Point origin = hole.Vertices.front().At;
        std::vector<std::pair<Length, Length>> key;
        key.reserve(hole.Vertices.size());
        for (const Vertex& v : hole.Vertices)
            key.emplace_back(v.At.X - origin.X, v.At.Y - origin.Y);
        auto found = known_.find(key);
        if (found == known_.end()) {
            std::optional<Box> narrow = NarrowPartOf(hole, router);
            if (narrow)
                *narrow = Moved(*narrow, Point{-origin.X, -origin.Y});
            found = known_.emplace(std::move(key), narrow).first;
        }
        if (!found->second)
            return std::nullopt;
        return Moved(*found->second, origin);
    }

  private:
    static Box Moved(const Box& box, Point by) {
        if (box.Empty())
            return box;
        return {box.MinX + by.X, box.MinY + by.Y, box.MaxX + by.X, box.MaxY + by.Y};
    }
    std::map<std::vector<std::pair<Length, Length>>, std::optional<Box>> known_;
};

std::optional<std::size_t> TabLeavingASliver(const FabPanel& panel, Length router,
                                             NarrowPlaces& narrowPlaces) {
    std::vector<Box> tabs;
    tabs.reserve(panel.Tabs.size());
    for (const Tab& tab : panel.Tabs)
        tabs.push_back(tab.Shape);
    // Most holes are the gap around one board: a few tabs each, not all of the panel's.
    const detail::BoardNeighbours near(tabs, 0);
    for (const Region& region : panel.Edge)
        for (const Contour& hole : region.Holes) {
            const Box around = hole.Bounds();
            std::vector<std::size_t> beside = near.Near(around);
            std::erase_if(beside, [&](std::size_t t) { return !Overlap(tabs[t], around); });
            if (beside.empty())
                continue;
            const std::optional<Box> narrow = narrowPlaces.Of(hole, router);
            if (!narrow)
                continue;
            const std::size_t nearest =
                *std::min_element(beside.begin(), beside.end(), [&](auto a, auto b) {
                    return Apart(panel.Tabs[a].Shape, *narrow) <
                           Apart(panel.Tabs[b].Shape, *narrow);
                });
            if (Apart(panel.Tabs[nearest].Shape, *narrow) < double(router) * double(router))
                return nearest;
        }
    return std::nullopt;
}

// The side of its board's box that a tab crosses.
std::string SideOf(const Tab& tab, const Box& board) {
    if (tab.Shape.MaxX > board.MaxX)
        return "right";
    if (tab.Shape.MinX < board.MinX)
        return "left";
    return tab.Shape.MaxY > board.MaxY ? "top" : "bottom";
}

void RemoveTab(FabPanel& panel, std::size_t tab, const std::vector<detail::TabBoard>& boards) {
    const Tab& gone = panel.Tabs[tab];
    panel.Slivers.push_back({gone.Board, SideOf(gone, boards[gone.Board].Bounds), gone.Shape});
    panel.Tabs.erase(panel.Tabs.begin() + static_cast<std::ptrdiff_t>(tab));
    std::erase_if(panel.Bites, [&](const PanelHole& bite) { return bite.Tab == tab; });
    for (PanelHole& bite : panel.Bites)
        if (bite.Tab > tab)
            --bite.Tab;
}

// The union of frame, boards and tabs, without a tab that leaves a strip the router cannot cut.
void JoinEdge(FabPanel& panel, const std::vector<detail::TabBoard>& boards, FabWording wording) {
    const Length router = std::min(panel.HorizontalGap, panel.VerticalGap);
    panel.Edge = UnionOfEdge(panel, boards, panel.Tabs);
    NarrowPlaces narrowPlaces;
    while (const std::optional<std::size_t> sliver =
               TabLeavingASliver(panel, router, narrowPlaces)) {
        RemoveTab(panel, *sliver, boards);
        panel.Edge = UnionOfEdge(panel, boards, panel.Tabs);
    }
    const std::vector<std::size_t> tabs = panel.TabsPerBoard(boards.size());
    for (std::size_t b = 0; b < tabs.size(); ++b)
        if (tabs[b] < 2) {
            // Boards further apart leave the router room beside their tabs; a narrower tab
            // would stand beside the same narrow place.
            const bool commandLine = wording == FabWording::CommandLine;
            throw FabError("The board " + boards[b].Name +
                           " cannot be held by two tabs: beside the others its edge leaves the "
                           "router less than the routed gap of " +
                           MillimetresText(router) + " mm; try " +
                           (commandLine ? "wider --hgap and --vgap" : "a wider routed gap") +
                           " than " + MillimetresText(router) + " mm");
        }
    if (panel.Edge.size() != 1) {
        throw FabError("The boards and the frame do not hold together as one panel (" +
                       std::to_string(panel.Edge.size()) + " pieces)");
    }
}

// A board that two tabs cannot hold, with the way out of its cause: a smaller clearance where
// keep-outs are in the way; else narrower tabs find room, and a full frame faces every side.
detail::PlacedTabs PlaceTabsOrSayHow(const std::vector<detail::TabBoard>& boards,
                                     const FabPanel& panel, FabWording wording) {
    const FabSettings& fab = panel.Settings;
    const bool commandLine = wording == FabWording::CommandLine;
    try {
        return detail::PlaceTabs(boards, panel.Frame, fab,
                                 std::max(panel.HorizontalGap, panel.VerticalGap));
    } catch (const detail::UnheldBoard& error) {
        if (error.KeptOut)
            throw FabError(std::string(error.what()) + "; try a smaller " +
                           (commandLine ? "--tab-clearance" : "tab clearance") + " than " +
                           MillimetresText(fab.TabClearance) + " mm");
        std::string way =
            (commandLine ? "try a narrower --tab-width than " : "try a narrower tab width than ") +
            MillimetresText(fab.TabWidth) + " mm";
        if (fab.Frame != FrameKind::Full)
            way += commandLine ? ", or --frame full" : ", or a full frame";
        throw FabError(std::string(error.what()) + ": " + way);
    }
}

}  // namespace

FabPanel MakeFabPanel(const PanelPlan& plan, const CombineSettings& settings,
                      const FabSettings& fab, FabWording wording) {
    FabPanel panel;
    panel.Settings = fab;
    if (settings.Pack) {
        panel.HorizontalGap = settings.Pack->HorizontalGap.value_or(FabGap);
        panel.VerticalGap = settings.Pack->VerticalGap.value_or(FabGap);
    }
    const bool panelGiven =
        settings.Pack && (settings.Pack->PanelWidth || settings.Pack->PanelHeight);
    if (const auto problem =
            FabSettingsProblem(fab, panel.HorizontalGap, panel.VerticalGap, panelGiven, wording))
        throw FabError(*problem);
    const bool scored = fab.Cuts == CutKind::VScore;
    if (scored)
        detail::CheckScoredGrid(plan, wording);
    panel.Outer = plan.Panel;
    // Without a frame the scored panel is the grid itself.
    if (scored && fab.Frame == FrameKind::None && !plan.Boards.empty())
        panel.Outer = FrameWindow(plan, panel);
    panel.Frame = FramePieces(panel.Outer, FrameWindow(plan, panel), fab.Frame);
    if (scored) {
        PlaceFrameMarks(panel, wording);
        PlaceLabel(panel, wording);
        detail::PlaceScoreLines(panel, plan);
        detail::ScoredEdge(panel, plan);
        return panel;
    }
    const std::vector<detail::TabBoard> boards = TabBoards(plan, fab);
    detail::PlacedTabs tabs = PlaceTabsOrSayHow(boards, panel, wording);
    panel.Tabs = std::move(tabs.Tabs);
    panel.Bites = std::move(tabs.Bites);
    panel.Moved = std::move(tabs.Moved);
    PlaceFrameMarks(panel, wording);
    PlaceLabel(panel, wording);
    JoinEdge(panel, boards, wording);
    // Without a frame the panel is what the boards and tabs make.
    if (fab.Frame == FrameKind::None)
        panel.Outer = panel.Edge.front().Outer.Bounds();
    return panel;
}

}  // namespace zb
