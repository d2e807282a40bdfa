#include "pack/Packing.h"

#include <cstddef>
#include <map>
#include <stdexcept>
#include <utility>

#include "pack/MaxRects.h"
#include "pack/PackPortfolio.h"
#include "pack/PackRuns.h"

namespace zb {
namespace {

using detail::FitRule;
using detail::GrownPanel;
using detail::GrownShape;
using detail::MaxRectsBin;
using detail::PackCandidate;
using detail::PackShape;

// The first item of every row, in row order.
std::vector<std::size_t> FirstItemsOfRows(const std::vector<PackItem>& items) {
    std::map<std::size_t, std::size_t> firstItemOfRow;
    for (std::size_t item = 0; item < items.size(); ++item)
        firstItemOfRow.emplace(items[item].Row, item);
    std::vector<std::size_t> firsts;
    for (const auto& [row, item] : firstItemOfRow)
        firsts.push_back(item);
    return firsts;
}

// Extra copies into the space the job left: the rows in turn, from the first, each while its
// board still fits somewhere.
std::vector<PackedCopy> Fill(const std::vector<PackItem>& items, const PackSettings& settings,
                             const PackCandidate& chosen) {
    std::vector<PackShape> shapes;
    for (const PackItem& item : items)
        shapes.push_back(GrownShape(item, settings));
    const Size panel = GrownPanel(settings);
    MaxRectsBin bin(panel.Width, panel.Height);
    for (const PackedCopy& copy : chosen.Copies) {
        if (!copy.Placed)
            continue;
        const PackShape& shape = shapes[copy.Item];
        bin.Occupy({copy.At.X - settings.Margin, copy.At.Y - settings.Margin,
                    copy.Turned ? shape.TurnedWidth : shape.Width,
                    copy.Turned ? shape.TurnedHeight : shape.Height});
    }
    std::vector<std::size_t> rows = FirstItemsOfRows(items);
    // A shape of no area would fit the same space without end.
    std::erase_if(rows, [&](std::size_t item) {
        const PackShape& s = shapes[item];
        return s.Width == 0 || s.Height == 0 ||
               (s.MayTurn && (s.TurnedWidth == 0 || s.TurnedHeight == 0));
    });
    const Point margin{settings.Margin, settings.Margin};
    std::vector<PackedCopy> extras;
    while (!rows.empty()) {
        for (std::size_t at = 0; at < rows.size();) {
            const auto place = bin.Find(shapes[rows[at]], FitRule::BestShortSide);
            if (!place) {
                rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(at));
                continue;
            }
            bin.Occupy(place->Rect);
            extras.push_back({rows[at], true, Point{place->Rect.X, place->Rect.Y} + margin,
                              place->Turned, true});
            ++at;
        }
    }
    return extras;
}

// The job placed by the portfolio, with turns or not, then filled as the settings allow.
PackResult PackOnce(const std::vector<PackItem>& items, const PackSettings& settings,
                    bool turnJob) {
    PackSettings placing = settings;
    placing.AllowTurns = settings.AllowTurns && turnJob;
    PackCandidate chosen = detail::BestPlacement(items, placing);
    PackResult result;
    result.AllFit = chosen.Placed == items.size();
    if (settings.Fill && result.AllFit && settings.PanelWidth && settings.PanelHeight) {
        // Copies as the job lies first; where turns are allowed, turned ones into what is left.
        for (const PackSettings& filling : {placing, settings}) {
            for (const PackedCopy& extra : Fill(items, filling, chosen))
                chosen.Copies.push_back(extra);
        }
        detail::Measure(items, settings.Margin, chosen);
    }
    result.Copies = std::move(chosen.Copies);
    result.PlacedCount = chosen.Placed;
    result.Extent = chosen.Extent;
    return result;
}

}  // namespace

bool ValidLengths(const PackSettings& settings) {
    return ValidLength(settings.HorizontalGap) && ValidLength(settings.VerticalGap) &&
           ValidLength(settings.Margin) &&
           (!settings.PanelWidth || ValidLength(*settings.PanelWidth)) &&
           (!settings.PanelHeight || ValidLength(*settings.PanelHeight));
}

PackResult Pack(const std::vector<PackItem>& items, const PackSettings& settings) {
    bool valid = ValidLengths(settings);
    for (const PackItem& item : items)
        valid = valid && ValidLength(item.Board.Width) && ValidLength(item.Board.Height);
    if (!valid)
        throw std::invalid_argument("Pack: a length is negative or too large");
    PackResult result = PackOnce(items, settings, true);
    if (settings.AllowTurns) {
        // The heuristics with turns may miss a placement without them; allowing turns must
        // never cost a board. The filling may turn either way.
        PackResult plain = PackOnce(items, settings, false);
        if (plain.PlacedCount > result.PlacedCount)
            result = std::move(plain);
    }
    return result;
}

}  // namespace zb
