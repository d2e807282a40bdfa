/*
 * Scores boards apart with straight lines across the panel. CheckScoredGrid first requires the
 * newer file version, a rectangular outline for each board, and boards that line up into columns
 * and rows, which it tracks in two Spans. PlaceScoreLines then stores each distinct board edge
 * that lies strictly inside the panel's outer box in ScoresX and ScoresY. ScoreGraphicLines reads
 * those lists and the outer box, so it must run after them. ScoredEdge builds the panel's one edge
 * region, and WithScribingCamLayer sets the scribing bit in an option value.
 */
#include "panel/fab/VScore.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>

#include "format/FileVersions.h"
#include "format/LayerNumbers.h"
#include "format/OutlineLines.h"
#include "geometry/Length.h"
#include "panel/fab/FabPanel.h"

namespace zb {

namespace {

constexpr unsigned long long ScribingCamBit = 1ULL << 23;
constexpr Length ArcTolerance = MeasuredArcTolerance;

std::string NameOf(const PlannedBoard& board) {
    return board.Prefix() + " (" + FileNameOf(board.Path) + ")";
}

std::string OrTabs(FabWording wording) {
    return wording == FabWording::CommandLine ? "give --cuts tabs" : "choose tabs to cut";
}

// The outline that spans the board's box, with four straight sides along it.
bool Rectangular(const PlannedBoard& board) {
    // Only the first outline that spans the box decides. It must have exactly four straight
    // vertices, each on a corner of the box; if no outline spans the box, the board is not a
    // rectangle.
    const Box& b = board.Bounds;
    for (const Contour& outline : board.Outlines) {
        if (!(outline.Bounds() == b))
            continue;
        if (outline.Vertices.size() != 4)
            return false;
        for (const Vertex& v : outline.Vertices) {
            const bool corner =
                (v.At.X == b.MinX || v.At.X == b.MaxX) && (v.At.Y == b.MinY || v.At.Y == b.MaxY);
            if (!corner || v.Arc != 0)
                return false;
        }
        return true;
    }
    return false;
}

// Columns (or rows) of the boards so far, each open interval by its start; a new board's span
// must neither hold an edge of them nor have an edge inside one.
class Spans {
  public:
    // With [0, 50) added: Fits(0, 50) holds because the cell at 0 ends at 50; Fits(0, 40) fails
    // because that cell ends elsewhere; Fits(20, 70) fails because edge 50 lies inside; Fits(10,
    // 40) fails because the cell before it ends after 10; Fits(50, 100) holds.
    bool Fits(Length from, Length to) const {
        const auto edge = edges_.upper_bound(from);
        if (edge != edges_.end() && *edge < to)
            return false;
        auto cell = cells_.lower_bound(from);
        if (cell != cells_.end() && cell->first == from)
            return cell->second == to;
        if (cell == cells_.begin())
            return true;
        return std::prev(cell)->second <= from;
    }
    // A second span with the same start keeps the first cell, which Fits only lets through when
    // both ends match.
    void Add(Length from, Length to) {
        edges_.insert(from);
        edges_.insert(to);
        cells_.emplace(from, to);
    }

