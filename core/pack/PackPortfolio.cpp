#include "pack/PackPortfolio.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "pack/MaxRects.h"
#include "pack/PackSearch.h"

namespace zb::detail {
namespace {

// Jobs of at most this many copies try every distinct order of their boards.
constexpr std::size_t ExhaustiveCopies = 6;
constexpr std::size_t ExhaustiveTurnRuns = 8000;
// Larger jobs try fewer orders and fit rules, so that 500 copies take well under a second.
constexpr std::size_t LargeJobCopies = 150;
// Contact-point fit costs a pass over the placed boards for every free place it scores.
constexpr std::size_t ContactPointCopies = 80;
// After the fixed portfolio, reordering trials: at most this many, and fewer for large jobs so
// that the work (about copies squared per trial) stays near the budget.
constexpr std::size_t MaxSearchTrials = 400;
constexpr std::int64_t SearchBudget = 5'000'000;
// Where the heuristics leave copies out of a panel, a bounded depth-first search for a place for
// every copy: for jobs up to this many copies, trying this many partial placements.
constexpr std::size_t CornerSearchCopies = 24;
constexpr std::size_t CornerSearchNodes = 20'000;
constexpr std::uint64_t SearchSeed = 0x2545F4914F6CDD1DULL;

// SplitMix64, spelled out so that the search draws the same numbers on every machine.
class Sequence {
  public:
    std::size_t Below(std::size_t bound) {
        state_ += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return static_cast<std::size_t>((z ^ (z >> 31)) % bound);
    }

