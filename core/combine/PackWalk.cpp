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

// Far beyond any panel a board house makes, and far inside what the packer adds up safely.
constexpr std::int64_t MaxPanelLength = std::int64_t{1} << 50;

PackSettings PackSettingsOf(const CombineSettings& settings) {
    const PanelPacking& pack = *settings.Pack;
    const auto valid = [](std::int64_t length) { return length >= 0 && length <= MaxPanelLength; };
    if (settings.HorizontalGap < 0 || settings.VerticalGap < 0 || !valid(pack.Margin) ||
        (pack.PanelWidth && !valid(*pack.PanelWidth)) ||
        (pack.PanelHeight && !valid(*pack.PanelHeight))) {
        throw ProjectError("The panel's size, margin or gaps are out of range");
    }
    PackSettings out;
    out.HorizontalGap = std::int64_t{settings.HorizontalGap} * LayoutUnitsPerMil;
    out.VerticalGap = std::int64_t{settings.VerticalGap} * LayoutUnitsPerMil;
    out.Margin = pack.Margin;
    out.PanelWidth = pack.PanelWidth;
    out.PanelHeight = pack.PanelHeight;
    out.AllowTurns = pack.AllowTurns;
    out.Fill = pack.Fill;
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
        const std::string& path = rows.Cell(JobRows::PathColumn, row);
        bytes.Read(path);
        const std::int64_t turns = TurnsOf(rows, row);
        TurnedCopy copy(bytes.Lines(), bytes.Headers());
        copy.Turn(turns);
        const TBoardExtents e = MeasureOutline(copy, path);
        copy.RaiseTurnError();
        items.push_back({std::int64_t{e.MaxX} - e.MinX, std::int64_t{e.MaxY} - e.MinY, row});
        copies.push_back({std::move(prefix), std::max<std::int64_t>(turns, 0)});
        return true;
    });

    const PackResult packed = Pack(items, packSettings);
    WalkOutcome outcome;
    outcome.JobCopies = items.size();
    outcome.PanelWidth = packSettings.PanelWidth.value_or(packed.Width + 2 * packSettings.Margin);
    outcome.PanelHeight =
        packSettings.PanelHeight.value_or(packed.Height + 2 * packSettings.Margin);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!packed.Copies[i].Placed) {
            const bool turned = packed.Copies[i].Turned;
            outcome.Left.push_back({i, items[i].Row, copies[i].Prefix, copies[i].Turns,
                                    turned ? items[i].Height : items[i].Width,
                                    turned ? items[i].Width : items[i].Height});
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
        const std::string& path = rows.Cell(JobRows::PathColumn, row);
        bytes.Read(path);
        const std::int64_t turns = TurnsOf(rows, row);
        TurnedCopy copy(bytes.Lines(), bytes.Headers());
        // The packer's quarter turn goes on top of the row's, through the same turning code.
        const std::int64_t applied = placed.Turned ? std::max<std::int64_t>(turns, 0) + 1 : turns;
        copy.Turn(applied);
        instance.Extents = MeasureOutline(copy, path);
        if (!visitorMerges)
            copy.RaiseTurnError();
        instance.Turns = std::max<std::int64_t>(applied, 0);
        instance.Position = {placed.X, placed.Y, false};
        instance.XOff = placed.X - instance.Extents.MinX;
        instance.YOff = placed.Y - instance.Extents.MinY;
        instance.Copy = &copy;
        survey.Take(ReadCopyOptions(copy), path);
        visit(instance);
    }
    outcome.Options = survey.Report();
    return outcome;
}

}  // namespace zb::detail