  private:
    std::set<Length> edges_;
    std::map<Length, Length> cells_;
};

Contour ContourOf(const std::vector<Point>& points) {
    Contour contour;
    for (const Point& p : points)
        contour.Vertices.push_back({p, 0});
    return contour;
}

}  // namespace

namespace detail {

void CheckScoredGrid(const PanelPlan& plan, FabWording wording) {
    if (!plan.Newer)
        throw FabError(
            "The boards are of the layout program's older version, which has no scribing layer "
            "to score them on: save them in its newer version, or " +
            OrTabs(wording));
    Spans columns;
    Spans rows;
    // Boards are checked in plan order, so the error names the first board that breaks the grid
    // against those before it.
    for (const PlannedBoard& board : plan.Boards) {
        if (!Rectangular(board))
            throw FabError("The board " + NameOf(board) +
                           " is not a rectangle, and a score runs straight across the panel: " +
                           OrTabs(wording));
        const Box& b = board.Bounds;
        if (!columns.Fits(b.MinX, b.MaxX) || !rows.Fits(b.MinY, b.MaxY))
            throw FabError("The board " + NameOf(board) +
                           " does not line up with the boards before it into a grid of rows of "
                           "one height and columns of one width: combine boards of one size, "
                           "or " +
                           OrTabs(wording));
        columns.Add(b.MinX, b.MaxX);
        rows.Add(b.MinY, b.MaxY);
    }
}

void PlaceScoreLines(FabPanel& panel, const PanelPlan& plan) {
    // Sets keep an edge shared by neighbouring boards once, and the panel's own outer edges are
    // left out.
    std::set<Length> xs;
    std::set<Length> ys;
    const Box& o = panel.Outer;
    for (const PlannedBoard& board : plan.Boards) {
        for (const Length x : {board.Bounds.MinX, board.Bounds.MaxX})
            if (x > o.MinX && x < o.MaxX)
                xs.insert(x);
        for (const Length y : {board.Bounds.MinY, board.Bounds.MaxY})
            if (y > o.MinY && y < o.MaxY)
                ys.insert(y);
    }
    panel.ScoresX.assign(xs.begin(), xs.end());
    panel.ScoresY.assign(ys.begin(), ys.end());
}

void ScoredEdge(FabPanel& panel, const PanelPlan& plan) {
    const Box& o = panel.Outer;
    Region region{
        ContourOf({{o.MinX, o.MinY}, {o.MaxX, o.MinY}, {o.MaxX, o.MaxY}, {o.MinX, o.MaxY}}), {}};
    // Outlines that span their board's box make no hole, so the boards stay part of the one
    // region; every other outline is flattened and cut out.
    for (const PlannedBoard& board : plan.Boards)
        for (const Contour& outline : board.Outlines)
            if (!(outline.Bounds() == board.Bounds))
                region.Holes.push_back(ContourOf(Flattened(outline, ArcTolerance)));
    panel.Edge = {std::move(region)};
}

}  // namespace detail

std::vector<std::string> ScoreGraphicLines(const FabPanel& panel, bool longLines) {
    std::vector<std::string> lines;
    // Only the newer layer numbering has the scribing layer, and with it contour numbers.
    const std::string head = GraphicLineHead(2, 0, *NumberOfLayer(FileLayer::Scribing, true),
                                             panel.Settings.ScoreWidth, longLines);
    const Box& o = panel.Outer;
    // Each score is three lines: the head, then its two corners. Columns across the full height
    // come first, then rows across the full width.
    const auto add = [&](Point from, Point to) {
        lines.push_back(head);
        lines.push_back(CornerLine(1, {from, 0}, CornerContourField(true, 0, false)));
        lines.push_back(CornerLine(2, {to, 0}, CornerContourField(true, 0, true)));
    };
    for (const Length x : panel.ScoresX)
        add({x, o.MinY}, {x, o.MaxY});
    for (const Length y : panel.ScoresY)
        add({o.MinX, y}, {o.MaxX, y});
    return lines;
}

std::string WithScribingCamLayer(const std::string& value) {
    unsigned long long bits = 0;
    // "0x10" becomes "0x800010" and "5" becomes "8388613". A hex value is written back in
    // lowercase digits after its own prefix. An empty value, a bare "0x" or any trailing text
    // fails to parse and is returned unchanged.
    const bool hex = value.starts_with("0x") || value.starts_with("0X");
    const char* first = value.data() + (hex ? 2 : 0);
    const char* last = value.data() + value.size();
    const auto [end, error] = std::from_chars(first, last, bits, hex ? 16 : 10);
    // A value the program would not read as a number is left as it is.
    if (error != std::errc{} || end != last)
        return value;
    bits |= ScribingCamBit;
    if (!hex)
        return std::to_string(bits);
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, bits, 16);
    return value.substr(0, 2) + std::string(text, written.ptr);
}

}  // namespace zb
