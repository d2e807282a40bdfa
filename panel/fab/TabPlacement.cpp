#include "panel/fab/TabPlacement.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

#include "geometry/LengthText.h"
#include "panel/fab/BoardNeighbours.h"
#include "panel/fab/BoardShapes.h"
#include "panel/fab/TabSides.h"

namespace zb::detail {

namespace {

constexpr Length SampleStep = Millimetres(1) / 4;
// Kept between a tab and the end of the side it stands on, where corners are often rounded.
constexpr Length CornerClearance = Millimetres(1) / 2;
// A tab reaches this far into what it joins, so that the union closes over the seam.
constexpr Length TabOverlap = 10000;
// What the edge checks forgive: rounding of flattened arcs.
constexpr Length EdgeSlack = MeasuredArcTolerance;
// The steepest edge a tab stands on, against its side: a corner of the routed gap beside the tab
// is never sharper than this.
constexpr double SteepestEdge = 1.0;  // tan 45 degrees

std::string SideName(SideOf side) {
    switch (side) {
        case SideOf::Left:
            return "left";
        case SideOf::Right:
            return "right";
        case SideOf::Bottom:
            return "bottom";
        case SideOf::Top:
            break;
    }
    return "top";
}

// The depth of an edge at its deepest.
Length Deepest(const std::vector<EdgePoint>& edge) {
    Length deepest = 0;
    for (const EdgePoint& p : edge)
        deepest = std::max(deepest, p.Depth);
    return deepest;
}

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

std::vector<Box> BoxesOf(const std::vector<TabBoard>& boards) {
    std::vector<Box> boxes;
    for (const TabBoard& board : boards)
        boxes.push_back(board.Bounds);
    return boxes;
}

std::vector<OutlineIndex> OutlinesOf(const std::vector<TabBoard>& boards) {
    std::vector<OutlineIndex> outlines;
    outlines.reserve(boards.size());
    for (const TabBoard& board : boards)
        outlines.emplace_back(board.Rings);
    return outlines;
}

class Placer {
  public:
    Placer(const std::vector<TabBoard>& boards, const std::vector<Box>& frame,
           const FabSettings& settings, Length routedGap)
        : boards_(boards),
          frame_(frame),
          settings_(settings),
          gap_(routedGap),
          // The slot between two tabs of a side is routed too.
          apart_(settings.TabWidth + routedGap),
          neighbours_(BoxesOf(boards), MaxTabReach),
          outlines_(OutlinesOf(boards)),
          shapes_(ShapeNumbers(boards)) {}

    PlacedTabs Place() {
        FindFacings();
        // Facing by facing, each seeing the tabs placed before it, so that two tabs on one side
        // of a board never run into one.
        for (std::size_t f = 0; f < facings_.size(); ++f) {
            for (const Run& run : FindRuns(f, false)) {
                const std::size_t count = std::min(FirstCount(run), MostTabs(run));
                for (std::size_t k = 0; k < count; ++k)
                    Slide(run, CentreOf(run, count, k));
            }
        }
        HoldEveryBoard();
        PlacedTabs placed;
        for (const Chosen& tab : chosen_)
            AddTab(facings_[tab.Facing], tab.Centre, placed);
        placed.Moved = std::move(moved_);
        return placed;
    }

  private:
    Target BoardTarget(std::size_t b) const {
        return {&boards_[b].Bounds, &boards_[b].Rings, b, &outlines_[b]};
    }

