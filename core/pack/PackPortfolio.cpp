#include "pack/PackPortfolio.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "pack/MaxRects.h"
#include "pack/PackSearch.h"
#include "pack/PackSetups.h"

namespace zb::detail {
namespace {

// Jobs of at most this many copies try every distinct order of their boards.
constexpr std::size_t ExhaustiveCopies = 6;
constexpr std::size_t ExhaustiveTurnRuns = 8000;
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

// Whether the box's longer side is at most twice its shorter one.
bool Compact(Size box) {
    const Length longer = std::max(box.Width, box.Height);
    const Length shorter = std::min(box.Width, box.Height);
    return __int128{longer} <= __int128{shorter} * 2;
}

// Whether a's box is nearer a square than b's: its sides' ratio the smaller.
bool Squarer(Size a, Size b) {
    const auto [aShort, aLong] = std::minmax(a.Width, a.Height);
    const auto [bShort, bLong] = std::minmax(b.Width, b.Height);
    return __int128{aLong} * bShort < __int128{bLong} * aShort;
}

// The portfolio's order: the most copies placed; where no panel side is given, a box at most
// twice as long as it is wide, else the squarest, since a strip of boards is no panel anyone
// can make; then the smallest box, then the lowest.
bool Better(const PackCandidate& a, const PackCandidate& b, bool compact) {
    if (a.Placed != b.Placed)
        return a.Placed > b.Placed;
    if (compact) {
        const bool compactA = Compact(a.Extent);
        const bool compactB = Compact(b.Extent);
        if (compactA != compactB)
            return compactA;
        if (!compactA && Squarer(a.Extent, b.Extent) != Squarer(b.Extent, a.Extent))
            return Squarer(a.Extent, b.Extent);
    }
    const __int128 areaA = __int128{a.Extent.Width} * a.Extent.Height;
    const __int128 areaB = __int128{b.Extent.Width} * b.Extent.Height;
    if (areaA != areaB)
        return areaA < areaB;
    return a.Extent.Height < b.Extent.Height;
}

// A step of the search from a setup: move a copy that did not fit forward, or swap two copies;
// now and then another fit rule or a fixed turn for one copy.
Setup Varied(Setup setup, const PackCandidate& result, const std::vector<FitRule>& rules,
             bool allowTurns, Sequence& random) {
    std::vector<std::size_t>& order = setup.Order;
    const std::size_t n = order.size();
    std::vector<std::size_t> unplaced;
    for (std::size_t at = 0; at < n; ++at) {
        if (!result.Copies[order[at]].Placed)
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
        setup.Rule = rules[random.Below(rules.size())];
    if (allowTurns && random.Below(3) == 0) {
        setup.Turns.resize(n, Turn::Free);
        setup.Turns[random.Below(n)] = static_cast<Turn>(random.Below(3));
    }
    return setup;
}

// Runs the portfolio and keeps the best of it.
class Packer {
  public:
    Packer(const std::vector<PackItem>& items, const PackSettings& settings)
        : items_(items),
          settings_(settings),
          compact_(!settings.PanelWidth && !settings.PanelHeight) {
        for (const PackItem& item : items)
            shapes_.push_back(GrownShape(item, settings));
    }
    PackCandidate Run();

  private:
    PackCandidate RunMaxRects(const Setup& setup) const {
        return detail::RunMaxRects(items_, shapes_, settings_.Margin, setup);
    }
    void Consider(PackCandidate&& candidate);
    void Consider(Setup setup);
    void TryEveryOrder();
    void Search();
    void SearchCorners();

    const std::vector<PackItem>& items_;
    const PackSettings& settings_;
    const bool compact_;  // no panel side given: the packer chooses the panel's shape
    std::vector<PackShape> shapes_;
    std::optional<PackCandidate> best_;
    // The best MaxRects run and its setup, where the search starts.
    std::optional<std::pair<PackCandidate, Setup>> bestRun_;
};

void Packer::Consider(PackCandidate&& candidate) {
    if (!best_ || Better(candidate, *best_, compact_))
        best_ = std::move(candidate);
}

void Packer::Consider(Setup setup) {
    PackCandidate candidate = RunMaxRects(setup);
    if (!bestRun_ || Better(candidate, bestRun_->first, compact_))
        bestRun_.emplace(candidate, std::move(setup));
    Consider(std::move(candidate));
}

// Every distinct order of the boards, for the tiniest jobs; with every fixed choice of turns too
// where that stays within a bound.
void Packer::TryEveryOrder() {
    const std::vector<std::vector<std::size_t>> orders = DistinctOrders(items_);
    const std::size_t n = items_.size();
    const std::size_t turnChoices =
        settings_.AllowTurns && (orders.size() << n) <= ExhaustiveTurnRuns ? std::size_t{1} << n
                                                                           : 0;
    for (const Size bin : Bins(shapes_, settings_)) {
        for (const auto& each : orders) {
            for (const FitRule rule : {FitRule::BottomLeft, FitRule::BestShortSide})
                Consider(Setup{each, bin, rule, {}});
            for (std::size_t choice = 0; choice < turnChoices; ++choice) {
                std::vector<Turn> turns(n);
                for (std::size_t item = 0; item < n; ++item)
                    turns[item] = (choice >> item & 1) != 0 ? Turn::Turned : Turn::AsIs;
                Consider(Setup{each, bin, FitRule::BottomLeft, std::move(turns)});
            }
        }
    }
}

// A walk from the best run so far, keeping each step unless the result gets worse.
void Packer::Search() {
    if (!bestRun_ || items_.size() < 2)
        return;
    const std::size_t n = items_.size();
    const auto budgetTrials =
        static_cast<std::size_t>(SearchBudget / static_cast<std::int64_t>(n * n));
    const std::size_t trials = std::min(MaxSearchTrials, budgetTrials);
    const std::vector<FitRule> rules = Rules(n);
    auto [current, setup] = *bestRun_;
    Sequence random;
    for (std::size_t trial = 0; trial < trials; ++trial) {
        Setup next = Varied(setup, current, rules, settings_.AllowTurns, random);
        PackCandidate candidate = RunMaxRects(next);
        if (!Better(current, candidate, compact_)) {
            current = candidate;
            setup = std::move(next);
        }
        Consider(std::move(candidate));
    }
}

void Packer::SearchCorners() {
    const std::size_t n = items_.size();
    if (best_->Placed == n || n > CornerSearchCopies || !settings_.PanelWidth ||
        !settings_.PanelHeight)
        return;
    const Size bin = GrownPanel(settings_);
    const auto places = SearchPlacesForAll(shapes_, bin.Width, bin.Height, CornerSearchNodes);
    if (!places)
        return;
    PackCandidate candidate;
    const Point margin{settings_.Margin, settings_.Margin};
    for (std::size_t item = 0; item < n; ++item) {
        const SearchedPlace& place = (*places)[item];
        candidate.Copies.push_back(
            {item, true, Point{place.Rect.X, place.Rect.Y} + margin, place.Turned, false});
    }
    Measure(items_, settings_.Margin, candidate);
    Consider(std::move(candidate));
}

PackCandidate Packer::Run() {
    Consider(RunColumns(items_, settings_, false));
    if (settings_.AllowTurns)
        Consider(RunColumns(items_, settings_, true));
    const std::vector<std::vector<std::size_t>> orders = Orders(items_);
    const std::vector<FitRule> rules = Rules(items_.size());
    for (const Size bin : Bins(shapes_, settings_)) {
        for (const auto& order : orders) {
            for (const FitRule rule : rules)
                Consider(Setup{order, bin, rule, {}});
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

PackCandidate BestPlacement(const std::vector<PackItem>& items, const PackSettings& settings) {
    return Packer(items, settings).Run();
}

}  // namespace zb::detail
