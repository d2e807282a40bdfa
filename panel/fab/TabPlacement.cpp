#include "panel/fab/TabPlacement.h"

#include <algorithm>
#include <cmath>

#include "panel/fab/TabSides.h"

namespace zb::detail {

namespace {

constexpr Length SampleStep = Millimetres(1) / 4;
// Kept between a tab and the end of the side it stands on, where corners are often rounded.
constexpr Length CornerClearance = Millimetres(1) / 2;
// A tab reaches this far into what it joins, so that the union closes over the seam.
constexpr Length TabOverlap = 10000;

// A board's side facing a target across a gap, and the stretch along it where tabs may stand.
struct Facing {
    std::size_t Board = 0;
    SideOf Side = SideOf::Right;
    Target Own;
    Target Other;
    Length From = 0;  // of the tabs' centres, along the side
    Length To = 0;
};

// A stretch of centres where a tab fits.
struct Run {
    std::size_t Facing = 0;
    Length From = 0;
    Length To = 0;
};

// A tab chosen: across the gap of a facing, at a centre along it.
struct Chosen {
    std::size_t Facing = 0;
    Length Centre = 0;
};

class Placer {
  public:
    Placer(const std::vector<TabBoard>& boards, const std::vector<Box>& frame,
           const FabSettings& settings, Length routedGap)
        : boards_(boards),
          frame_(frame),
          settings_(settings),
          // The slot between two tabs of a side is routed too.
          apart_(settings.TabWidth + routedGap) {}

    PlacedTabs Place() {
        FindFacings();
        // Facing by facing, each seeing the tabs placed before it, so that two tabs on one side
        // of a board never run into one.
        for (std::size_t f = 0; f < facings_.size(); ++f) {
            for (const Run& run : FindRuns(f)) {
                const std::size_t count = std::min(FirstCount(run), MostTabs(run));
                for (std::size_t k = 0; k < count; ++k)
                    chosen_.push_back({f, CentreOf(run, count, k)});
            }
        }
        HoldEveryBoard();
        PlacedTabs placed;
        for (const Chosen& tab : chosen_)
            AddTab(facings_[tab.Facing], tab.Centre, placed);
        return placed;
    }

  private:
    Target BoardTarget(std::size_t b) const {
        return {&boards_[b].Bounds, &boards_[b].Rings, b};
    }

    void FindFacings() {
        const Length half = settings_.TabWidth / 2 + CornerClearance;
        for (std::size_t b = 0; b < boards_.size(); ++b) {
            for (const SideOf side : AllSides) {
                const auto consider = [&](const Target& other) {
                    const SideGeometry g = GeometryOf(side);
                    const Length across = g.Out * (Face(*other.Bounds, Opposite(side)) -
                                                   Face(boards_[b].Bounds, side));
                    if (across <= 0 || across > MaxTabReach)
                        return;
                    const auto [ownLo, ownHi] = AlongRange(boards_[b].Bounds, g.AcrossX);
                    const auto [otherLo, otherHi] = AlongRange(*other.Bounds, g.AcrossX);
                    const Length from = std::max(ownLo, otherLo) + half;
                    const Length to = std::min(ownHi, otherHi) - half;
                    if (from <= to)
                        facings_.push_back({b, side, BoardTarget(b), other, from, to});
                };
                // A pair of boards is taken once, from the one to the left or below.
                if (side == SideOf::Right || side == SideOf::Top) {
                    for (std::size_t o = 0; o < boards_.size(); ++o)
                        if (o != b)
                            consider(BoardTarget(o));
                }
                for (const Box& piece : frame_)
                    consider({&piece, nullptr, std::nullopt});
            }
        }
    }

    // The tab across the gap, without what reaches into the two it joins.
    Box GapPart(const Facing& facing, Length centre) const {
        const SideGeometry g = GeometryOf(facing.Side);
        const Length own = Face(*facing.Own.Bounds, facing.Side);
        const Length other = Face(*facing.Other.Bounds, Opposite(facing.Side));
        Box box;
        box.Include(PointAt(own, centre - settings_.TabWidth / 2, g.AcrossX));
        box.Include(PointAt(other, centre + settings_.TabWidth / 2, g.AcrossX));
        return box;
    }