    void FindFacings() {
        const Length half = settings_.TabWidth / 2 + CornerClearance;
        for (std::size_t b = 0; b < boards_.size(); ++b) {
            const Box& own = boards_[b].Bounds;
            const std::vector<std::size_t> near =
                neighbours_.Near({own.MinX - MaxTabReach, own.MinY - MaxTabReach,
                                  own.MaxX + MaxTabReach, own.MaxY + MaxTabReach});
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
                    for (const std::size_t o : near)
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

    // Whether the target's edge under a tab at `centre` takes it: met along the whole face
    // within reach, no notch under it, not steeper than SteepestEdge, and on either hand no edge
    // that comes back towards the gap within a router's width (a slot or a sharp wedge).
    // Copies of a board ask the same of their edges at the same places: asked once per shape.
    bool EdgeTakes(const Target& target, SideOf side, Length centre) const {
        if (!target.Board || !target.Rings)
            return EdgeTakesAt(target, side, centre);
        const Length from = AlongRange(*target.Bounds, GeometryOf(side).AcrossX).first;
        const auto key = std::tuple{shapes_[*target.Board], side, centre - from};
        const auto known = edgeTakes_.find(key);
        if (known != edgeTakes_.end())
            return known->second;
        return edgeTakes_.emplace(key, EdgeTakesAt(target, side, centre)).first->second;
    }

    bool EdgeTakesAt(const Target& target, SideOf side, Length centre) const {
        const Length half = settings_.TabWidth / 2;
        const auto edge = EdgeBetween(target, side, centre - half, centre + half, MaxTabReach);
        if (!edge)
            return false;
        const Length ends = std::max(edge->front().Depth, edge->back().Depth);
        if (Deepest(*edge) > ends + EdgeSlack)
            return false;
        if (EdgeLength(*edge) >
            std::hypot(1.0, SteepestEdge) * double(settings_.TabWidth) + double(EdgeSlack))
            return false;
        // A step under the tab: it wraps the step's corner, and its bites crowd there.
        for (std::size_t k = 1; k < edge->size(); ++k) {
            const EdgePoint a = (*edge)[k - 1], b = (*edge)[k];
            if (double(std::abs(b.Depth - a.Depth)) >
                SteepestEdge * double(b.Along - a.Along) + double(EdgeSlack))
                return false;
        }
        for (const int hand : {-1, 1}) {
            const Length wall = centre + hand * half;
            const Length atWall = hand < 0 ? edge->front().Depth : edge->back().Depth;
            const Length beyond = wall + hand * gap_;
            std::vector<Length> places =
                CornersBetween(target, side, std::min(wall, beyond), std::max(wall, beyond));
            places.push_back(wall + hand);
            places.push_back(beyond);
            for (const Length t : places) {
                const std::optional<Length> depth = Depth(target, side, t, MaxTabReach);
                const double off = double(std::abs(t - wall));
                if (depth &&
                    double(*depth) < double(atWall) - SteepestEdge * off - double(EdgeSlack))
                    return false;
            }
        }
        return true;
    }

    bool Fits(const Facing& facing, Length centre) const {
        if (!EdgeTakes(facing.Own, facing.Side, centre) ||
            !EdgeTakes(facing.Other, Opposite(facing.Side), centre))
            return false;
        const Box gap = GapPart(facing, centre);
        for (const std::size_t b : neighbours_.Near(gap)) {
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
        // Only the tabs on either board can share a side with it.
        IndexChosen();
        std::vector<std::size_t> near = chosenOn_[facing.Board];
        if (facing.Other.Board)
            near.insert(near.end(), chosenOn_[*facing.Other.Board].begin(),
                        chosenOn_[*facing.Other.Board].end());
        for (const std::size_t t : near) {
            const Chosen& tab = chosen_[t];
            const Facing& placed = facings_[tab.Facing];
            const bool shared =
                meets(placed, facing.Board, facing.Side) ||
                (facing.Other.Board && meets(placed, *facing.Other.Board, Opposite(facing.Side)));
            if (shared && std::abs(tab.Centre - centre) < apart_)
                return true;
        }
        return false;
    }

    // The deepest the edge lies under a tab at `centre`, or the tabs' reach where it lies
    // beyond; asked once per shape of board, side and place.
    Length DeepestUnder(const Target& target, SideOf side, Length centre) const {
        const auto deepest = [&] {
            const Length half = settings_.TabWidth / 2;
            const auto edge = EdgeBetween(target, side, centre - half, centre + half, MaxTabReach);
            return edge ? Deepest(*edge) : MaxTabReach;
        };
        if (!target.Board)
            return deepest();
        const Length from = AlongRange(*target.Bounds, GeometryOf(side).AcrossX).first;
        const auto key = std::tuple{shapes_[*target.Board], side, centre - from};
        const auto known = deepestUnder_.find(key);
        if (known != deepestUnder_.end())
            return known->second;
        return deepestUnder_.emplace(key, deepest()).first->second;
    }

    // What a tab at `centre` and its bites must keep clear of on the boards it joins: from the
    // deepest edge under it, and the row of bites' centres inside that, to what it joins, widened
    // by the clearance.
    Box KeepOutZone(const Facing& facing, Length centre) const {
        const SideGeometry g = GeometryOf(facing.Side);
        const Length half = settings_.TabWidth / 2;
        // The bites' centres, where the board breaks off.
        const Length bites = settings_.Bites ? settings_.BiteInset : 0;
        const auto reach = [&](const Target& target, SideOf side) {
            if (!target.Rings)
                return Length{0};
            return DeepestUnder(target, side, centre) + TabOverlap + bites;
        };
        const Length own =
            Face(*facing.Own.Bounds, facing.Side) - g.Out * reach(facing.Own, facing.Side);
        const Length other = Face(*facing.Other.Bounds, Opposite(facing.Side)) +
                             g.Out * reach(facing.Other, Opposite(facing.Side));
        const Length c = settings_.TabClearance;
        Box zone;
        zone.Include(PointAt(own, centre - half, g.AcrossX));
        zone.Include(PointAt(other, centre + half, g.AcrossX));
        return {zone.MinX - c, zone.MinY - c, zone.MaxX + c, zone.MaxY + c};
    }

    // The first keep-out of either board that a tab at `centre` would come too close to.
    std::optional<MovedTab> InTheWay(const Facing& facing, Length centre) const {
        const Box zone = KeepOutZone(facing, centre);
        for (const std::optional<std::size_t> board : {facing.Own.Board, facing.Other.Board}) {
            if (!board || !boards_[*board].KeepOuts)
                continue;
            const Point o = boards_[*board].Offset;
            const Box local{zone.MinX - o.X, zone.MinY - o.Y, zone.MaxX - o.X, zone.MaxY - o.Y};
            // A copper area is poured back from the edge as its board's designer chose and is
            // poured again around the panel's holes: it stops a tab only where it reaches the
            // tab itself or its row of bites.
            const Length c = settings_.TabClearance;
            const Box poured{local.MinX + c, local.MinY + c, local.MaxX - c, local.MaxY - c};
            const SideOf side = *board == facing.Board ? facing.Side : Opposite(facing.Side);
            if (const KeepOut* k = FirstKeepOutIn(*board, side, local, poured)) {
                const Box moved{k->Bounds.MinX + o.X - c, k->Bounds.MinY + o.Y - c,
                                k->Bounds.MaxX + o.X + c, k->Bounds.MaxY + o.Y + c};
                return MovedTab{*board, SideName(side), k->Kind, moved, false};
            }
        }
        return std::nullopt;
    }

    // The first of a board's keep-outs by a side that reaches the zone (`local`, in the board
    // drawing's own coordinates; `poured` for copper areas): copies of a drawing ask the same
    // at the same places, so each answer is kept.
    const KeepOut* FirstKeepOutIn(std::size_t board, SideOf side, const Box& local,
                                  const Box& poured) const {
        const auto key = std::tuple{
            boards_[board].KeepOuts.get(), side, local.MinX, local.MinY, local.MaxX, local.MaxY};
        if (const auto known = inTheWay_.find(key); known != inTheWay_.end())
            return known->second;
        const NearSide& near = NearSideOf(board, side);
        const bool acrossX = GeometryOf(side).AcrossX;
        const auto [lo, hi] = AlongRange(local, acrossX);
        // Only what starts along the side within the longest keep-out's reach of the zone.
        const auto first = std::lower_bound(
            near.Sorted.begin(), near.Sorted.end(), lo - near.Longest,
            [&](const KeepOut* k, Length at) { return AlongRange(k->Bounds, acrossX).first < at; });
        const KeepOut* found = nullptr;
        for (auto at = first; at != near.Sorted.end() && !found; ++at) {
            const KeepOut& k = **at;
            if (AlongRange(k.Bounds, acrossX).first > hi)
                break;
            if (Touches(k, k.Kind == KeepOutKind::Area ? poured : local))
                found = &k;
        }
        return inTheWay_.emplace(key, found).first->second;
    }

    // A board's keep-outs that a tab on one of its sides could come near, by where they start
    // along the side, so that a tab looks only at those beside it.
    struct NearSide {
        std::vector<const KeepOut*> Sorted;
        Length Longest = 0;  // along the side, of any of them
    };

    const NearSide& NearSideOf(std::size_t board, SideOf side) const {
        // Copies of one drawing share it: their keep-outs and faces are alike where they were read.
        const auto key = std::pair{boards_[board].KeepOuts.get(), static_cast<int>(side)};
        if (const auto found = nearSides_.find(key); found != nearSides_.end())
            return found->second;
        NearSide& near = nearSides_[key];
        const SideGeometry g = GeometryOf(side);
        const Point o = boards_[board].Offset;
        const Length face = Face(boards_[board].Bounds, side) - Across(o, g.AcrossX);
        const Length reach = MaxTabReach + TabOverlap + settings_.BiteInset +
                             settings_.TabClearance + Millimetres(1);
        for (const KeepOut& k : *boards_[board].KeepOuts) {
            const auto [from, to] = AlongRange(k.Bounds, !g.AcrossX);
            if (to < face - reach || from > face + reach)
                continue;
            near.Sorted.push_back(&k);
            const auto [lo, hi] = AlongRange(k.Bounds, g.AcrossX);
            near.Longest = std::max(near.Longest, hi - lo);
        }
        std::sort(near.Sorted.begin(), near.Sorted.end(), [&](const KeepOut* a, const KeepOut* b) {
            return AlongRange(a->Bounds, g.AcrossX).first < AlongRange(b->Bounds, g.AcrossX).first;
        });
        return near;
    }

    bool Free(const Facing& facing, Length centre) const {
        return Fits(facing, centre) && !InTheWay(facing, centre);
    }

    // The tab meant for `ideal` at the nearest free place of its stretch, or none; either is
    // noted with what was in the way.
    void Slide(const Run& run, Length ideal) {
        const Facing& facing = facings_[run.Facing];
        const std::optional<MovedTab> blocker = InTheWay(facing, ideal);
        if (!blocker && Fits(facing, ideal)) {
            chosen_.push_back({run.Facing, ideal});
            return;
        }
        for (Length off = 0; ideal - off >= run.From || ideal + off <= run.To; off += SampleStep) {
            for (const Length centre : {ideal - off, ideal + off}) {
                if (centre < run.From || centre > run.To || !Free(facing, centre))
                    continue;
                chosen_.push_back({run.Facing, centre});
                if (blocker)
                    moved_.push_back(*blocker);
                return;
            }
        }
        if (blocker) {
            moved_.push_back(*blocker);
            moved_.back().Dropped = true;
        }
    }

    // Stretches of centres where a tab fits; `clear`: and keeps clear of the keep-outs.
    std::vector<Run> FindRuns(std::size_t f, bool clear) const {
        const Facing& facing = facings_[f];
        std::vector<Run> runs;
        std::optional<Run> open;
        for (Length centre = facing.From;; centre = std::min(centre + SampleStep, facing.To)) {
            if (clear ? Free(facing, centre) : Fits(facing, centre)) {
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
        return 1 + static_cast<std::size_t>((run.To - run.From) / apart_);
    }

    std::size_t TabsOf(std::size_t board) const {
        IndexChosen();
        return chosenOn_[board].size();
    }

    // A board with fewer than two tabs gets one more where one still fits on any of its sides;
    // failing that, a side's tabs are spread again, one more of them, as far apart as it takes.
    void HoldEveryBoard() {
        for (std::size_t b = 0; b < boards_.size(); ++b) {
            while (TabsOf(b) < 2) {
                if (!AddWhereFree(b) && !SpreadAgain(b)) {
                    const auto blocked = std::find_if(
                        moved_.begin(), moved_.end(),
                        [&](const MovedTab& m) { return m.Board == b || SharesFacing(b, m); });
                    if (blocked != moved_.end())
                        throw UnheldBoard(
                            "The board " + boards_[b].Name + " cannot be held by two tabs: " +
                                KeepOutName(blocked->Kind) + " at " + PlaceText(blocked->Zone) +
                                " on the " + blocked->Side + " side" +
                                (blocked->Board == b ? std::string()
                                                     : " of " + boards_[blocked->Board].Name) +
                                " is within the tab clearance of " +
                                MillimetresText(settings_.TabClearance) + " mm",
                            true);
                    throw UnheldBoard("The board " + boards_[b].Name +
                                          " cannot be held by two tabs: its sides do not face a "
                                          "neighbour or the frame within 10 mm with room for two",
                                      false);
                }
            }
        }
    }

    bool Faces(std::size_t f, std::size_t board) const {
        return facings_[f].Board == board || facings_[f].Other.Board == board;
    }

    // Whether what moved a tab was on a board that shares a facing with `board`.
    bool SharesFacing(std::size_t board, const MovedTab& moved) const {
        for (std::size_t f = 0; f < facings_.size(); ++f)
            if (Faces(f, board) && Faces(f, moved.Board))
                return true;
        return false;
    }

    // "(12.300, 4.500) mm": the middle of a keep-out's zone.
    static std::string PlaceText(const Box& zone) {
        return "(" + MillimetresText((zone.MinX + zone.MaxX) / 2) + ", " +
               MillimetresText((zone.MinY + zone.MaxY) / 2) + ") mm";
    }

    bool AddWhereFree(std::size_t board) {
        std::optional<Run> longest;
        for (std::size_t f = 0; f < facings_.size(); ++f) {
            if (!Faces(f, board))
                continue;
            for (const Run& run : FindRuns(f, true))
                if (!longest || run.To - run.From > longest->To - longest->From)
                    longest = run;
        }
        if (longest)
            chosen_.push_back({longest->Facing, CentreOf(*longest, 1, 0)});
        return longest.has_value();
    }

    // chosenOn_ brought up to the tabs chosen since.
    void IndexChosen() const {
        for (std::size_t t = indexed_; t < chosen_.size(); ++t)
            for (const std::optional<std::size_t> board :
                 {std::optional{facings_[chosen_[t].Facing].Board},
                  facings_[chosen_[t].Facing].Other.Board})
                if (board)
                    chosenOn_[*board].push_back(t);
        indexed_ = chosen_.size();
    }

    // The chosen tabs were taken out or reordered: chosenOn_ is made again from them.
    void ForgetChosenOn() {
        indexed_ = 0;
        chosenOn_.assign(boards_.size(), {});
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
            ForgetChosenOn();
            for (const Run& run : FindRuns(f, true)) {
                if (MostTabs(run) < count)
                    continue;
                // From one end of the stretch to the other.
                for (std::size_t k = 0; k < count; ++k)
                    chosen_.push_back({f, run.From + (run.To - run.From) * static_cast<Length>(k) /
                                                         static_cast<Length>(count - 1)});
                return true;
            }
            chosen_ = before;
            ForgetChosenOn();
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
        const auto deepest = [&](const Target& target, SideOf side) {
            const auto edge = EdgeBetween(target, side, centre - half, centre + half, MaxTabReach);
            return edge ? Deepest(*edge) : Length{0};
        };
        const Length own = deepest(facing.Own, facing.Side);
        const Length other = deepest(facing.Other, otherSide);
        const Length ownFace = Face(*facing.Own.Bounds, facing.Side);
        const Length otherFace = Face(*facing.Other.Bounds, otherSide);
        // Over the bites set into the boards, so that each stands in its tab.
        const Length bites = settings_.Bites ? settings_.BiteInset + settings_.Bites->Drill / 2 : 0;
        const Length otherBites = facing.Other.Board ? bites : 0;
        Box shape;
        shape.Include(
            PointAt(ownFace - g.Out * (own + TabOverlap + bites), centre - half, g.AcrossX));
        shape.Include(PointAt(otherFace + g.Out * (other + TabOverlap + otherBites), centre + half,
                              g.AcrossX));
        const std::size_t tab = placed.Tabs.size();
        placed.Tabs.push_back({facing.Board, facing.Other.Board, shape});
        if (!settings_.Bites)
            return;
        AddBites(facing.Own, facing.Side, centre, tab, placed);
        if (facing.Other.Board)
            AddBites(facing.Other, otherSide, centre, tab, placed);
    }

    // A row of holes along the board's edge under the tab, at the pitch measured along the edge,
    // each inset into the board square to the edge where it stands.
    void AddBites(const Target& board, SideOf side, Length centre, std::size_t tab,
                  PlacedTabs& placed) const {
        const MouseBites& bites = *settings_.Bites;
        const SideGeometry g = GeometryOf(side);
        const Length half = settings_.TabWidth / 2;
        const auto edge = EdgeBetween(board, side, centre - half, centre + half, MaxTabReach);
        if (!edge)
            return;
        const double length = EdgeLength(*edge);
        const double pitch = double(bites.Pitch);
        if (length < double(bites.Drill))
            return;
        const auto holes = static_cast<std::size_t>((length - double(bites.Drill)) / pitch) + 1;
        double at = (length - double(holes - 1) * pitch) / 2;  // along the edge
        double start = 0;  // of the piece of edge from point k - 1 to k
        const Length face = Face(*board.Bounds, side);
        for (std::size_t k = 1, made = 0; k < edge->size() && made < holes; ++k) {
            const EdgePoint a = (*edge)[k - 1], b = (*edge)[k];
            const double dt = double(b.Along - a.Along), dd = double(b.Depth - a.Depth);
            const double piece = std::hypot(dt, dd);
            // The last piece takes what rounding left over.
            while (made < holes && (at <= start + piece || k + 1 == edge->size())) {
                const double share = piece > 0 ? std::clamp((at - start) / piece, 0.0, 1.0) : 0;
                // Square to the piece, into the board: the deeper hand of the way along it.
                const double nt = piece > 0 ? -dd / piece : 0, nd = piece > 0 ? dt / piece : 1;
                const double inset = double(settings_.BiteInset);
                const double t = double(a.Along) + share * dt + inset * nt;
                const double d = double(a.Depth) + share * dd + inset * nd;
                placed.Bites.push_back(
                    {PointAt(face - g.Out * std::llround(d), std::llround(t), g.AcrossX),
                     bites.Drill, board.Board, tab});
                ++made;
                at += pitch;
            }
            start += piece;
        }
    }

    const std::vector<TabBoard>& boards_;
    const std::vector<Box>& frame_;
    const FabSettings& settings_;
    std::vector<Facing> facings_;
    const Length gap_;
    const Length apart_;  // between the centres of two tabs of a side
    std::vector<MovedTab> moved_;
    mutable std::map<std::pair<const std::vector<KeepOut>*, int>, NearSide> nearSides_;
    std::vector<Chosen> chosen_;
    const BoardNeighbours neighbours_;
    // Each board's outline edges sorted along both axes, for the depth under every sample.
    const std::vector<OutlineIndex> outlines_;
    // Boards of one shape share a number; what their edges take, by shape, side and place.
    const std::vector<std::size_t> shapes_;
    mutable std::map<std::tuple<std::size_t, SideOf, Length>, bool> edgeTakes_;
    mutable std::map<std::tuple<std::size_t, SideOf, Length>, Length> deepestUnder_;
    // The first keep-out in a zone, by drawing, side and zone.
    mutable std::map<
        std::tuple<const std::vector<KeepOut>*, SideOf, Length, Length, Length, Length>,
        const KeepOut*>
        inTheWay_;
    // The chosen tabs (indices into chosen_) by the boards they join, up to indexed_.
    mutable std::vector<std::vector<std::size_t>> chosenOn_ =
        std::vector<std::vector<std::size_t>>(boards_.size());
    mutable std::size_t indexed_ = 0;
};

}  // namespace

PlacedTabs PlaceTabs(const std::vector<TabBoard>& boards, const std::vector<Box>& frame,
                     const FabSettings& settings, Length routedGap) {
    return Placer(boards, frame, settings, routedGap).Place();
}

}  // namespace zb::detail
