#include "pack/Packing.h"

#include <cstddef>
#include <map>
#include <stdexcept>
#include <utility>

#include "pack/MaxRects.h"
#include "pack/PackPortfolio.h"

namespace zb {
namespace {

using detail::FitRule;
using detail::GrownPanel;
using detail::GrownShape;
using detail::MaxRectsBin;
using detail::PackCandidate;
using detail::PackShape;

// Extra copies into the space the job left: the rows in turn, from the first, each while its
// board still fits somewhere.
std::vector<PackedCopy> Fill(const std::vector<PackItem>& items, const PackSettings& settings,
                             const PackCandidate& chosen) {
    std::vector<PackShape> shapes;
    for (const PackItem& item : items)
        shapes.push_back(GrownShape(item, settings));
    const auto [width, height] = GrownPanel(settings);
    MaxRectsBin bin(width, height);
    for (const PackedCopy& copy : chosen.Copies) {
        if (!copy.Placed)
            continue;
        const PackShape& shape = shapes[copy.Item];
        bin.Occupy({copy.X - settings.Margin, copy.Y - settings.Margin,
                    copy.Turned ? shape.TurnedWidth : shape.Width,
                    copy.Turned ? shape.TurnedHeight : shape.Height});
    }
    std::map<std::size_t, std::size_t> firstItemOfRow;
    for (std::size_t item = 0; item < items.size(); ++item)
        firstItemOfRow.emplace(items[item].Row, item);
    std::vector<std::size_t> rows;
    for (const auto& [row, item] : firstItemOfRow)
        rows.push_back(item);

    std::vector<PackedCopy> extras;
    while (!rows.empty()) {
        for (std::size_t at = 0; at < rows.size();) {
            const auto place = bin.Find(shapes[rows[at]], FitRule::BestShortSide);
            if (!place) {
                rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(at));
                continue;
            }
            bin.Occupy(place->Rect);
            extras.push_back({rows[at], true, place->Rect.X + settings.Margin,
                              place->Rect.Y + settings.Margin, place->Turned, true});
            ++at;
        }
    }
    return extras;
}

}  // namespace

PackResult Pack(const std::vector<PackItem>& items, const PackSettings& settings) {
    // Far beyond any panel, and small enough that no sum the packer forms can overflow.
    auto outOfRange = [](std::int64_t length) {
        return length < 0 || length > detail::Unbounded / 4;
    };
    bool invalid = outOfRange(settings.HorizontalGap) || outOfRange(settings.VerticalGap) ||
                   outOfRange(settings.Margin) ||
                   (settings.PanelWidth && outOfRange(*settings.PanelWidth)) ||
                   (settings.PanelHeight && outOfRange(*settings.PanelHeight));
    for (const PackItem& item : items)
        invalid = invalid || outOfRange(item.Width) || outOfRange(item.Height);
    if (invalid)
        throw std::invalid_argument("Pack: a length is negative or too large");
    PackCandidate chosen = detail::BestPlacement(items, settings);
    PackResult result;
    result.AllFit = chosen.Placed == items.size();
    if (settings.Fill && result.AllFit && settings.PanelWidth && settings.PanelHeight) {
        for (const PackedCopy& extra : Fill(items, settings, chosen))
            chosen.Copies.push_back(extra);
        detail::Measure(items, settings.Margin, chosen);
    }
    result.Copies = std::move(chosen.Copies);
    result.PlacedCount = chosen.Placed;
    result.Width = chosen.Width;
    result.Height = chosen.Height;
    return result;
}

}  // namespace zb
