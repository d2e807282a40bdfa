#include "combine/PackWalk.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/Errors.h"
#include "combine/CopyRange.h"
#include "combine/CopyReads.h"
#include "combine/JobCopies.h"
#include "combine/Prefixes.h"
#include "pack/Packing.h"

namespace zb::detail {

namespace {

PackSettings PackSettingsOf(const CombineSettings& settings) {
    const PanelPacking& pack = *settings.Pack;
    if (!ValidLength(pack.Border.Width) || !ValidLength(pack.Border.Height))
        throw ProjectError("The panel's size, margin or gaps are out of range");
    PackSettings out;
    out.HorizontalGap = pack.HorizontalGap.value_or(Mils(settings.HorizontalGap));
    out.VerticalGap = pack.VerticalGap.value_or(Mils(settings.VerticalGap));
    out.Margin = pack.Margin;
    // The packer sees the panel inside the border.
    if (pack.PanelWidth)
        out.PanelWidth = *pack.PanelWidth - 2 * pack.Border.Width;
    if (pack.PanelHeight)
        out.PanelHeight = *pack.PanelHeight - 2 * pack.Border.Height;
    out.AllowTurns = pack.AllowTurns;
    out.Fill = pack.Fill;
    // Checked here so that the run reports it as a fault of the project, before reading a copy.
    if (!ValidLengths(out))
        throw ProjectError("The panel's size, margin or gaps are out of range");
    return out;
}

// Half the room that the boards leave free of each given side, when asked to centre them.
Point CentringShift(const PanelPacking& pack, const PackSettings& inside, const Size& extent) {
    if (!pack.Centre)
        return {};
    const auto half = [](const std::optional<Length>& side, Length used) {
        return side && *side > used ? (*side - used) / 2 : Length{0};
    };
    return {half(inside.PanelWidth, extent.Width + 2 * inside.Margin),
            half(inside.PanelHeight, extent.Height + 2 * inside.Margin)};
}

// A copy's letters follow from its index: kept for every copy they would grow with the square of
// the copies.
struct MeasuredCopy {
    std::size_t Index = 0;
    std::int64_t Turns = 0;  // as the walk reports them: none for a negative rotation
};

// Every placed copy's box against the project file's range, in the order the copies are handed
// on, before the first is: no consumer merges or draws a panel that cannot be written.
void CheckPlacesInRange(const JobRows& rows, const CombineSettings& settings,
                        const std::vector<PackItem>& items, const std::vector<MeasuredCopy>& copies,
                        const PackResult& packed, std::string letters) {
    const Size border = settings.Pack->Border;
    for (std::size_t k = 0; k < packed.Copies.size(); ++k) {
        const PackedCopy& placed = packed.Copies[k];
        if (!placed.Placed)
            continue;
        const PackItem& item = items[placed.Item];
        const Box box = Box::Of(placed.At + Point{border.Width, border.Height},
                                placed.Turned ? item.Board.Turned() : item.Board);
        if (!InProjectRange(box)) {
            const std::string prefix =
                placed.Extra ? letters + "_" : PrefixOf(copies[placed.Item].Index);
            CheckCopyInRange(box, prefix, k, rows.Cell(JobRows::PathColumn, item.Row), settings);
        }
        if (placed.Extra)
            NextPrefix(letters);
    }
}

}  // namespace

WalkOutcome PackWalk(const JobRows& rows, const CombineSettings& settings, bool visitorMerges,
                     const InstanceVisitor& visit, const ProgressCallback& progress,
                     CopyReads& reads) {
    const PackSettings packSettings = PackSettingsOf(settings);
    std::vector<PackItem> items;
    std::vector<MeasuredCopy> copies;
    std::string letters = "A";
    JobAreaCheck area(packSettings, settings.Pack->Border);
    std::optional<std::size_t> lastRow;
    // Nothing merges in this pass, so the turn's errors are raised here for every consumer.
    ForEachCopy(rows, progress, letters, [&](std::size_t row, std::size_t index, std::string) {
        JobCopy copy = ReadJobCopy(rows, row, reads);
        copy.RaiseTurnError();
        const Size board = copy.Extents.Bounds().Sides();
        // A board of no area fits any space again and again: filling with it would never end.
        if (packSettings.Fill && (board.Width == 0 || board.Height == 0))
            throw ProjectError("File: " + rows.Cell(JobRows::PathColumn, row) +
                               " has a board of no area, which cannot fill a panel; leave out "
                               "the filling or give the board an outline with an area");
        // A row's count is known at its first copy: a job that cannot be held stops there.
        if (lastRow != row) {
            area.AddRow(board,
                        static_cast<std::size_t>(StrToInt(rows.Cell(JobRows::CountColumn, row))));
            lastRow = row;
        }
        items.push_back({board, row});
        copies.push_back({index, copy.Turned.Turns()});
        return true;
    });

    const PackResult packed = Pack(items, packSettings);
    WalkOutcome outcome;
    outcome.JobCopies = items.size();
    const Size border = settings.Pack->Border;
    outcome.Panel = {
        packSettings.PanelWidth.value_or(packed.Extent.Width + 2 * packSettings.Margin) +
            2 * border.Width,
        packSettings.PanelHeight.value_or(packed.Extent.Height + 2 * packSettings.Margin) +
            2 * border.Height};
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!packed.Copies[i].Placed) {
            const Size board = packed.Copies[i].Turned ? items[i].Board.Turned() : items[i].Board;
            outcome.Left.push_back({copies[i].Index, items[i].Row, copies[i].Turns, board});
        }
    }
    if (!outcome.Left.empty() && visitorMerges)
        return outcome;
    CheckPlacesInRange(rows, settings, items, copies, packed, letters);
    const Point centring = CentringShift(*settings.Pack, packSettings, packed.Extent);

    OptionsSurvey survey;
    std::size_t nextExtra = items.size();
    for (std::size_t k = 0; k < packed.Copies.size(); ++k) {
        const PackedCopy& placed = packed.Copies[k];
        if (!placed.Placed)
            continue;
        const std::size_t row = items[placed.Item].Row;
        PlacedInstance instance;
        instance.Index = k;
        instance.Row = row;
        instance.Extra = placed.Extra;
        if (placed.Extra) {
            // Extra copies take the letters on from the job's last copy.
            instance.Prefix = letters + "_";
            instance.PrefixIndex = nextExtra++;
            NextPrefix(letters);
        } else {
            instance.Prefix = PrefixOf(copies[placed.Item].Index);
            instance.PrefixIndex = copies[placed.Item].Index;
        }
        JobCopy copy = ReadJobCopy(rows, row, reads, placed.Turned);
        instance.Extents = copy.Extents;
        if (!visitorMerges)
            copy.RaiseTurnError();
        instance.Turns = copy.Turned.Turns();
        instance.Position = {placed.At + Point{border.Width, border.Height} + centring, false};
        instance.Offset = instance.Position.At - instance.Extents.Bounds().LowerLeft();
        instance.Copy = &copy.Turned;
        instance.Options = OptionsOf(copy);
        survey.Take(instance.Options, rows.Cell(JobRows::PathColumn, row));
        visit(instance);
    }
    outcome.Options = survey.Report();
    return outcome;
}

}  // namespace zb::detail
