/*
 * Works out where every board of a job would stand on the panel without merging any lines.
 * MakePanelPlan hands a visitor to WalkPanel, which calls it once for each placed instance. The
 * visitor records the instance's path, turns, column, moved bounds, outlines, part count and, with
 * a drawer, a shared drawing. After the walk, the panel box is either the union of the boards or,
 * when packed, the walk's panel size, along with the copies that did not fit. The remaining
 * functions turn a plan or box into label sizes, a coverage share and printed size text.
 */
#include "combine/PanelPlan.h"

#include <algorithm>
#include <map>
#include <utility>

#include "base/Errors.h"
#include "base/IntegerSyntax.h"
#include "combine/CombineJob.h"
#include "combine/CopySpans.h"
#include "combine/PanelOptions.h"
#include "combine/TurnedLines.h"
#include "format/BoardLines.h"
#include "format/FileVersions.h"
#include "format/LineKinds.h"

namespace zb {

namespace {

// The copy's outlines where it stands on the panel; from 2.0 on their corners number contours.
std::vector<Contour> BoardOutlines(detail::TurnedLines& copy, Point offset,
                                   const CopyOptions& options) {
    // An unreadable version counts as not numbering contours, through value_or(false).
    const std::optional<bool> numbered = ReadsBy(VersionRule::ContourNumbers, options.Version);
    std::vector<Contour> outlines = BoardContours(
        copy.LineCount(), [&](std::size_t i) { return copy.Line(i); }, numbered.value_or(false));
    // Outlines are read in the copy's turned coordinates and then moved by its offset to where it
    // stands on the panel.
    for (Contour& outline : outlines)
        outline = Placed(outline, {.Offset = offset});
    return outlines;
}

constexpr const LineKind& PartKind = KindNamed("part");

std::size_t PartCount(const detail::TurnedLines& copy) {
    std::size_t parts = 0;
    for (const detail::LineSpan& span : detail::MergedLines(copy, In(SectionKind::Parts))) {
        for (std::size_t i = span.Begin; i < span.End; ++i)
            parts += MatchesKind(PartKind, copy.Lines()[i]) ? 1 : 0;
    }
    return parts;
}

}  // namespace

PanelPlan MakePanelPlan(const JobRows& rows, const CombineSettings& settings,
                        const ProgressCallback& progress, const BoardDrawer& draw) {
    PanelPlan plan;
    // A project is drawn once for each turn its copies take: a copy's drawing is the one of its
    // project and turn, moved.
    std::map<std::pair<std::string, std::int64_t>, std::shared_ptr<const BoardDrawing>> drawings;
    const auto visit = [&](const PlacedInstance& instance) {
        PlannedBoard board;
        board.PrefixIndex = instance.PrefixIndex;
        board.Path = rows.Cell(JobRows::PathColumn, instance.Row);
        board.Turns = instance.Turns;
        board.Extra = instance.Extra;
        // Packed boards have no column. Otherwise each board takes its predecessor's column, plus
        // one when it starts a new column; the first board keeps the default of 1.
        if (settings.Pack)
            board.Column = 0;
        else if (!plan.Boards.empty())
            board.Column = plan.Boards.back().Column + (instance.Position.StartedColumn ? 1 : 0);
        board.Offset.X = instance.Offset.X;
        board.Offset.Y = instance.Offset.Y;
        board.Bounds = instance.Extents.Bounds().Moved(instance.Offset);
        board.Outlines = BoardOutlines(*instance.Copy, instance.Offset, instance.Options);
        board.Parts = PartCount(*instance.Copy);
        if (draw) {
            // The key is path and turns, so copies of one project in one turn share a drawing;
            // operator[] inserts an empty pointer that the first such copy fills.
            auto& drawing = drawings[{board.Path, instance.Copy->Turns()}];
            if (!drawing)
                drawing = draw(
                    instance.Copy->LineCount(),
                    [&](std::size_t i) { return instance.Copy->Line(i); },
                    IsNewerVersion(instance.Options.Version).value_or(false));
            board.Drawing = drawing;
        }
        // Newer stays set once any copy reads as newer.
        plan.Newer = plan.Newer || IsNewerVersion(instance.Options.Version).value_or(false);
        // Only copies with options set these flags, so the last such copy decides them.
        if (instance.Options.Has) {
            plan.ContourNumbers =
                ReadsBy(VersionRule::ContourNumbers, instance.Options.Version).value_or(false);
            plan.LongGraphicLines =
                ReadsBy(VersionRule::LongGraphicLines, instance.Options.Version).value_or(false);
        }
        // Unpacked, the panel box ends as the union of all boards' bounds; packed, it is replaced
        // after the walk.
        plan.Panel.Include(board.Bounds);
        plan.Boards.push_back(std::move(board));
    };
    const WalkOutcome outcome = WalkPanel(rows, settings, visit, progress);
    // An incomplete walk returns an empty plan, dropping any boards already visited.
    if (!outcome.Completed) {
        PanelPlan none;
        none.Completed = false;
        return none;
    }
    if (settings.Pack) {
        plan.Packed = true;
        // The packed panel runs from the origin with the walk's size, overriding the union built
        // by the visitor.
        plan.Panel = Box::Of({0, 0}, outcome.Panel);
        plan.JobCopies = outcome.JobCopies;
        for (const LeftOverCopy& copy : outcome.Left) {
            plan.Left.push_back(
                {copy.Index, rows.Cell(JobRows::PathColumn, copy.Row), copy.Turns, copy.Board});
        }
    }
    return plan;
}

BoardLabelSizes LabelSizesOf(const Box& box) {
    // The shorter side in mils is used: a fifth of it, held within 20..400, is the prefix size,
    // and a third of that, at least 12, is the file size. For example, a 3000 by 1000 mil box
    // gives 200 and 66.
    const std::int64_t side = std::min(box.Width(), box.Height()) / LayoutUnitsPerMil;
    const std::int64_t prefix = std::clamp<std::int64_t>(side / 5, 20, 400);
    return {prefix, std::max<std::int64_t>(prefix / 3, 12)};
}

std::int64_t PanelPlan::CoveredPermille() const {
    // 128-bit products keep width times height from overflowing 64 bits.
    const __int128 panel = static_cast<__int128>(Panel.Width()) * Panel.Height();
    // A panel with no area reports 0 rather than dividing by zero.
    if (panel <= 0)
        return 0;
    __int128 boards = 0;
    for (const PlannedBoard& board : Boards)
        boards += static_cast<__int128>(board.Bounds.Width()) * board.Bounds.Height();
    // Adding one panel to twice the area before dividing by two panels rounds to the nearest
    // permille: boards 7134 over panel 10000 give 713, while 7135 gives 714.
    return static_cast<std::int64_t>((boards * 2000 + panel) / (2 * panel));
}

std::string CoveredText(const PanelPlan& plan) {
    const std::int64_t permille = plan.CoveredPermille();
    // A permille of 713 prints as "71.3".
    return std::to_string(permille / 10) + "." + std::to_string(permille % 10);
}

std::string PanelSizeText(const PanelPlan& plan) {
    const std::int64_t w = plan.Panel.Width();
    const std::int64_t h = plan.Panel.Height();
    // Width and height are each printed twice, first in mils and then in millimetres.
    return MilsText(w) + " x " + MilsText(h) + " mils (" + MillimetresText(w) + " x " +
           MillimetresText(h) + " mm)";
}

}  // namespace zb
