#include "pack/PackSearch.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace zb::detail {
namespace {

// Copies of one size are alike: the search places kinds, not copies.
struct Kind {
    PackShape Shape;
    std::vector<std::size_t> Items;  // shape indices
    std::size_t Left = 0;
};

struct Move {
    std::int64_t Leftover = 0;  // the shorter leftover side of the free rectangle
    std::size_t Free = 0;
    bool Turned = false;
    std::size_t Kind = 0;
};

class CornerSearch {
  public:
    CornerSearch(std::vector<Kind> kinds, bool broad, std::size_t nodeLimit)
        : kinds_(std::move(kinds)), broad_(broad), nodesLeft_(nodeLimit) {}

    bool Run(const MaxRectsBin& bin, std::size_t copiesLeft) {
        if (copiesLeft == 0)
            return true;
        // Kinds are sorted largest first, and the largest left goes first; in a broad search the
        // smaller ones are tried after it, for packings where a small board holds up a large one.
        std::vector<Move> moves;
        const auto& free = bin.FreeRects();
        for (std::size_t kind = 0; kind < kinds_.size(); ++kind) {
            if (kinds_[kind].Left == 0)
                continue;
            if (!broad_ && !moves.empty())
                break;
            const std::size_t first = moves.size();
            const PackShape& shape = kinds_[kind].Shape;
            for (std::size_t at = 0; at < free.size(); ++at) {
                auto consider = [&](std::int64_t w, std::int64_t h, bool turned) {
                    if (w <= free[at].Width && h <= free[at].Height)
                        moves.push_back(
                            {std::min(free[at].Width - w, free[at].Height - h), at, turned, kind});
                };
                consider(shape.Width, shape.Height, false);
                if (shape.MayTurn && shape.TurnedWidth != shape.Width)
                    consider(shape.TurnedWidth, shape.TurnedHeight, true);
            }
            std::stable_sort(moves.begin() + static_cast<std::ptrdiff_t>(first), moves.end(),
                             [](const Move& a, const Move& b) { return a.Leftover < b.Leftover; });
        }
        for (const Move& move : moves) {
            if (nodesLeft_ == 0)
                return false;
            --nodesLeft_;
            const std::size_t kind = move.Kind;
            const PackShape& shape = kinds_[kind].Shape;
            const PackRect& corner = free[move.Free];
            const PackRect rect{corner.X, corner.Y, move.Turned ? shape.TurnedWidth : shape.Width,
                                move.Turned ? shape.TurnedHeight : shape.Height};
            MaxRectsBin next = bin;
            next.Occupy(rect);
            --kinds_[kind].Left;
            if (EveryKindFits(next) && Run(next, copiesLeft - 1)) {
                places_.push_back({kind, {rect, move.Turned}});
                return true;
            }
            ++kinds_[kind].Left;
        }
        return false;
    }

    // The places found, by shape index.
    std::vector<SearchedPlace> Places(std::size_t shapeCount) const {
        std::vector<SearchedPlace> places(shapeCount);
        std::vector<std::size_t> used(kinds_.size());
        for (const auto& [kind, place] : places_)
            places[kinds_[kind].Items[used[kind]++]] = place;
        return places;
    }

  private:
    // A kind with copies left that fits nowhere makes the branch hopeless.
    bool EveryKindFits(const MaxRectsBin& bin) const {
        for (const Kind& kind : kinds_) {
            if (kind.Left > 0 && !bin.Find(kind.Shape, FitRule::BottomLeft))
                return false;
        }
        return true;
    }

    std::vector<Kind> kinds_;
    bool broad_;
    std::size_t nodesLeft_;
    std::vector<std::pair<std::size_t, SearchedPlace>> places_;
};

}  // namespace

std::optional<std::vector<SearchedPlace>> SearchPlacesForAll(const std::vector<PackShape>& shapes,
                                                             std::int64_t binWidth,
                                                             std::int64_t binHeight,
                                                             std::size_t nodeLimit) {
    using Key = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t, bool>;
    std::map<Key, std::size_t> kindOf;
    std::vector<Kind> kinds;
    for (std::size_t item = 0; item < shapes.size(); ++item) {
        const PackShape& s = shapes[item];
        const Key key{s.Width, s.Height, s.TurnedWidth, s.TurnedHeight, s.MayTurn};
        const auto [at, added] = kindOf.emplace(key, kinds.size());
        if (added)
            kinds.push_back({s, {}, 0});
        kinds[at->second].Items.push_back(item);
        ++kinds[at->second].Left;
    }
    // Largest first by area, by the longer side and by the shorter side, then by area again in
    // a broad search: each its own search.
    auto area = [](const PackShape& s) { return __int128{s.Width} * s.Height; };
    auto longer = [](const PackShape& s) { return __int128{std::max(s.Width, s.Height)}; };
    auto shorter = [](const PackShape& s) { return __int128{std::min(s.Width, s.Height)}; };
    const std::pair<__int128 (*)(const PackShape&), bool> searches[] = {
        {+area, false}, {+longer, false}, {+shorter, false}, {+area, true}};
    for (const auto& entry : searches) {
        // Named apart: a lambda may not capture a structured binding before C++20 in clang 14.
        const auto size = entry.first;
        const bool broad = entry.second;
        std::vector<Kind> sorted = kinds;
        std::stable_sort(sorted.begin(), sorted.end(), [&](const Kind& a, const Kind& b) {
            return size(a.Shape) > size(b.Shape);
        });
        CornerSearch search(std::move(sorted), broad, nodeLimit);
        if (search.Run(MaxRectsBin(binWidth, binHeight), shapes.size()))
            return search.Places(shapes.size());
    }
    return std::nullopt;
}

}  // namespace zb::detail
