#include "combine/PanelPlan.h"

#include <algorithm>

#include "base/Errors.h"
#include "base/IntegerSyntax.h"
#include "combine/TurnedCopy.h"
#include "format/BoardLines.h"
#include "format/LineKinds.h"

namespace zb {

void PlanBox::Include(const PlanBox& other) {
    if (other.Empty())
        return;
    MinX = std::min(MinX, other.MinX);
    MinY = std::min(MinY, other.MinY);
    MaxX = std::max(MaxX, other.MaxX);
    MaxY = std::max(MaxY, other.MaxY);
}

namespace {

// Each outline start line of the board begins a polygon, and its corners follow. A corner whose
// x or y is no integer is left out: the measurement has already refused any such corner.
std::vector<std::vector<PlanPoint>> BoardOutlines(detail::TurnedCopy& copy, std::int64_t XOff,
                                                  std::int64_t YOff) {
    std::vector<std::vector<PlanPoint>> outlines;
    detail::ForEachBoardLine(
        copy.LineCount(), [&](std::size_t i) { return copy.Line(i); },
        [&](std::string_view line, const detail::LineKind* kind) {
            if (!kind)
                return;
            if (!kind->Coordinates.HasPoint()) {
                outlines.emplace_back();
                return;
            }
            std::int32_t x, y;
            try {
                detail::ReadPoint(line, kind->Coordinates, x, y);
            } catch (const Error&) {
                return;
            }
            if (outlines.empty())
                outlines.emplace_back();
            outlines.back().push_back({x + XOff, y + YOff});
        });
    std::erase_if(outlines, [](const auto& outline) { return outline.empty(); });
    return outlines;
}

}  // namespace

PanelPlan MakePanelPlan(const JobRows& rows, const CombineSettings& settings,
                        const ProgressCallback& progress) {
    PanelPlan plan;
    const auto visit = [&](const PlacedInstance& instance) {
        PlannedBoard board;
        board.Prefix = instance.Prefix;
        board.Path = rows.Cell(JobRows::PathColumn, instance.Row);
        board.Turns = instance.Turns;
        board.Extra = instance.Extra;
        if (settings.Pack)
            board.Column = 0;
        else if (!plan.Boards.empty())
            board.Column = plan.Boards.back().Column + (instance.Position.StartedColumn ? 1 : 0);
        board.XOff = instance.XOff;
        board.YOff = instance.YOff;
        const TBoardExtents& e = instance.Extents;
        board.Box = {e.MinX + instance.XOff, e.MinY + instance.YOff, e.MaxX + instance.XOff,
                     e.MaxY + instance.YOff};
        board.Outlines = BoardOutlines(*instance.Copy, instance.XOff, instance.YOff);
        plan.Panel.Include(board.Box);
        plan.Boards.push_back(std::move(board));
    };
    const WalkOutcome outcome = WalkPanel(rows, settings, visit, progress);
    if (!outcome.Completed) {
        PanelPlan none;
        none.Completed = false;
        return none;
    }
    if (settings.Pack) {
        plan.Packed = true;
        plan.Panel = {0, 0, outcome.PanelWidth, outcome.PanelHeight};
        plan.JobCopies = outcome.JobCopies;
        for (const LeftOverCopy& copy : outcome.Left) {
            plan.Left.push_back({copy.Prefix, rows.Cell(JobRows::PathColumn, copy.Row), copy.Turns,
                                 copy.Width, copy.Height});
        }
    }
    return plan;
}

BoardLabelSizes LabelSizesOf(const PlanBox& box) {
    const std::int64_t side = std::min(box.Width(), box.Height()) / LayoutUnitsPerMil;
    const std::int64_t prefix = std::clamp<std::int64_t>(side / 5, 20, 400);
    return {prefix, std::max<std::int64_t>(prefix / 3, 12)};
}

std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::int64_t PanelPlan::CoveredPermille() const {
    const __int128 panel = static_cast<__int128>(Panel.Width()) * Panel.Height();
    if (panel <= 0)
        return 0;
    __int128 boards = 0;
    for (const PlannedBoard& board : Boards)
        boards += static_cast<__int128>(board.Box.Width()) * board.Box.Height();
    return static_cast<std::int64_t>((boards * 2000 + panel) / (2 * panel));
}

std::string CoveredText(const PanelPlan& plan) {
    const std::int64_t permille = plan.CoveredPermille();
    return std::to_string(permille / 10) + "." + std::to_string(permille % 10);
}

std::string PanelSizeText(const PanelPlan& plan) {
    const std::int64_t w = plan.Panel.Width();
    const std::int64_t h = plan.Panel.Height();
    return MilsText(w) + " x " + MilsText(h) + " mils (" + MillimetresText(w) + " x " +
           MillimetresText(h) + " mm)";
}

}  // namespace zb
