#include <algorithm>
#include <map>
#include <memory>

#include "geometry/LengthText.h"
#include "panel/fab/FabPanel.h"
#include "panel/fab/TabPlacement.h"

namespace zb {

namespace {

// Arcs of the boards' outlines become straight pieces this close to them.
constexpr Length ArcTolerance = 5000;
// Fiducials stand this far along the rail from the tooling hole of their corner.
constexpr Length FiducialShift = Millimetres(10);
// What a hole or a mark keeps free of the frame's edges.
constexpr Length EdgeClearance = Millimetres(1) / 4;

std::vector<Box> FramePieces(const Box& outer, const FabSettings& fab) {
    const Length w = fab.FrameWidth;
    const Box bottom{outer.MinX, outer.MinY, outer.MaxX, outer.MinY + w};
    const Box top{outer.MinX, outer.MaxY - w, outer.MaxX, outer.MaxY};
    switch (fab.Frame) {
        case FrameKind::Full:
            return {bottom, top, {outer.MinX, outer.MinY + w, outer.MinX + w, outer.MaxY - w},
                    {outer.MaxX - w, outer.MinY + w, outer.MaxX, outer.MaxY - w}};
        case FrameKind::RailsTopBottom:
            return {bottom, top};
        case FrameKind::RailsLeftRight:
            return {{outer.MinX, outer.MinY, outer.MinX + w, outer.MaxY},
                    {outer.MaxX - w, outer.MinY, outer.MaxX, outer.MaxY}};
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
    for (const PlannedBoard& planned : plan.Boards) {
        detail::TabBoard board{
            planned.Bounds, {}, planned.Prefix + " (" + FileNameOf(planned.Path) + ")"};
        for (const Contour& outline : planned.Outlines)
            board.Rings.push_back(Flattened(outline, ArcTolerance));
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

// Three corners, so that the panel cannot be laid in the fixture the wrong way round: the lower
// two and the upper left, on the frame's middle line.
std::vector<Point> CornerPlaces(const Box& outer, Length frame) {
    const Length in = frame / 2;
    return {{outer.MinX + in, outer.MinY + in},
            {outer.MaxX - in, outer.MinY + in},
            {outer.MinX + in, outer.MaxY - in}};
}

void RequireRoom(Length frame, Length diameter, const std::string& what) {
    if (diameter / 2 + EdgeClearance > frame / 2) {
        throw FabError("The frame of " + MillimetresText(frame) + " mm is too narrow for " + what +
                       " of " + MillimetresText(diameter) + " mm");
    }
}

void PlaceFrameMarks(FabPanel& panel) {
    const FabSettings& fab = panel.Settings;
    if (fab.Frame == FrameKind::None)
        return;
    const std::vector<Point> corners = CornerPlaces(panel.Outer, fab.FrameWidth);
    if (fab.ToolingHole) {
        RequireRoom(fab.FrameWidth, *fab.ToolingHole, "tooling holes");
        for (const Point at : corners)
            panel.ToolingHoles.push_back({at, *fab.ToolingHole, std::nullopt, 0});
    }
    if (fab.Fiducials) {
        if (fab.Fiducials->Opening <= fab.Fiducials->Copper)
            throw FabError("A fiducial's mask opening must be larger than its copper");
        RequireRoom(fab.FrameWidth, fab.Fiducials->Opening, "fiducials with a mask opening");
        // Along the rails: upright ones for rails at the left and the right.
        const bool upright = fab.Frame == FrameKind::RailsLeftRight;
        const Point along = upright ? Point{0, FiducialShift} : Point{FiducialShift, 0};
        const Length room = upright ? panel.Outer.Height() : panel.Outer.Width();
        if (room < fab.FrameWidth + 2 * FiducialShift + fab.Fiducials->Opening)
            throw FabError("The panel is too small for fiducials on its frame");
        panel.Fiducials = {corners[0] + along, upright ? corners[1] + along : corners[1] - along,
                           upright ? corners[2] - along : corners[2] + along};
    }
}

// On the lower rail after its corner's marks, or up the left rail.
void PlaceLabel(FabPanel& panel) {
    const FabSettings& fab = panel.Settings;
    if (fab.Label.empty())
        return;
    if (fab.Frame == FrameKind::None)
        throw FabError("A label needs a frame to stand on");
    // The text line quotes it: a quote would end it early, a control character break the line.
    if (std::any_of(fab.Label.begin(), fab.Label.end(),
                    [](char c) { return c == '"' || static_cast<unsigned char>(c) < 0x20; }))
        throw FabError("A label cannot hold a double quote or a control character");
    PanelLabel label;
    label.Text = fab.Label;
    label.Height = fab.FrameWidth * 2 / 5;
    const Length start = fab.FrameWidth / 2 + FiducialShift + Millimetres(4);
    // About as wide as the layout program's stroke font draws it.
    const Length length = static_cast<Length>(fab.Label.size()) * label.Height * 4 / 5;
    const bool upright = fab.Frame == FrameKind::RailsLeftRight;
    const Length room = (upright ? panel.Outer.Height() : panel.Outer.Width()) - 2 * start;
    if (length > room)
        throw FabError("The label \"" + fab.Label + "\" does not fit on the frame");
    const Length middle = (fab.FrameWidth - label.Height) / 2;
    if (upright) {
        // Read upwards: a quarter turn clockwise less than a full one.
        label.Angle = 270;
        label.At = {panel.Outer.MinX + middle + label.Height, panel.Outer.MinY + start};
        label.Bounds = {panel.Outer.MinX + middle, label.At.Y, label.At.X, label.At.Y + length};
    } else {
        label.At = {panel.Outer.MinX + start, panel.Outer.MinY + middle};
        label.Bounds = {label.At.X, label.At.Y, label.At.X + length, label.At.Y + label.Height};
    }
    panel.Label = label;
}

void JoinEdge(FabPanel& panel, const std::vector<detail::TabBoard>& boards) {
    std::vector<RingArea> areas;
    // A full frame as one ring with its window, so that no seam of its pieces is left.
    if (panel.Settings.Frame == FrameKind::Full) {
        const Length w = panel.Settings.FrameWidth;
        const Box& o = panel.Outer;
        areas.push_back(
            {{RingOf(o), RingOf({o.MinX + w, o.MinY + w, o.MaxX - w, o.MaxY - w})}});
    } else {
        for (const Box& piece : panel.Frame)
            areas.push_back({{RingOf(piece)}});
    }
    for (const detail::TabBoard& board : boards)
        areas.push_back({board.Rings});
    for (const Tab& tab : panel.Tabs)
        areas.push_back({{RingOf(tab.Shape)}});
    panel.Edge = UnionOf(areas);
    if (panel.Edge.size() != 1) {
        throw FabError("The boards and the frame do not hold together as one panel (" +
                       std::to_string(panel.Edge.size()) + " pieces)");
    }
}

}  // namespace

FabPanel MakeFabPanel(const PanelPlan& plan, const CombineSettings& settings,
                      const FabSettings& fab) {
    FabPanel panel;
    panel.Settings = fab;
    if (settings.Pack) {
        panel.HorizontalGap = settings.Pack->HorizontalGap.value_or(FabGap);
        panel.VerticalGap = settings.Pack->VerticalGap.value_or(FabGap);
    }
    panel.Outer = plan.Panel;
    panel.Frame = FramePieces(panel.Outer, fab);
    const std::vector<detail::TabBoard> boards = TabBoards(plan, fab);
    detail::PlacedTabs tabs = detail::PlaceTabs(boards, panel.Frame, fab, std::max(panel.HorizontalGap, panel.VerticalGap));
    panel.Tabs = std::move(tabs.Tabs);
    panel.Bites = std::move(tabs.Bites);
    panel.Moved = std::move(tabs.Moved);
    PlaceFrameMarks(panel);
    PlaceLabel(panel);
    JoinEdge(panel, boards);
    // Without a frame the panel is what the boards and tabs make.
    if (fab.Frame == FrameKind::None)
        panel.Outer = panel.Edge.front().Outer.Bounds();
    return panel;
}

}  // namespace zb