    bool Fits(const Facing& facing, Length centre) const {
        const Length half = settings_.TabWidth / 2;
        for (const Length t : {centre - half, centre, centre + half}) {
            if (!Depth(facing.Own, facing.Side, t, MaxTabReach) ||
                !Depth(facing.Other, Opposite(facing.Side), t, MaxTabReach))
                return false;
        }
        const Box gap = GapPart(facing, centre);
        for (std::size_t b = 0; b < boards_.size(); ++b) {
            if (b != facing.Board && facing.Other.Board != b && Overlap(gap, boards_[b].Bounds))
                return false;
        }
        for (const Box& piece : frame_) {
            if (&piece != facing.Other.Bounds && Overlap(gap, piece))
                return false;
        }
        return !Crowded(facing, centre);
    }

    // Too near a tab already on the same side of either board.
    bool Crowded(const Facing& facing, Length centre) const {
        const auto meets = [](const Facing& a, std::size_t board, SideOf side) {
            return (a.Board == board && a.Side == side) ||
                   (a.Other.Board == board && Opposite(a.Side) == side);
        };
        for (const Chosen& tab : chosen_) {
            const Facing& placed = facings_[tab.Facing];
            const bool shared =
                meets(placed, facing.Board, facing.Side) ||
                (facing.Other.Board && meets(placed, *facing.Other.Board, Opposite(facing.Side)));
            if (shared && std::abs(tab.Centre - centre) < apart_)
                return true;
        }
        return false;
    }

    std::vector<Run> FindRuns(std::size_t f) const {
        const Facing& facing = facings_[f];
        std::vector<Run> runs;
        std::optional<Run> open;
        for (Length centre = facing.From;; centre = std::min(centre + SampleStep, facing.To)) {
            if (Fits(facing, centre)) {
                if (!open)
                    open = Run{f, centre, centre};
                open->To = centre;
            } else if (open) {
                runs.push_back(*std::exchange(open, std::nullopt));
            }
            if (centre == facing.To)
                break;
        }
        if (open)
            runs.push_back(*open);
        return runs;
    }

    static std::size_t FirstCount(const Run& run) {
        const Length length = run.To - run.From;
        return std::max<std::size_t>(
            1, static_cast<std::size_t>((length + MaxTabSpacing - 1) / MaxTabSpacing));
    }

    std::size_t MostTabs(const Run& run) const {
        return 1 + static_cast<std::size_t>((run.To - run.From) /
                                            apart_);
    }

    std::size_t TabsOf(std::size_t board) const {
        return static_cast<std::size_t>(std::count_if(
            chosen_.begin(), chosen_.end(), [&](const Chosen& tab) {
                const Facing& facing = facings_[tab.Facing];
                return facing.Board == board || facing.Other.Board == board;
            }));
    }

    // A board with fewer than two tabs gets one more where one still fits on any of its sides;
    // failing that, a side's tabs are spread again, one more of them, as far apart as it takes.
    void HoldEveryBoard() {
        for (std::size_t b = 0; b < boards_.size(); ++b) {
            while (TabsOf(b) < 2) {
                if (!AddWhereFree(b) && !SpreadAgain(b)) {
                    throw FabError("The board " + boards_[b].Name +
                                   " cannot be held by two tabs: its sides do not face a "
                                   "neighbour or the frame within 10 mm with room for two");
                }
            }
        }
    }

    bool Faces(std::size_t f, std::size_t board) const {
        return facings_[f].Board == board || facings_[f].Other.Board == board;
    }

    bool AddWhereFree(std::size_t board) {
        std::optional<Run> longest;
        for (std::size_t f = 0; f < facings_.size(); ++f) {
            if (!Faces(f, board))
                continue;
            for (const Run& run : FindRuns(f))
                if (!longest || run.To - run.From > longest->To - longest->From)
                    longest = run;
        }
        if (longest)
            chosen_.push_back({longest->Facing, CentreOf(*longest, 1, 0)});
        return longest.has_value();
    }

