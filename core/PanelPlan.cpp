/*
 * Builds the plan of a combined panel. WalkJob reports each placed copy of a board, and the plan
 * records the copy's prefix, path, turns and offsets. It also records the copy's extents box moved
 * by the offsets, and the corners of its board outlines, read from its project text and moved the
 * same way. The panel box is the union of the boards' boxes.
 */
#include "PanelPlan.h"

#include <algorithm>

#include "IntegerSyntax.h"

namespace zb {

void PlanBox::Include(const PlanBox& other) {
    // An empty box adds nothing, so its bounds never widen the panel.
    if (other.Empty())
        return;
    MinX = std::min(MinX, other.MinX);
    MinY = std::min(MinY, other.MinY);
    MaxX = std::max(MaxX, other.MaxX);
    MaxY = std::max(MaxY, other.MaxY);
}

namespace {

// The corner's x and y (tokens 4 and 5), when the line has them as integers; the measurement
// has already refused any corner of the board section that does not.
bool CornerPoint(const std::string& line, PlanPoint& point) {
    const std::vector<std::string> tokens = SplitString(line, " ");
    if (tokens.size() < 6)
        return false;
    const auto x = TryStrToInt(tokens[4]);
    const auto y = TryStrToInt(tokens[5]);
    if (!x || !y)
        return false;
    point = {*x, *y};
    return true;
}

std::vector<std::vector<PlanPoint>> BoardOutlines(const TProjectText& lines, std::int64_t XOff,
                                                  std::int64_t YOff) {
    const std::vector<std::string>& text = lines.Lines();
    std::vector<std::vector<PlanPoint>> outlines;
    std::size_t i = 1;
    // The search starts at the second line; with no board header, i reaches the end and no outline
    // is read.
    while (i < text.size() && !text[i].starts_with("[board]"))
        ++i;
    for (std::size_t j = i + 1; j < text.size() && !text[j].starts_with("[solder_mask_cutouts]");
         ++j) {
        const std::string& line = text[j];
        if (line.starts_with("outline:")) {
            outlines.emplace_back();
            continue;
        }
        PlanPoint corner;
        if (!line.starts_with("  corner: ") || !CornerPoint(line, corner))
            continue;
        // Corners before any "outline:" line still form an outline; outlines that got no corner
        // are dropped below.
        if (outlines.empty())
            outlines.emplace_back();
        outlines.back().push_back({corner.X + XOff, corner.Y + YOff});
    }
    std::erase_if(outlines, [](const auto& outline) { return outline.empty(); });
    return outlines;
}

}  // namespace

PanelPlan MakePanelPlan(const JobRows& rows, const CombineSettings& settings) {
    PanelPlan plan;
    plan.Completed = WalkJob(rows, settings, [&](const PlacedInstance& instance) {
        PlannedBoard board;
        board.Prefix = instance.Prefix;
        board.Path = rows.Cell(JobRows::PathColumn, instance.Row);
        board.Turns = instance.Turns;
        board.XOff = instance.XOff;
        board.YOff = instance.YOff;
        const TBoardExtents& e = instance.Extents;
        board.Box = {e.MinX + instance.XOff, e.MinY + instance.YOff, e.MaxX + instance.XOff,
                     e.MaxY + instance.YOff};
        board.Outlines = BoardOutlines(*instance.Lines, instance.XOff, instance.YOff);
        plan.Panel.Include(board.Box);
        plan.Boards.push_back(std::move(board));
    });
    // An incomplete walk keeps no boards and no panel box, only Completed false.
    if (!plan.Completed)
        plan = PanelPlan{{}, {}, false};
    return plan;
}

}  // namespace zb