  private:
    std::uint64_t state_ = SearchSeed;
};

std::int64_t SquareRoot(__int128 value) {
    std::int64_t low = 0, high = Unbounded;
    while (low < high) {
        const std::int64_t middle = low + (high - low + 1) / 2;
        if (__int128{middle} * middle <= value)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

// The portfolio's order: the most copies placed, then the smallest box, then the lowest.
bool Better(const PackCandidate& a, const PackCandidate& b) {
    if (a.Placed != b.Placed)
        return a.Placed > b.Placed;
    const __int128 areaA = __int128{a.Width} * a.Height;
    const __int128 areaB = __int128{b.Width} * b.Height;
    if (areaA != areaB)
        return areaA < areaB;
    return a.Height < b.Height;
}

// A copy's orientation in a MaxRects run: left to the fit rule, or fixed.
enum class Turn : std::uint8_t { Free, AsIs, Turned };

// What a MaxRects run needs besides the job, so that the search can vary it.
struct Setup {
    std::vector<std::size_t> Order;
    std::int64_t BinWidth = 0;
    std::int64_t BinHeight = 0;
    FitRule Rule = FitRule::BestShortSide;
    std::vector<Turn> Turns;  // by item; empty: all free
};

class Packer {
  public:
    Packer(const std::vector<PackItem>& items, const PackSettings& settings);
    PackCandidate Run();

  private:
    std::int64_t BoardWidth(std::size_t item, bool turned) const {
        return turned ? items_[item].Height : items_[item].Width;
    }
    std::int64_t BoardHeight(std::size_t item, bool turned) const {
        return turned ? items_[item].Width : items_[item].Height;
    }
    void Measure(PackCandidate& candidate) const {
        detail::Measure(items_, settings_.Margin, candidate);
    }
    void Consider(PackCandidate&& candidate);
    void Consider(Setup setup);
    PackCandidate RunMaxRects(const Setup& setup) const;
    PackCandidate RunColumns(bool turned) const;
    std::vector<std::pair<std::int64_t, std::int64_t>> Bins() const;
    std::vector<std::int64_t> StripWidths() const;
    std::vector<std::vector<std::size_t>> Orders() const;
    std::vector<FitRule> Rules() const;
    void TryEveryOrder();
    void Search();
    void SearchCorners();

    const std::vector<PackItem>& items_;
    const PackSettings& settings_;
    std::optional<std::int64_t> innerWidth_;  // the panel less its margins
    std::optional<std::int64_t> innerHeight_;
    std::vector<PackShape> shapes_;
    std::optional<PackCandidate> best_;
    std::optional<std::pair<PackCandidate, Setup>>
        bestRun_;  // the best MaxRects run, for the search
};

Packer::Packer(const std::vector<PackItem>& items, const PackSettings& settings)
    : items_(items), settings_(settings) {
    const std::int64_t margins = 2 * settings.Margin;
    if (settings.PanelWidth)
        innerWidth_ = *settings.PanelWidth - margins;
    if (settings.PanelHeight)
        innerHeight_ = *settings.PanelHeight - margins;
    for (const PackItem& item : items)
        shapes_.push_back(GrownShape(item, settings));
}

void Packer::Consider(PackCandidate&& candidate) {
    if (!best_ || Better(candidate, *best_))
        best_ = std::move(candidate);
}

void Packer::Consider(Setup setup) {
    PackCandidate candidate = RunMaxRects(setup);
    if (!bestRun_ || Better(candidate, bestRun_->first))
        bestRun_.emplace(candidate, std::move(setup));
    Consider(std::move(candidate));
}

PackCandidate Packer::RunMaxRects(const Setup& setup) const {
    MaxRectsBin bin(setup.BinWidth, setup.BinHeight);
    PackCandidate candidate;
    candidate.Copies.resize(items_.size());
    for (std::size_t item = 0; item < items_.size(); ++item)
        candidate.Copies[item].Item = item;
    for (const std::size_t item : setup.Order) {
        PackShape shape = shapes_[item];
        const Turn turn = setup.Turns.empty() ? Turn::Free : setup.Turns[item];
        const bool turnedFirst = shape.MayTurn && turn == Turn::Turned;
        if (turnedFirst) {
            std::swap(shape.Width, shape.TurnedWidth);
            std::swap(shape.Height, shape.TurnedHeight);
        }
        if (turn != Turn::Free)
            shape.MayTurn = false;
        const auto place = bin.Find(shape, setup.Rule);
        if (!place)
            continue;
        bin.Occupy(place->Rect);
        PackedCopy& copy = candidate.Copies[item];
        copy.Placed = true;
        copy.X = place->Rect.X + settings_.Margin;
        copy.Y = place->Rect.Y + settings_.Margin;
        copy.Turned = place->Turned || turnedFirst;
    }
    Measure(candidate);
    return candidate;
}

// The column rule of ColumnPlacement in layout units, with the panel's height as its limit;
// boards it puts outside the panel are left out.
PackCandidate Packer::RunColumns(bool turned) const {
    PackCandidate candidate;
    std::int64_t columnX = 0, columnY = 0, columnWidth = 0;
    for (std::size_t item = 0; item < items_.size(); ++item) {
        PackedCopy& copy = candidate.Copies.emplace_back();
        copy.Item = item;
        const std::int64_t width = BoardWidth(item, turned);
        const std::int64_t height = BoardHeight(item, turned);
        if (innerHeight_ && CappedSum(columnY, height) > *innerHeight_) {
            if (columnWidth == 0)
                continue;
            columnX = CappedSum(columnX, CappedSum(settings_.HorizontalGap, columnWidth));
            columnY = 0;
            columnWidth = 0;
        }
        copy.Placed = (!innerWidth_ || CappedSum(columnX, width) <= *innerWidth_) &&
                      (!innerHeight_ || CappedSum(columnY, height) <= *innerHeight_);
        if (copy.Placed) {
            copy.X = columnX + settings_.Margin;
            copy.Y = columnY + settings_.Margin;
            copy.Turned = turned;
        }
        columnY = CappedSum(columnY, CappedSum(height, settings_.VerticalGap));
        columnWidth = std::max(columnWidth, width);
    }
    Measure(candidate);
    return candidate;
}

// The bins to pack into, in grown sizes: the panel, or strips of several widths where a side
// has no limit.
std::vector<std::pair<std::int64_t, std::int64_t>> Packer::Bins() const {
    const std::int64_t height =
        innerHeight_ ? CappedSum(*innerHeight_, settings_.VerticalGap) : Unbounded;
    if (innerWidth_)
        return {{CappedSum(*innerWidth_, settings_.HorizontalGap), height}};
    std::vector<std::pair<std::int64_t, std::int64_t>> bins;
    for (const std::int64_t width : StripWidths())
        bins.emplace_back(width, height);
    return bins;
}

// Widths near the side of a square of the boards' area, none narrower than the widest board
// (turned, where it may turn) or wider than all of them in a row; under a height limit the row
// too, which takes every board that fits the height.
std::vector<std::int64_t> Packer::StripWidths() const {
    std::int64_t narrowest = 0, row = 0;
    __int128 area = 0;
    for (const PackShape& shape : shapes_) {
        const std::int64_t width =
            shape.MayTurn ? std::min(shape.Width, shape.TurnedWidth) : shape.Width;
        narrowest = std::max(narrowest, width);
        row = CappedSum(row, std::max(shape.Width, shape.MayTurn ? shape.TurnedWidth : 0));
        area += __int128{shape.Width} * shape.Height;
    }
    const std::int64_t side = SquareRoot(area);
    std::vector<std::int64_t> widths;
    if (innerHeight_)
        widths.push_back(row);
    const std::vector<std::int64_t> percents =
        items_.size() > LargeJobCopies
            ? std::vector<std::int64_t>{100, 125, 150, 200}
            : std::vector<std::int64_t>{90, 100, 110, 125, 150, 175, 200, 250, 300};
    for (const std::int64_t percent : percents)
        widths.push_back(std::clamp(side / 100 * percent, narrowest, std::max(narrowest, row)));
    std::sort(widths.begin(), widths.end());
    widths.erase(std::unique(widths.begin(), widths.end()), widths.end());
    return widths;
}

// Job order and the usual "largest first" orders, ties kept in job order.
std::vector<std::vector<std::size_t>> Packer::Orders() const {
    std::vector<std::size_t> jobOrder(items_.size());
    for (std::size_t item = 0; item < items_.size(); ++item)
        jobOrder[item] = item;
    std::vector<std::vector<std::size_t>> orders = {jobOrder};
    auto add = [&](auto key) {
        std::vector<std::size_t> order = jobOrder;
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return key(b) < key(a); });
        orders.push_back(std::move(order));
    };
    auto sides = [&](std::size_t i) { return std::minmax(items_[i].Width, items_[i].Height); };
    add([&](std::size_t i) {
        return std::pair{__int128{items_[i].Width} * items_[i].Height, sides(i).second};
    });
    add([&](std::size_t i) { return std::pair{sides(i).second, sides(i).first}; });
    add([&](std::size_t i) { return std::pair{items_[i].Height, items_[i].Width}; });
    if (items_.size() > LargeJobCopies)
        return orders;
    add([&](std::size_t i) { return std::pair{sides(i).first, sides(i).second}; });
    add([&](std::size_t i) {
        return std::pair{sides(i).first + sides(i).second, sides(i).second};
    });
    add([&](std::size_t i) { return std::pair{items_[i].Width, items_[i].Height}; });
    return orders;
}

std::vector<FitRule> Packer::Rules() const {
    std::vector<FitRule> rules = {FitRule::BestShortSide, FitRule::BottomLeft, FitRule::BestArea};
    if (items_.size() > LargeJobCopies)
        return rules;
    rules.push_back(FitRule::BestLongSide);
    if (items_.size() <= ContactPointCopies)
        rules.push_back(FitRule::ContactPoint);
    return rules;
}

// Every distinct order of the boards (copies of one size are alike), for the tiniest jobs; with
// every fixed choice of turns too where that stays within a bound.
void Packer::TryEveryOrder() {
    // Orders of kinds, each kind's copies taken in job order: the same orders everywhere.
    std::map<std::pair<std::int64_t, std::int64_t>, std::vector<std::size_t>> copiesOfSize;
    for (std::size_t item = 0; item < items_.size(); ++item)
        copiesOfSize[{items_[item].Width, items_[item].Height}].push_back(item);
    std::vector<std::size_t> kinds;
    std::vector<const std::vector<std::size_t>*> copiesOfKind;
    for (const auto& [size, copies] : copiesOfSize) {
        kinds.insert(kinds.end(), copies.size(), copiesOfKind.size());
        copiesOfKind.push_back(&copies);
    }
    std::vector<std::vector<std::size_t>> orders;
    do {
        std::vector<std::size_t>& order = orders.emplace_back();
        std::vector<std::size_t> taken(copiesOfKind.size());
        for (const std::size_t kind : kinds)
            order.push_back((*copiesOfKind[kind])[taken[kind]++]);
    } while (std::next_permutation(kinds.begin(), kinds.end()));
    const std::size_t n = items_.size();
    const std::size_t turnChoices =
        settings_.AllowTurns && (orders.size() << n) <= ExhaustiveTurnRuns ? std::size_t{1} << n
                                                                           : 0;
    for (const auto& [width, height] : Bins()) {
        for (const auto& each : orders) {
            for (const FitRule rule : {FitRule::BottomLeft, FitRule::BestShortSide})
                Consider(Setup{each, width, height, rule, {}});
            for (std::size_t choice = 0; choice < turnChoices; ++choice) {
                std::vector<Turn> turns(n);
                for (std::size_t item = 0; item < n; ++item)
                    turns[item] = (choice >> item & 1) != 0 ? Turn::Turned : Turn::AsIs;
                Consider(Setup{each, width, height, FitRule::BottomLeft, std::move(turns)});
            }
        }
    }
}

// A walk from the best run so far: move a board that did not fit forward, or swap two boards,
// keeping the change unless the result gets worse.
void Packer::Search() {
    if (!bestRun_ || items_.size() < 2)
        return;
    const std::size_t n = items_.size();
    const auto budgetTrials =
        static_cast<std::size_t>(SearchBudget / static_cast<std::int64_t>(n * n));
    const std::size_t trials = std::min(MaxSearchTrials, budgetTrials);
    const std::vector<FitRule> rules = Rules();
    auto [current, setup] = *bestRun_;
    Sequence random;
    std::vector<std::size_t> unplaced;
    for (std::size_t trial = 0; trial < trials; ++trial) {
        Setup next = setup;
        std::vector<std::size_t>& order = next.Order;
        unplaced.clear();
        for (std::size_t at = 0; at < n; ++at) {
            if (!current.Copies[order[at]].Placed)
                unplaced.push_back(at);
        }
        if (!unplaced.empty() && random.Below(2) == 0) {
            const std::size_t from = unplaced[random.Below(unplaced.size())];
            const std::size_t to = random.Below(from + 1);
            std::rotate(order.begin() + static_cast<std::ptrdiff_t>(to),
                        order.begin() + static_cast<std::ptrdiff_t>(from),
                        order.begin() + static_cast<std::ptrdiff_t>(from + 1));
        } else {
            std::swap(order[random.Below(n)], order[random.Below(n)]);
        }
        if (random.Below(8) == 0)
            next.Rule = rules[random.Below(rules.size())];
        if (settings_.AllowTurns && random.Below(3) == 0) {
            next.Turns.resize(n, Turn::Free);
            next.Turns[random.Below(n)] = static_cast<Turn>(random.Below(3));
        }
        PackCandidate candidate = RunMaxRects(next);
        if (!Better(current, candidate)) {
            current = candidate;
            setup = next;
        }
        Consider(std::move(candidate));
    }
}

void Packer::SearchCorners() {
    const std::size_t n = items_.size();
    if (best_->Placed == n || n > CornerSearchCopies || !innerWidth_ || !innerHeight_)
        return;
    const auto [width, height] = Bins().front();
    const auto places = SearchPlacesForAll(shapes_, width, height, CornerSearchNodes);
    if (!places)
        return;
    PackCandidate candidate;
    for (std::size_t item = 0; item < n; ++item) {
        const SearchedPlace& place = (*places)[item];
        candidate.Copies.push_back({item, true, place.Rect.X + settings_.Margin,
                                    place.Rect.Y + settings_.Margin, place.Turned, false});
    }
    Measure(candidate);
    Consider(std::move(candidate));
}

PackCandidate Packer::Run() {
    Consider(RunColumns(false));
    if (settings_.AllowTurns)
        Consider(RunColumns(true));
    for (const auto& [width, height] : Bins()) {
        for (const auto& order : Orders()) {
            for (const FitRule rule : Rules())
                Consider(Setup{order, width, height, rule, {}});
        }
    }
    if (items_.size() <= ExhaustiveCopies)
        TryEveryOrder();
    else
        Search();
    SearchCorners();
    return std::move(*best_);
}

}  // namespace

PackShape GrownShape(const PackItem& item, const PackSettings& settings) {
    return {CappedSum(item.Width, settings.HorizontalGap),
            CappedSum(item.Height, settings.VerticalGap),
            CappedSum(item.Height, settings.HorizontalGap),
            CappedSum(item.Width, settings.VerticalGap), settings.AllowTurns};
}

std::pair<std::int64_t, std::int64_t> GrownPanel(const PackSettings& settings) {
    return {CappedSum(settings.PanelWidth.value() - 2 * settings.Margin, settings.HorizontalGap),
            CappedSum(settings.PanelHeight.value() - 2 * settings.Margin, settings.VerticalGap)};
}

void Measure(const std::vector<PackItem>& items, std::int64_t margin, PackCandidate& candidate) {
    candidate.Placed = 0;
    candidate.Width = 0;
    candidate.Height = 0;
    for (const PackedCopy& copy : candidate.Copies) {
        if (!copy.Placed)
            continue;
        const PackItem& item = items[copy.Item];
        ++candidate.Placed;
        candidate.Width =
            std::max(candidate.Width, copy.X - margin + (copy.Turned ? item.Height : item.Width));
        candidate.Height =
            std::max(candidate.Height, copy.Y - margin + (copy.Turned ? item.Width : item.Height));
    }
}

PackCandidate BestPlacement(const std::vector<PackItem>& items, const PackSettings& settings) {
    return Packer(items, settings).Run();
}

}  // namespace zb::detail