    bool SpreadAgain(std::size_t board) {
        for (std::size_t f = 0; f < facings_.size(); ++f) {
            if (!Faces(f, board))
                continue;
            const std::vector<Chosen> before = chosen_;
            const auto own = std::remove_if(chosen_.begin(), chosen_.end(),
                                            [&](const Chosen& tab) { return tab.Facing == f; });
            const std::size_t count = static_cast<std::size_t>(chosen_.end() - own) + 1;
            chosen_.erase(own, chosen_.end());
            for (const Run& run : FindRuns(f)) {
                if (MostTabs(run) < count)
                    continue;
                // From one end of the stretch to the other.
                for (std::size_t k = 0; k < count; ++k)
                    chosen_.push_back(
                        {f, run.From + (run.To - run.From) * static_cast<Length>(k) /
                                           static_cast<Length>(count - 1)});
                return true;
            }
            chosen_ = before;
        }
        return false;
    }

    // Spread evenly over the stretch, on the samples that were found to fit.
    static Length CentreOf(const Run& run, std::size_t count, std::size_t k) {
        const Length length = run.To - run.From;
        const Length exact =
            run.From + length * static_cast<Length>(2 * k + 1) / static_cast<Length>(2 * count);
        const Length snapped =
            run.From + (exact - run.From + SampleStep / 2) / SampleStep * SampleStep;
        return std::min(snapped, run.To);
    }

    void AddTab(const Facing& facing, Length centre, PlacedTabs& placed) const {
        const SideGeometry g = GeometryOf(facing.Side);
        const SideOf otherSide = Opposite(facing.Side);
        const Length half = settings_.TabWidth / 2;
        // The deepest edge under the tab, so that no sliver of gap is left beside it.
        Length own = 0;
        Length other = 0;
        for (Length t = centre - half;; t = std::min(t + SampleStep, centre + half)) {
            own = std::max(own, Depth(facing.Own, facing.Side, t, MaxTabReach).value_or(0));
            other = std::max(other, Depth(facing.Other, otherSide, t, MaxTabReach).value_or(0));
            if (t == centre + half)
                break;
        }
        const Length ownFace = Face(*facing.Own.Bounds, facing.Side);
        const Length otherFace = Face(*facing.Other.Bounds, otherSide);
        Box shape;
        shape.Include(PointAt(ownFace - g.Out * (own + TabOverlap), centre - half, g.AcrossX));
        shape.Include(PointAt(otherFace + g.Out * (other + TabOverlap), centre + half, g.AcrossX));
        const std::size_t tab = placed.Tabs.size();
        placed.Tabs.push_back({facing.Board, facing.Other.Board, shape});
        if (!settings_.Bites)
            return;
        AddBites(facing.Own, facing.Side, centre, tab, placed);
        if (facing.Other.Board)
            AddBites(facing.Other, otherSide, centre, tab, placed);
    }

    // A row of holes across the tab, each on the board's edge where the tab meets it.
    void AddBites(const Target& board, SideOf side, Length centre, std::size_t tab,
                  PlacedTabs& placed) const {
        const MouseBites& bites = *settings_.Bites;
        const SideGeometry g = GeometryOf(side);
        const Length face = Face(*board.Bounds, side);
        const Length holes = (settings_.TabWidth - bites.Drill) / bites.Pitch + 1;
        for (Length k = 0; k < holes; ++k) {
            const Length t = centre + (2 * k - (holes - 1)) * bites.Pitch / 2;
            if (const auto depth = Depth(board, side, t, MaxTabReach)) {
                placed.Bites.push_back(
                    {PointAt(face - g.Out * *depth, t, g.AcrossX), bites.Drill, board.Board, tab});
            }
        }
    }

    const std::vector<TabBoard>& boards_;
    const std::vector<Box>& frame_;
    const FabSettings& settings_;
    std::vector<Facing> facings_;
    const Length apart_;  // between the centres of two tabs of a side
    std::vector<Chosen> chosen_;
};

}  // namespace

PlacedTabs PlaceTabs(const std::vector<TabBoard>& boards, const std::vector<Box>& frame,
                     const FabSettings& settings, Length routedGap) {
    return Placer(boards, frame, settings, routedGap).Place();
}

}  // namespace zb::detail
