#include "combine/PackWalk.h"

#include <algorithm>
#include <utility>

#include "base/Errors.h"
#include "combine/JobCopies.h"
#include "combine/Prefixes.h"
#include "io/ProjectBytes.h"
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

struct MeasuredCopy {
    std::string Prefix;
    std::int64_t Turns = 0;  // as the walk reports them: none for a negative rotation
};

}  // namespace

WalkOutcome PackWalk(const JobRows& rows, const CombineSettings& settings, bool visitorMerges,
                     const InstanceVisitor& visit, const ProgressCallback& progress,
                     ProjectBytes& bytes) {
    const PackSettings packSettings = PackSettingsOf(settings);
    std::vector<PackItem> items;
    std::vector<MeasuredCopy> copies;
    std::string letters = "A";
    // Nothing merges in this pass, so the turn's errors are raised here for every consumer.
    ForEachCopy(rows, progress, letters, [&](std::size_t row, std::size_t, std::string prefix) {
        JobCopy copy = ReadJobCopy(rows, row, bytes);
        copy.RaiseTurnError();
        const TBoardExtents& e = copy.Extents;
        items.push_back({{Length{e.MaxX} - e.MinX, Length{e.MaxY} - e.MinY}, row});
        copies.push_back({std::move(prefix), copy.Turned.Turns()});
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
            outcome.Left.push_back({i, items[i].Row, copies[i].Prefix, copies[i].Turns, board});
        }
    }
    if (!outcome.Left.empty() && visitorMerges)
        return outcome;

    OptionsSurvey survey;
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
            NextPrefix(letters);
        } else {
            instance.Prefix = copies[placed.Item].Prefix;
        }
        JobCopy copy = ReadJobCopy(rows, row, bytes, placed.Turned);
        instance.Extents = copy.Extents;
        if (!visitorMerges)
            copy.RaiseTurnError();
        instance.Turns = copy.Turned.Turns();
        instance.Position = {placed.At + Point{border.Width, border.Height}, false};
        instance.Offset.X = instance.Position.At.X - instance.Extents.MinX;
        instance.Offset.Y = instance.Position.At.Y - instance.Extents.MinY;
        instance.Copy = &copy.Turned;
        instance.Options = ReadCopyOptions(copy.Turned);
        survey.Take(instance.Options, rows.Cell(JobRows::PathColumn, row));
        visit(instance);
    }
    outcome.Options = survey.Report();
    return outcome;
}

}  // namespace zb::detail
